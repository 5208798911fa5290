/*
 * Shows a cart in two kinds, courses and books, lets entries be ticked, and sends ticked ids off
 * to be deleted or ordered. When a signed-in student's screen appears, the cart is requested;
 * applyReply fills the two selections and picks the table or the empty page. Taps change a
 * selection and then redraw through reloadTable, which also renews the total. Deleting passes
 * through an alert, and a delete or a made order ends in reloadKind, which fetches the cart again
 * but replaces one kind only. The table methods find a section's kind through sectionKinds, so
 * they agree on the order.
 */
#include "client/ShopMall/Controllers/ShoppingController.h"

#include "client/ShopMall/Controllers/ShopScreens.h"

#include "client/App/Basics/LateReply.h"
#include "client/App/HTTPRequest/ShoppingHTTPRequest.h"
#include "client/App/WeakAction.h"
#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/ShopMall/Controllers/ShopMallMainViewController.h"
#include "client/ShopMall/Model/ShopFormat.h"
#include "client/ShopMall/Model/ShopSignIn.h"
#include "client/ShopMall/View/NilView.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace {

const ui::Color kOrange = ui::Color::rgb(240, 130, 40);
constexpr const char* kTicked = "框勾_30x30";
constexpr const char* kUnticked = "框_30x30";

// Gives the noun that ends the delete question, as in 是否删除2项视频.
const char* kindTitle(ShoppingController::Kind kind) {
    return kind == ShoppingController::Kind::Video ? "视频" : "书籍";
}

} // namespace

// A section number is a position in this list, not a fixed kind. With both lists loaded, section 0
// is Video and section 1 is Book; with the video list null, section 0 is Book. The list is worked
// out on each call, so the table has to be reloaded after a list turns null or comes back.
std::vector<ShoppingController::Kind> ShoppingController::sectionKinds() const {
    std::vector<Kind> kinds;
    if (!m_videos.isNull()) kinds.push_back(Kind::Video);
    if (!m_books.isNull()) kinds.push_back(Kind::Book);
    return kinds;
}

void ShoppingController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    drawBar();
}

void ShoppingController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    if (auto tabs = tabBarController()) {
        tabs->tabBar()->setHidden(true);
        tabs->tabBar()->setTranslucent(true);
    }
    view()->setBackgroundColor(ui::Color::white());
    // The id is read again on each appearance, before loadCart, because the requests for loading,
    // deleting and ordering send this stored copy.
    m_userID = ShopSignIn::studentID();
    // Who is not signed in himself has no cart to show: nothing is asked of the server.
    if (!ShopSignIn::isSignedIn()) {
        m_videos.clear();
        m_books.clear();
        showEmptyCart();
        return;
    }
    loadCart();
}

void ShoppingController::viewWillDisappear(bool) {
    ShopScreens::showTabBar(*this);
}

void ShoppingController::drawBar() {
    auto& root = *view();
    const double width = ui::Screen::width();
    auto strip = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, 64));
    strip->setImage(ui::Image::named("background@2x.png"));
    root.addSubview(strip);
    auto title = std::make_shared<ui::Label>(ui::Rect(width / 2 - 80, 20, 160, 44));
    title->setText("购物车");
    title->setFont(ui::Font::system(18));
    title->setTextColor(ui::Color::white());
    title->setTextAlignment(ui::TextAlignment::Center);
    root.addSubview(title);
    auto close = std::make_shared<ui::Button>(ui::Rect(0, 0, 64, 64));
    close->setImage(ui::Image::named("叉_30x30.png"));
    // The insets leave 64 - 27 - 22 = 15 one way and 64 - 10 - 39 = 15 the other, so the cross is
    // drawn small while the whole 64 by 64 corner takes the tap.
    close->setImageEdgeInsets({27, 10, 22, 39});
    onTap(*close, this, weakAction(*this, &ShoppingController::leftbutton));
    root.addSubview(close);
}

void ShoppingController::leftbutton() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Loading.

void ShoppingController::loadCart() {
    auto self = sharedSelf(*this);
    ShoppingHTTPRequest::sharedInstance()->ShopStudentID(
        m_userID.text(), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // No kind is named, so both lists are replaced and their ticks dropped.
            self->applyReply(reply, std::nullopt);
        },
        [](const net::RequestOperation&, const net::Error& error) {
            // A failed request is only logged: the lists, the ticks and the page stay as they
            // were.
            core::log("GetShoppingCartArr: " + error.description);
        });
}

// Reads the cart from the first element of the reply array. A reply that is no array is logged and
// changes nothing. An empty array, or a first element that is no object, clears both kinds, even
// when only one was to be reloaded.
void ShoppingController::applyReply(const core::Value& reply, std::optional<Kind> only) {
    if (!reply.isArray()) {
        core::log("GetShoppingCartArr: not a cart: " + reply.toJson());
        return;
    }
    m_tableSectionArray = reply;
    const core::Value& content = reply[0];
    if (reply.size() == 0 || !content.isObject()) {
        m_videos.clear();
        m_books.clear();
        showEmptyCart();
        return;
    }
    // An absent list is an empty one; a null list has no section. A reload of one kind reads only
    // that kind: the other keeps its list and its ticks.
    const auto listOf = [&content](const char* key) {
        return content[key].isMissing() ? core::Value::array() : content[key];
    };
    // An empty optional differs from both kinds, so a whole reply passes both tests and loads both
    // lists. With only set to Book this test fails and the next one passes: the videos are left
    // alone and the books are loaded.
    if (only != Kind::Book)
        m_videos.load(listOf("ShopingCartClass"), "ShopingCartID", "ShopingCartClassMoney");
    if (only != Kind::Video)
        m_books.load(listOf("ShopingCartBook"), "ShopingCartIDB", "ShopingCartBookMoney");
    // An empty list is not a null one: a cart with two empty lists still shows the table, with two
    // headers and no rows. The empty page needs both lists to be null.
    if (m_videos.isNull() && m_books.isNull()) {
        showEmptyCart();
        return;
    }
    showTable();
}

// Fetches the whole cart again but takes over one kind, so that deleting videos does not lose the
// ticks on books. The kind is unticked and redrawn before the request goes out; otherwise ids just
// deleted or ordered would still count in the total and could be sent again while the reply is on
// its way. If the request fails, the old rows stay, unticked.
void ShoppingController::reloadKind(Kind kind) {
    m_tableSectionArray = core::Value::array();
    selection(kind).untickAll();
    reloadTable();
    auto self = sharedSelf(*this);
    ShoppingHTTPRequest::sharedInstance()->ShopStudentID(
        m_userID.text(), true,
        [self, kind](const net::RequestOperation&, const core::Value& reply) {
            self->applyReply(reply, kind);
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetShoppingCartArr: " + error.description);
        });
}

// What is shown.

void ShoppingController::showEmptyCart() {
    // The table and the footer are hidden and kept, so showTable can bring them back without
    // building them again. Both are still null if the cart has been empty from the start.
    if (m_tableView) m_tableView->setHidden(true);
    if (m_footView) m_footView->setHidden(true);
    // The page is built once; later calls only unhide it.
    if (m_nilView) {
        m_nilView->setHidden(false);
        return;
    }
    const double top = ui::scaleHeight(64);
    m_nilView = std::make_shared<NilView>(ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_nilView->setBackgroundColor(ui::Color::white());
    m_nilView->imageName()->setImage(ui::Image::named("购物车_160x160"));
    m_nilView->labText()->setFont(ui::Font::system(16));
    m_nilView->labText()->setTextAlignment(ui::TextAlignment::Center);
    m_nilView->labText()->setText("购物车空空如也，快去找心仪的课程吧!");
    m_nilView->headView()->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    m_nilView->bigView()->setBackgroundColor(ui::Color::white());
    m_nilView->goButton()->setBackgroundImage(ui::Image::named("蓝框_560x60"));
    m_nilView->goButton()->setTitle("立即前往");
    m_nilView->goButton()->setFont(ui::Font::system(17));
    onTap(*m_nilView->goButton(), this, weakAction(*this, &ShoppingController::gotoBuyClass));
    view()->addSubview(m_nilView);
}

// Builds the table and the footer on first use and afterwards only shows them. The footer has to
// exist before the closing reloadTable, which writes to m_labMoney as soon as there is a table.
void ShoppingController::showTable() {
    if (m_nilView) m_nilView->setHidden(true);
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    if (!m_tableView) {
        // The 144 taken off the height is the 64 above the table plus the 80 of the footer below
        // it, each put through scaleHeight.
        m_tableView =
            std::make_shared<ui::TableView>(ui::Rect(0, ui::scaleHeight(64), w, h - ui::scaleHeight(144)));
        m_tableView->setBackgroundColor(ui::Color::white());
        m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
        m_tableView->registerCellClass<ShopVideoViewCell>(ShopVideoViewCell::kReuseIdentifier);
        m_tableView->registerCellClass<ShopBookViewCell>(ShopBookViewCell::kReuseIdentifier);
        m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
        m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
        view()->addSubview(m_tableView);
    }
    if (!m_footView) {
        const double footH = ui::scaleHeight(80);
        m_footView = std::make_shared<ui::View>(ui::Rect(0, h - footH, w, footH));
        m_footView->setBackgroundColor(ui::Color::rgb(232, 232, 232));
        // The total is 25 high and starts 24 above the footer's middle, so it ends 1 below it,
        // just where the freight note begins.
        m_labMoney = std::make_shared<ui::Label>(ui::Rect(10, footH / 2 - 24, w / 2 - 10, 25));
        m_labMoney->setFont(ui::Font::system(15));
        m_labMoney->setTextColor(kOrange);
        m_labMoney->setTextAlignment(ui::TextAlignment::Center);
        m_footView->addSubview(m_labMoney);
        auto freight = std::make_shared<ui::Label>(ui::Rect(10, footH / 2 + 1, w / 2 - 10, 20));
        freight->setText("(不含运费)");
        freight->setFont(ui::Font::system(13));
        freight->setTextColor(ui::Color::rgb(150, 150, 150));
        freight->setTextAlignment(ui::TextAlignment::Center);
        m_footView->addSubview(freight);
        // The two buttons share the right half without overlapping. At a width of 320 this one
        // runs from 160 to 235 and the submit button from 235 to 310, which leaves 10 at the edge.
        auto more = std::make_shared<ui::Button>(ui::Rect(w / 2, footH / 2 - 15, w / 4 - 5, 30));
        more->setTitle("继续购买");
        more->setFont(ui::Font::system(14));
        more->setTitleColor(kOrange);
        onTap(*more, this, weakAction(*this, &ShoppingController::jixugoumai));
        m_footView->addSubview(more);
        auto submit = std::make_shared<ui::Button>(ui::Rect(w * 3 / 4 - 5, footH / 2 - 15, w / 4 - 5, 30));
        submit->setBackgroundImage(ui::Image::named("橘框_160x60@2x.png"));
        submit->setTitle("提交订单");
        submit->setFont(ui::Font::system(16));
        onTap(*submit, this, weakAction(*this, &ShoppingController::tijiaodingdan));
        m_footView->addSubview(submit);
        view()->addSubview(m_footView);
    }
    m_tableView->setHidden(false);
    m_footView->setHidden(false);
    // Runs on every call, not just the first, because the lists may have changed since the table
    // was last drawn.
    reloadTable();
}

// Redraws the rows and the total together, so every change of a list or a tick should end here.
// Before showTable has run there is neither a table nor a total label, and the call does nothing.
void ShoppingController::reloadTable() {
    if (!m_tableView) return;
    m_tableView->reloadData();
    // The total stays empty until there are rows to add up.
    if (m_videos.hasEntries() || m_books.hasEntries())
        m_labMoney->setText(ShopFormat::total(totalMoney()));
    else
        m_labMoney->setText("");
}

// Ticks.

void ShoppingController::videoButtonActionreturnWithSection(long long, long long row) {
    // The callback itself tells the kind, so the section is not needed. A row outside the list is
    // ignored by toggle.
    m_videos.toggle(row);
    reloadTable();
}

void ShoppingController::bookButtonActionreturnWithSection(long long, long long row) {
    m_books.toggle(row);
    reloadTable();
}

// Answers the box in the video header. If some courses are ticked, the tap ticks the rest; if all
// are, it unticks them.
void ShoppingController::quanbushanchu() {
    m_videos.toggleAll();
    reloadTable();
}

void ShoppingController::quanbushanchubook() {
    m_books.toggleAll();
    reloadTable();
}

// Deleting.

void ShoppingController::shifoushanchu() {
    askToDelete(Kind::Video);
}

void ShoppingController::shifoushanchubook() {
    askToDelete(Kind::Book);
}

// Asks before deleting and sends nothing itself. With two of three videos ticked the question is
// 是否删除2项视频; with all three it is 是否删除全部视频. With nothing ticked, or no entries at all, no alert
// appears.
void ShoppingController::askToDelete(Kind kind) {
    const CartSelection& ticked = selection(kind);
    std::string message;
    if (ticked.allTicked())
        message = std::string("是否删除全部") + kindTitle(kind);
    else if (ticked.someTicked())
        message = "是否删除" + std::to_string(ticked.count()) + "项" + kindTitle(kind);
    else
        return;
    auto alert = ui::AlertView::make("提示", message, sharedAs<ui::AlertViewDelegate>(), "确定", {"取消"});
    // Both kinds answer to the same delegate method, so the tag carries the kind from here to the
    // answer.
    alert->setTag(kind == Kind::Video ? kVideoAlertTag : kBookAlertTag);
    alert->show();
}

void ShoppingController::alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) {
    // Only index 0 goes on to delete; any other answer leaves the cart and its ticks alone.
    if (index != 0) return;
    if (alert.tag() == kVideoAlertTag) deleteKind(Kind::Video);
    if (alert.tag() == kBookAlertTag) deleteKind(Kind::Book);
}

void ShoppingController::deleteKind(Kind kind) {
    // The ids are taken when the alert is answered, not when it was opened, and an empty string
    // means nothing is ticked any more.
    const std::string ids = selection(kind).joinedIds();
    if (ids.empty()) return;
    auto self = sharedSelf(*this);
    ShoppingHTTPRequest::sharedInstance()->deleteShopStudentID(
        m_userID.text(), ids, true,
        [self, kind](const net::RequestOperation&, const core::Value& reply) {
            core::log("DeleteShoppingCart: " + reply.toJson());
            // The list is not edited here. Whatever the delete reply says, the rows come from a
            // fresh cart, so the screen follows what the server still holds.
            self->reloadKind(kind);
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("DeleteShoppingCart: " + error.description);
        });
}

// Ordering and leaving.

void ShoppingController::tijiaodingdan() {
    // The order is made from book ids alone, joined by commas; ticked courses are not sent.
    const std::string ids = m_books.joinedIds();
    if (ids.empty()) {
        ui::AlertView::make("温馨提示", "请选择结算的商品~", nullptr, "确定")->show();
        return;
    }
    if (!ShopSignIn::isSignedIn()) return;
    // One order however often 提交订单 is tapped while it is being made.
    if (m_ordering) return;
    // Set before the request leaves and cleared in both callbacks. If the failure path left it
    // set, this screen could not submit again.
    m_ordering = true;
    auto self = sharedSelf(*this);
    ShoppingHTTPRequest::sharedInstance()->submitOrderWithStudentID(
        m_userID.text(), ids, "来自iOS", true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_ordering = false;
            const core::Value& state = reply["ResultState"];
            // Only a state that reads as an order id leads to the next screen. With any other
            // state the books stay ticked, so the order can be submitted again.
            if (!ShopSignIn::isOrderID(state)) {
                core::log("SubmitOrders: no order made (" + state.text() + ")");
                return;
            }
            self->m_orderID = state.text();
            auto order = std::make_shared<ResumeOrderViewController>();
            order->setOrderID(self->m_orderID);
            LateReply::push(*self, order);
            // Unticks the ordered books at once and fetches their list again, while the videos
            // keep their ticks.
            self->reloadKind(Kind::Book);
        },
        [self](const net::RequestOperation&, const net::Error& error) {
            self->m_ordering = false;
            core::log("SubmitOrders: " + error.description);
        });
}

void ShoppingController::jixugoumai() {
    openMall();
}

void ShoppingController::gotoBuyClass() {
    openMall();
}

void ShoppingController::openMall() {
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<ShopMallMainViewController>(), true);
}

// Table.

int ShoppingController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<int>(sectionKinds().size());
}

int ShoppingController::numberOfRowsInSection(ui::TableView&, int section) {
    const auto kinds = sectionKinds();
    // The sign is tested first, because a negative section cast to size_t would become a huge
    // number. A section beyond the current kinds has no rows.
    if (section < 0 || static_cast<std::size_t>(section) >= kinds.size()) return 0;
    return static_cast<int>(selection(kinds[static_cast<std::size_t>(section)]).size());
}

double ShoppingController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto kinds = sectionKinds();
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= kinds.size()) return 0;
    // The height follows the kind, not the section number, since books may stand in section 0.
    return kinds[static_cast<std::size_t>(indexPath.section)] == Kind::Video ? ShopVideoViewCell::kRowHeight
                                                                             : ShopBookViewCell::kRowHeight;
}

// Fills a reused cell from the entry at the same row. Cells come back with their former contents,
// so the texts, the place and the box are set every time. A section out of range, or a cell of
// another class, gives null.
std::shared_ptr<ui::TableViewCell> ShoppingController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    const auto kinds = sectionKinds();
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= kinds.size()) return nullptr;
    const Kind kind = kinds[static_cast<std::size_t>(indexPath.section)];
    const CartSelection& ticked = selection(kind);
    // Entries and ticks share the row index, so the data and the box belong to the same cart line.
    const core::Value& entry = ticked.entries()[indexPath.row];
    const auto box = ui::Image::named(ticked.isTicked(indexPath.row) ? kTicked : kUnticked);
    // What a course's row and a book's row end alike with: the prices, the row's place and its box.
    const auto fillRowEnd = [&](auto& cell, const core::Value& price, const core::Value& money) {
        cell.unitPrice()->setText(ShopFormat::amount(price));
        cell.realPayment()->setText(ShopFormat::amount(money));
        cell.labelPrice()->setText("单价:");
        cell.labelPayment()->setText("实付款:");
        // The row is set anew for each use; the tick callbacks above are given a section and a row
        // and toggle by that row.
        cell.setSection(indexPath.section);
        cell.setRow(indexPath.row);
        cell.selecteButton()->setImage(box);
        cell.setSelectionStyle(ui::CellSelectionStyle::None);
    };
    if (kind == Kind::Video) {
        auto cell = std::dynamic_pointer_cast<ShopVideoViewCell>(
            table.dequeueReusableCellWithIdentifier(ShopVideoViewCell::kReuseIdentifier, indexPath));
        if (!cell) return nullptr;
        cell->setDelegate(sharedAs<ShopVideoViewCellDelegate>());
        cell->labelName()->setText(ShopFormat::cartName(entry["ShopingCartClassName"]));
        cell->classCount()->setText(entry["ShopingCartClassTime"].text() + " 课时");
        cell->classTime()->setText(ShopFormat::withoutMidnight(entry["ShopingCartClassValidity"]));
        cell->labelType()->setText("课程类型");
        cell->classType()->setText(entry["ShopingCartClassType"].text());
        cell->labelPlace()->setText("授课地点");
        cell->classPlace()->setText(entry["ShopingCartClassArea"].text());
        fillRowEnd(*cell, entry["ShopingCartClassPrice"], entry["ShopingCartClassMoney"]);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ShopBookViewCell>(
        table.dequeueReusableCellWithIdentifier(ShopBookViewCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    cell->setDelegate(sharedAs<ShopBookViewCellDelegate>());
    cell->labelName()->setText(ShopFormat::cartName(entry["ShopingCartBookName"]));
    cell->labelType()->setText("试卷作者");
    cell->classType()->setText(entry["ShopingCartBookAuthor"].text());
    cell->labelPlace()->setText("出版时间");
    cell->classPlace()->setText(ShopFormat::withoutMidnight(entry["ShopingCartBookPublicDate"]));
    fillRowEnd(*cell, entry["ShopingCartBookPrice"], entry["ShopingCartBookMoney"]);
    return cell;
}

// Builds a new header on each call, so its box and its actions match the ticks at that moment. The
// box toggles the whole kind and the bin asks to delete what is ticked.
std::shared_ptr<ui::View> ShoppingController::viewForHeaderInSection(ui::TableView&, int section) {
    const auto kinds = sectionKinds();
    if (section < 0 || static_cast<std::size_t>(section) >= kinds.size()) return nullptr;
    const Kind kind = kinds[static_cast<std::size_t>(section)];
    const CartSelection& ticked = selection(kind);
    const double w = ui::Screen::width();
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, w, kHeaderHeight));
    header->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    auto line = std::make_shared<ui::View>(ui::Rect(0, kHeaderHeight - 1, w, 1));
    line->setBackgroundColor(ui::Color::rgb(220, 220, 220));
    header->addSubview(line);
    // The box, the title and the bin are each centred in the 50 high header: 12.5 + 25 + 12.5, 15
    // + 20 + 15 and 10 + 30 + 10.
    auto box = std::make_shared<ui::Button>(ui::Rect(10, 12.5, 25, 25));
    box->setImage(ui::Image::named(ticked.hasEntries() && ticked.allTicked() ? kTicked : kUnticked));
    const bool video = kind == Kind::Video;
    onTap(*box, this,
          weakAction(*this,
                     video ? &ShoppingController::quanbushanchu : &ShoppingController::quanbushanchubook));
    // The header owns the box and the member only watches it through a weak pointer, so the
    // accessor gives null once the box is gone.
    header->addSubview(box);
    (video ? m_videoButton : m_bookButton) = box;
    auto title = std::make_shared<ui::Label>(ui::Rect(45, 15, 120, 20));
    title->setText(video ? "视频课程" : "书籍");
    title->setFont(ui::Font::system(15));
    header->addSubview(title);
    auto remove = std::make_shared<ui::Button>(ui::Rect(w - 45, 10, 30, 30));
    remove->setImage(ui::Image::named("order_delete.png"));
    // A kind without entries has nothing to delete.
    if (ticked.hasEntries())
        onTap(*remove, this,
              weakAction(*this, video ? &ShoppingController::shifoushanchu
                                      : &ShoppingController::shifoushanchubook));
    header->addSubview(remove);
    return header;
}
