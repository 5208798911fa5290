/*
 * Shows the books of one category as a paged table, from which the user can open a book, buy it,
 * put it into the cart or switch category. The first reply for a category fills m_tableArray and
 * builds the table; pulling down replaces the rows and pulling up appends the next page. m_page is
 * the page last asked for, and m_pageCont the page count from the category's first reply.
 * m_ProName and m_ProID must be set before the view loads, because loading shows the one and
 * requests with the other. The category drop-down lies on the root view and is found again by its
 * tags.
 */
#include "client/ShopMall/Controllers/ShopMallListViewController.h"

#include "client/ShopMall/Controllers/ShopScreens.h"

#include "client/App/Basics/LateReply.h"
#include "client/App/HTTPRequest/ShopMallHTTPRequest.h"
#include "client/App/WeakAction.h"
#include "client/ShopMall/Controllers/ShopMallDetailViewController.h"
#include "client/ShopMall/Controllers/ShoppingController.h"
#include "client/ShopMall/Model/ShopFormat.h"
#include "client/ShopMall/Model/ShopPurchase.h"
#include "client/ShopMall/Model/ShopSignIn.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RootScreen.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapView.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives the callers something to loop over even when the reply holds no list. The empty array is
// static so that the returned reference stays valid; otherwise the reference points into the reply
// and must not outlive it.
const core::Value& bookListOf(const core::Value& reply) {
    static const core::Value kNone = core::Value::array();
    const core::Value& list = reply["ResultData"]["BookList"];
    return list.isArray() ? list : kNone;
}

} // namespace

// Measures the texts of a book to get the row height and the heights of its two labels. The height
// callback and the cell callback both use it, so a change here keeps the row and its labels in
// step.
ShopMallListViewController::RowMetrics ShopMallListViewController::rowMetrics(const core::Value& book) {
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    const std::string summary = ShopFormat::plain(book["BookSummary"]);
    // The summary is measured at the row's width less 20, then capped at 80 points on a screen 568
    // high, so a long text cannot stretch the row without limit.
    const double S = std::min(ui::textSize(summary, ui::Font::system(15), W - 20).height, H * 80 / 568);
    const double A = ui::textSize(ShopFormat::byline(book["BookAuthor"], book["BookOnSaleDate"]),
                                  ui::Font::system(12), W - 20)
                         .height;
    RowMetrics metrics;
    metrics.byline = A * H / 568;
    double text = 0;
    // Without a summary the row needs only the byline and fixed spacing, and metrics.summary keeps
    // its initial value.
    if (summary.empty()) {
        text = A + 60;
    } else if (S < 30) {
        // A summary under 30 points gets a fixed label height. With H = 568, S = 18 and A = 15,
        // text is 75 and the label 40; with H = 667 the same book gives 95 and about 47.
        text = H < 667 ? A + 60 : A + 80;
        metrics.summary = H * 40 / 568;
    } else {
        // A longer summary makes the row grow with it: with H = 568, S = 54 and A = 15, text is 99
        // and the label 54.
        text = S + A + 30;
        metrics.summary = S * H / 568;
    }
    // Only the text part is rounded down, so 98.5 counts as 98 before the cell's upper part is
    // added.
    metrics.height = std::floor(text) + ShopListViewCell::upperHeight();
    return metrics;
}

// The icon goes by the category's position in m_bookType, not by its name or id, so reordering
// that list moves the icons. Indexes 10 and 11 reuse the pictures of 6 and 2.
std::string ShopMallListViewController::categoryIcon(std::size_t i) {
    static const char* const kIcons[] = {"CFA@2x",      "FRM@2x",        "CPA@2x",  "CMA@2x",
                                         "证劵从业@2x", "银行从业@2x",   "CFRM@2x", "GradExam@2x",
                                         "RFP@2x",      "中级经济师@2x", "CFRM@2x", "CPA@2x"};
    // Past the twelfth product line a category gets the shop's neutral picture.
    return i < std::size(kIcons) ? kIcons[i] : "shop_place.jpg";
}

void ShopMallListViewController::viewDidLoad() {
    m_userID = ShopSignIn::studentID();
    view()->setBackgroundColor(ui::Color::white());
    m_page = 1;
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    m_bar = TitleBar::build(*view(), m_ProName, weakStep(*this, &ShopMallListViewController::goBack), 16);
    // The bar has to be built first, since this moves the title label it created.
    m_bar.title->setFrame({W * 78 / 320, H * 55 / 960, W * 160 / 320, 30});
    auto icon =
        std::make_shared<ui::ImageView>(ui::Rect(W * 190 / 320, H * 62 / 960, W * 14 / 320, W * 10 / 320));
    icon->setImage(ui::Image::named("drapdown_icon@2x.png"));
    view()->addSubview(icon);
    // The button starts at the icon's corner but is larger, 44 by 44 against 14 by 10 on a screen
    // 320 wide. It is added after the icon, so it lies on top and takes the tap.
    m_proSelect =
        std::make_shared<ui::Button>(ui::Rect(W * 190 / 320, H * 55 / 960, W * 44 / 320, W * 44 / 320));
    onTap(*m_proSelect, this, weakAction(*this, &ShopMallListViewController::createProSelectListView));
    view()->addSubview(m_proSelect);
    // The table is built only when this request succeeds, which is why other methods test
    // m_tableView before using it.
    contentBookList();
}

void ShopMallListViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    // Read again at each appearance, because the user may have signed in or out while another
    // screen was in front.
    m_userID = ShopSignIn::studentID();
    ShopScreens::hideTabBar(*this);
}

void ShopMallListViewController::viewWillDisappear(bool) {
    ShopScreens::showTabBar(*this);
    // The drop-down lies on the window, not on this screen: it goes with the screen's showing.
    removeListView();
}

// Runs the disappearing step by hand, so the tab bar is back and the drop-down gone before the pop
// begins. The pop may trigger that step again, so whatever is put there must bear being run twice.
void ShopMallListViewController::goBack() {
    viewWillDisappear(true);
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Pages.

void ShopMallListViewController::contentBookList() {
    // Used for the first load and after a change of category; both start from page 1 with a new
    // table.
    m_page = 1;
    auto self = sharedSelf(*this);
    ShopMallHTTPRequest::sharedInstance()->GetBookListByPageProID(
        m_ProID, "1", true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // The old rows go only once the new ones are here, so a failed request leaves the
            // present table and its rows in place.
            self->m_tableArray.clear();
            self->appendRows(reply);
            // This is the only place that sets the page count; later pulls compare against it
            // without refreshing it.
            self->m_pageCont = reply["ResultData"]["PageCount"].integerValue();
            self->createTableView();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetBookListByPage: " + error.description);
        });
}

// Only adds to the end, so a caller loading page 1 clears the array first, and each caller then
// reloads or builds the table itself. A reply without a book list adds nothing.
void ShopMallListViewController::appendRows(const core::Value& reply) {
    for (const auto& book : bookListOf(reply).items())
        m_tableArray.push_back(book);
}

void ShopMallListViewController::createTableView() {
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    // After a change of category there is already a table; taking it off first keeps a single
    // table on the screen, and the new one starts at the top.
    if (m_tableView) m_tableView->removeFromSuperview();
    m_tableView = std::make_shared<ui::TableView>(ui::Rect(0, H * 64 / 568, W, H - H * 64 / 568));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // The class has to be registered before the table asks for rows, because cellForRowAtIndexPath
    // dequeues by this identifier.
    m_tableView->registerCellClass<ShopListViewCell>(ShopListViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    const auto pulls = ShopScreens::addPullControls(
        *m_tableView, this, weakStep(*this, &ShopMallListViewController::headerRereshing1),
        weakStep(*this, &ShopMallListViewController::footerRereshing1));
    // The pull controls belong to the table just made, so both members must be replaced together
    // with it, or endRefreshing would reach the old ones.
    m_header = pulls.header;
    m_footer = pulls.footer;
    view()->addSubview(m_tableView);
}

// Unlike contentBookList, this keeps the table and just reloads its rows.
void ShopMallListViewController::headerRereshing1() {
    m_page = 1;
    auto self = sharedSelf(*this);
    ShopMallHTTPRequest::sharedInstance()->GetBookListByPageProID(
        m_ProID, "1", true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_tableArray.clear();
            self->appendRows(reply);
            if (self->m_tableView) self->m_tableView->reloadData();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetBookListByPage: " + error.description);
        });
    // Called as soon as the request is handed over and not in its callbacks, so the end of the
    // refresh sign does not mean that the rows have arrived.
    if (m_header) m_header->endRefreshing();
}

void ShopMallListViewController::footerRereshing1() {
    // With three pages, the first two pulls ask for pages 2 and 3, and the next one shows the
    // notice without a request.
    if (m_page == m_pageCont) {
        ui::AlertView::make("温馨提示", "已经是全部信息", nullptr, "确定")->show();
        if (m_footer) m_footer->endRefreshing();
        return;
    }
    // Counted up before the request, so another pull during the wait asks for the following page
    // and not for the same one twice. The local copy lets the failure callback recognise its own
    // request.
    const long long page = ++m_page;
    auto self = sharedSelf(*this);
    ShopMallHTTPRequest::sharedInstance()->GetBookListByPageProID(
        m_ProID, std::to_string(page), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->appendRows(reply);
            if (self->m_tableView) self->m_tableView->reloadData();
        },
        [self, page](const net::RequestOperation&, const net::Error& error) {
            core::log("GetBookListByPage: " + error.description);
            // The page did not arrive: the next pull asks for it again (unless the list moved on).
            if (self->m_page == page) self->m_page = page - 1;
        });
    if (m_footer) m_footer->endRefreshing();
}

// Rows.

double ShopMallListViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // The callbacks change m_tableArray before the table reloads, so a row the table still knows
    // may be gone; it then gets height 0 in place of a read past the end.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_tableArray.size()) return 0;
    return rowMetrics(m_tableArray[static_cast<std::size_t>(indexPath.row)]).height;
}

std::shared_ptr<ui::TableViewCell>
ShopMallListViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ShopListViewCell>(
        table.dequeueReusableCellWithIdentifier(ShopListViewCell::kReuseIdentifier, indexPath));
    // A row outside the array returns the dequeued cell without filling it.
    if (!cell || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_tableArray.size())
        return cell;
    const core::Value& book = m_tableArray[static_cast<std::size_t>(indexPath.row)];
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->setDelegate(sharedAs<ShopListViewCellDelegate>());
    // Cells are reused for other rows, so the row number and every text must be set each time, or
    // a cell would keep those of its previous book.
    cell->setRow(indexPath.row);
    ui::ImageLoader::setImageWithURL(*cell->ImgView(), book["BookPic"].text(), "shop_place.jpg");
    cell->imgName()->setText(book["BookProName"].text());
    cell->titleName()->setText(ShopFormat::plain(book["BookTitle"]));
    cell->money()->setText(ShopFormat::bookPrice(book["BookSalePrice"]));
    cell->huadiao()->setText(ShopFormat::bookPrice(book["BookPrice"]));
    cell->Summary()->setText(ShopFormat::plain(book["BookSummary"]));
    cell->from()->setText(ShopFormat::byline(book["BookAuthor"], book["BookOnSaleDate"]));
    // The same measurement that gave the row its height now sizes the labels, so they fit the
    // space the table reserved.
    const RowMetrics metrics = rowMetrics(book);
    cell->setTextHeights(metrics.summary, metrics.byline);
    return cell;
}

void ShopMallListViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_tableArray.size()) return;
    auto detail = std::make_shared<ShopMallDetailViewController>();
    // Only the id is handed over, and before the push, since pushing can already load the new
    // screen's view.
    detail->setBookID(m_tableArray[static_cast<std::size_t>(indexPath.row)]["BookID"].text());
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

// Handles the two buttons of a row: number 1 buys one copy at once, 0 puts one copy into the cart.
// Other numbers are dropped first, so they cannot bring up the sign-in screen.
void ShopMallListViewController::buttonListActionrow(long long row, long long number) {
    if (number != 0 && number != 1) return;
    if (!ShopSignIn::isSignedIn()) {
        // The tap is not remembered here: after signing in, the user has to press the button
        // again.
        ShopSignIn::present(*this);
        return;
    }
    if (row < 0 || static_cast<std::size_t>(row) >= m_tableArray.size()) return;
    m_userID = ShopSignIn::studentID();
    const std::string bookID = m_tableArray[static_cast<std::size_t>(row)]["BookID"].text();
    // The callbacks hold the screen weakly and do nothing once it is gone, so they do not
    // themselves keep it alive.
    const auto weak = weakSelf(*this);
    if (number == 1) {
        ShopPurchase::buyNow(shared_from_this(), bookID, "1", [weak](const std::string& orderID) {
            if (auto self = weak.lock()) self->m_orderID = orderID;
        });
        return;
    }
    // The cart opens from the callback and not right after the call, so it waits for addToCart to
    // report back. The text passed along tells the user that the book is already in the cart.
    ShopPurchase::addToCart(shared_from_this(), bookID, "1", "购物车中已存在该书籍，请勿重复添加", [weak] {
        if (auto self = weak.lock()) LateReply::push(*self, std::make_shared<ShoppingController>());
    });
}

// The drop-down of categories.

void ShopMallListViewController::createProSelectListView() {
    auto root = ui::RootScreen::view();
    // Without a root view there is nowhere to put the drop-down, so the tap has no effect.
    if (!root) return;
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    auto dimming = std::make_shared<ui::TapView>(ui::Screen::bounds());
    dimming->setTag(kDimmingTag);
    dimming->setBackgroundColor(ui::Color::rgb(211, 211, 211));
    dimming->setAlpha(0.3);
    dimming->setTapAction(weakStep(*this, &ShopMallListViewController::removeListView));
    // The dimming view goes in before the list, so the list lies above it and its buttons receive
    // their taps.
    root->addSubview(dimming);
    auto list = std::make_shared<ui::ScrollView>(ui::Rect(0, H * 64 / 568, W, H - H * 64 / 568));
    list->setTag(kDropListTag);
    list->setBounces(false);
    // Each category takes 60 points: twelve need 720, more than the 504 the list has on a screen
    // 568 high, so the list scrolls.
    list->setContentSize({W, 60.0 * static_cast<double>(m_bookType.size())});
    std::size_t i = 0;
    for (const auto& category : m_bookType.items()) {
        auto button = std::make_shared<ui::Button>(ui::Rect(0, 60.0 * static_cast<double>(i), W, 60));
        // The tag carries the index: the third category gets kCategoryTagBase + 2, and
        // selectLiveType subtracts the base to find it again. Both must use the same base and the
        // same order of m_bookType.
        button->setTag(kCategoryTagBase + static_cast<int>(i));
        button->setBackgroundColor(ui::Color::white());
        button->setBorderWidth(0.5);
        button->setBorderColor(ui::Color::rgb(235, 235, 235));
        button->setTitle(category["ProName"].text() + " (" + category["ProBookCount"].text() + ")");
        button->setFont(ui::Font::system(15));
        button->setTitleColor(ui::Color::rgb(55, 55, 55));
        // The title stands beside its icon, from the icon's right edge on.
        button->setContentHorizontalAlignment(ui::Button::HorizontalAlignment::Left);
        button->setTitleEdgeInsets({0, 60, 0, 0});
        auto icon = std::make_shared<ui::ImageView>(ui::Rect(10, 10, 40, 40));
        icon->setImage(ui::Image::named(categoryIcon(i)));
        button->addSubview(icon);
        onTap(*button, this, weakAction(*this, &ShopMallListViewController::selectLiveType));
        list->addSubview(button);
        ++i;
    }
    root->addSubview(list);
}

void ShopMallListViewController::selectLiveType(ui::Control& sender) {
    // Closing comes first, so the drop-down is gone whichever way the method ends.
    removeListView();
    const core::Value& category = m_bookType[sender.tag() - kCategoryTagBase];
    // Guards against an entry that is not a category object, for instance when the index finds
    // none.
    if (!category.isObject()) return;
    // An empty category changes nothing: its name, its id and the rows shown stay as they were.
    if (category["ProBookCount"].text() == "0") {
        ui::AlertView::make("温馨提示", "暂无相关书籍", nullptr, "确定")->show();
        return;
    }
    // The id must be stored before contentBookList runs, because the request reads m_ProID.
    m_ProID = category["ProID"].text();
    m_ProName = category["ProName"].text();
    if (m_bar.title) m_bar.title->setText(m_ProName);
    contentBookList();
}

// No pointers to the two views are kept, so they are found by tag. Both tags must therefore stay
// unique among the views on the root view, or others would be removed too.
void ShopMallListViewController::removeListView() {
    ui::RootScreen::removeViewsWithTag(kDimmingTag);
    ui::RootScreen::removeViewsWithTag(kDropListTag);
}
