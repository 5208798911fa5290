/*
 * Loads and runs the mall's main screen. viewDidLoad builds the bar and sends the first of three
 * requests; each successful reply stores its part and sends the next, and the last one builds the
 * header and the table. Until then the table and header pointers are null, and a failed request
 * ends the chain with a log entry. Afterwards pulls change the list of hot sellers and reload the
 * table, while taps find their book or category by its index in the stored arrays. Buying and
 * adding to the cart first require a signed-in user.
 */
#include "client/ShopMall/Controllers/ShopMallMainViewController.h"

#include "client/ShopMall/Controllers/ShopScreens.h"

#include "client/App/Basics/LateReply.h"
#include "client/App/Basics/ShopMenu.h"
#include "client/App/HTTPRequest/ShopMallHTTPRequest.h"
#include "client/App/WeakAction.h"
#include "client/Order/Controllers/ShoppingCartViewController.h"
#include "client/ShopMall/Controllers/ShopMallDetailViewController.h"
#include "client/ShopMall/Controllers/ShopMallListViewController.h"
#include "client/ShopMall/Controllers/ShoppingController.h"
#include "client/ShopMall/Model/ShopFormat.h"
#include "client/ShopMall/Model/ShopPurchase.h"
#include "client/ShopMall/Model/ShopSignIn.h"
#include "client/ShopMall/View/ShopNewBookViewCell.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RootScreen.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapView.h"
#include "platform/ui/TextMetrics.h"

#include <cmath>

namespace {

// The rows of a list that should be an array; anything else has none.
const core::Value& listOf(const core::Value& value) {
    static const core::Value kNone = core::Value::array();
    return value.isArray() ? value : kNone;
}

void notice(const std::string& message) {
    ui::AlertView::make("温馨提示", message, nullptr, "确定")->show();
}

// The header's parts are measured from this value. A screen 568 high gives 294, and the banner
// takes 294 * 2 / 3 - 20 = 176 of it.
double headHeight() {
    return ui::Screen::height() / 2 + 10;
}

// The category area's height while collapsed.
double gridHeight() {
    // With a header of 294 this is 103. Below the banner's 176 that makes 279, which leaves 15 of
    // the header's background showing under the grid.
    return headHeight() / 3 + 5;
}

} // namespace

// A measured title of up to 25 adds nothing to the base. On a screen lower than 667, a title
// measured at 20 gives 150 and one measured at 40 gives 190; the cell's own need then wins if it
// is larger.
double ShopMallMainViewController::hotRowHeight(const core::Value& title) {
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    const double measured =
        ui::textSize(ShopFormat::plain(title), ui::Font::system(17), W - W * 100 / 568).height;
    const double base = H < 667 ? 150 : 190;
    const double height = measured > 25 ? std::floor(base + measured) : base;
    // The height above is the title's in another font and width than the row shows it in: a title of
    // two lines in the row would push its byline over the next row. The row holds what it lays out.
    return std::max(height, std::ceil(ShopSellingViewCell::heightForTitle(ShopFormat::plain(title))));
}

void ShopMallMainViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    m_line = 1;
    m_userID = ShopSignIn::studentID();
    // The bar gets m_labName as it is now, so the opener has to set the name before the view
    // loads.
    m_bar = TitleBar::build(*view(), m_labName, weakStep(*this, &ShopMallMainViewController::goBack));
    auto menu = std::make_shared<ui::Button>(ui::Rect(ui::Screen::width() - 44, 20, 44, 44));
    menu->setImage(ui::Image::named("class_detail_moreList"));
    onTap(*menu, this, weakAction(*this, &ShopMallMainViewController::createMoreList));
    view()->addSubview(menu);
    // Only starts the loading; the table is added when the third reply has come.
    getcontenctBookIndex();
}

void ShopMallMainViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    // Read again at each appearance, as the user may have signed in or out while another screen
    // lay on top.
    m_userID = ShopSignIn::studentID();
    ShopScreens::hideTabBar(*this);
}

void ShopMallMainViewController::viewWillDisappear(bool) {
    // Undoes the hiding done in viewWillAppear, so the next screen finds the tab bar in place.
    ShopScreens::showTabBar(*this);
    // The menu lies on the window, not on this screen: it goes with the screen's showing.
    removeListView();
}

void ShopMallMainViewController::goBack() {
    // Tab bar and menu are put right before the pop starts. The pop can bring the same call again,
    // so whatever is added to viewWillDisappear must bear being run twice.
    viewWillDisappear(true);
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Without a navigation controller nothing is shown and the new screen is simply dropped.
void ShopMallMainViewController::push(std::shared_ptr<ui::ViewController> screen) {
    if (auto navigation = navigationController()) navigation->pushViewController(std::move(screen), true);
}

// Loading: the new books, then the categories, then the first page of hot sellers.

void ShopMallMainViewController::getcontenctBookIndex() {
    // The handlers hold this owning pointer, so the screen lives until the request is done, even
    // if it was popped meanwhile, and they can use its members without a check.
    auto self = sharedSelf(*this);
    ShopMallHTTPRequest::sharedInstance()->GetShopBookIndexShow(
        true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            const core::Value& data = reply["ResultData"];
            // A banner address that is missing or not a string is replaced by an empty one, so
            // string() is only called on a string.
            self->m_headImgUrl = data["IndexBanner"].isString() ? data["IndexBanner"].string() : "";
            self->m_NewListArray = listOf(data["BookNewList"]);
            // Started from the success handler only: if the index fails, neither categories nor
            // hot sellers are asked for.
            self->getcontenctBookType();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetBookIndex: " + error.description);
        });
}

void ShopMallMainViewController::getcontenctBookType() {
    auto self = sharedSelf(*this);
    ShopMallHTTPRequest::sharedInstance()->GetShopBookTypeShow(
        true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_proArray = listOf(reply["ResultData"]);
            const auto n = static_cast<long long>(self->m_proArray.size());
            // Rows of four, rounded up: 8 categories give 2, 9 give 2 + 1 = 3, none give 0.
            // moreButton works out the expanded height from it.
            self->m_line = n / 4 + (n % 4 != 0 ? 1 : 0);
            self->getcontenctHotList();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetBookType: " + error.description);
        });
}

void ShopMallMainViewController::getcontenctHotList() {
    m_page = 1;
    auto self = sharedSelf(*this);
    ShopMallHTTPRequest::sharedInstance()->HotBookPage(
        "1", true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // Emptied only once the reply is here, so that page one replaces the list instead of
            // being added to it.
            self->m_hotListArray.clear();
            self->appendHotBooks(reply);
            // footerRereshing1 compares m_page with this number to tell whether a further page
            // exists.
            self->m_pageCount = reply["ResultData"]["PageCount"].integerValue();
            // The header has to be built first, because createTableView hands m_headView to the
            // table.
            self->createHeadView();
            self->createTableView();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetHotBookByPage: " + error.description);
        });
}

// Adds to the end and never clears; a caller that loads page one must empty the list itself. A
// reply without a list adds nothing, and books that come twice are kept twice.
void ShopMallMainViewController::appendHotBooks(const core::Value& reply) {
    for (const auto& book : listOf(reply["ResultData"]["HotBookList"]).items())
        m_hotListArray.push_back(book);
}

// The header: banner and category grid.

void ShopMallMainViewController::createHeadView() {
    const double W = ui::Screen::width();
    const double headH = headHeight();
    const double pH = gridHeight();
    m_headView = std::make_shared<ui::View>(ui::Rect(0, 0, W, headH));
    m_headView->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    m_headImg = std::make_shared<ui::ImageView>(ui::Rect(0, 0, W, headH * 2 / 3 - 20));
    ui::ImageLoader::setImageWithURL(*m_headImg, m_headImgUrl, "640X360_02.png");
    m_headView->addSubview(m_headImg);
    m_proView = std::make_shared<ui::View>(ui::Rect(0, headH * 2 / 3 - 20, W, pH));
    m_proView->setBackgroundColor(ui::Color::white());
    m_headView->addSubview(m_proView);
    // Emptied before the loop so that a button's position here equals its category's index in
    // m_proArray.
    m_categoryButtons.clear();
    int i = 0;
    for (const auto& category : m_proArray.items()) {
        // Column i % 4, row i / 4. With a width of 320 and pH 103, entry 5 falls in column 1, row
        // 1: x = 76 + 10 = 86, y = 35.75 + 15 = 50.75, size 72 by 20.6. The last column ends at
        // 238 + 72 = 310, inside the screen.
        auto button = std::make_shared<ui::Button>(
            ui::Rect((i % 4) * (W / 4 - 4) + 10, (i / 4) * (pH / 4 + 10) + 15, W / 4 - 8, pH / 5));
        button->setCornerRadius(pH / 10);
        button->setBorderWidth(0.5);
        button->setBorderColor(ui::Color::rgb(185, 185, 185));
        button->setTitle(category["ProName"].text());
        button->setFont(ui::Font::system(11));
        button->setTitleColor(ui::Color::rgb(35, 35, 35));
        // At a width of 320 the last inset is 300 / 4 - 55 = 20, as wide as the count label, which
        // keeps the title clear of it.
        button->setTitleEdgeInsets({0, 0, 0, (W - 20) / 4 - 55});
        // liebiao reads this tag back as the index into m_proArray.
        button->setTag(i);
        onTap(*button, this, weakAction(*this, &ShopMallMainViewController::liebiao));
        auto count = std::make_shared<ui::Label>(ui::Rect(48, 1.5, 20, 19));
        count->setText("(" + category["ProBookCount"].text() + ")");
        count->setFont(ui::Font::system(9));
        count->setTextColor(ui::Color::rgb(155, 155, 155));
        button->addSubview(count);
        // Every category gets its button now; those from index 8 on are just hidden, so expanding
        // the grid has nothing to build.
        button->setHidden(i >= kCollapsedCategories);
        m_proView->addSubview(button);
        m_categoryButtons.push_back(button);
        ++i;
    }
    // Lies across the third row's place: with pH 103 it spans y 71.2 to 91.8, and the third row
    // starts at 86.5. So it must be hidden whenever the further rows are shown.
    m_moreButton = std::make_shared<ui::Button>(ui::Rect(W / 3, pH * 2 / 5 + 30, W / 3, pH / 5));
    m_moreButton->setTitle("显示全部分类");
    m_moreButton->setTitleColor(ui::Color::rgb(35, 35, 35));
    m_moreButton->setFont(ui::Font::system(W == 320 ? 11 : 13));
    onTap(*m_moreButton, this, weakAction(*this, &ShopMallMainViewController::moreButton));
    m_proView->addSubview(m_moreButton);
    // Centred: the left edge at 13.5 / 28 of the width plus half of its own 1 / 28 makes 14 / 28,
    // the middle.
    m_moreImgButton =
        std::make_shared<ui::Button>(ui::Rect(W * 13.5 / 28, m_moreButton->frame().maxY(), W / 28, W / 28));
    m_moreImgButton->setBackgroundImage(ui::Image::named("living_more_drop.png"));
    onTap(*m_moreImgButton, this, weakAction(*this, &ShopMallMainViewController::moreButton));
    m_proView->addSubview(m_moreImgButton);
}

// Leaves the first eight buttons alone; with eight or fewer the loop does not run.
void ShopMallMainViewController::setCategoriesBeyondGridHidden(bool hidden) {
    for (std::size_t i = kCollapsedCategories; i < m_categoryButtons.size(); ++i)
        m_categoryButtons[i]->setHidden(hidden);
}

void ShopMallMainViewController::moreButton(ui::Control&) {
    // Past this check there are at least nine categories, so m_line is at least 3 and the growth
    // computed below is positive.
    if (m_categoryButtons.size() <= static_cast<std::size_t>(kCollapsedCategories)) {
        notice("暂无更多书籍");
        return;
    }
    const double W = ui::Screen::width();
    const double headH = headHeight();
    m_moreButton->setHidden(true);
    m_moreImgButton->setHidden(true);
    setCategoriesBeyondGridHidden(false);
    // The buttons keep their places; only the area and the header grow.
    const double height = headH / 3 + headH / 15 * static_cast<double>(m_line - 2);
    m_proView->setFrame({0, headH * 2 / 3 - 20, W, height});
    // Banner, area and a margin of 20: in the same example 176 + 117.6 + 20 = 313.6.
    m_headView->setFrame({0, 0, W, m_headImg->frame().size.height + height + 20});
    // packButton only hides the old one. Without removing it here, each round of expanding and
    // collapsing would leave another hidden button in the area.
    if (m_PackButton) m_PackButton->removeFromSuperview();
    m_PackButton = std::make_shared<ui::Button>(ui::Rect(W * 13.5 / 28, height - 15, W / 28, W / 28));
    m_PackButton->setBackgroundImage(ui::Image::named("living_more_up.png"));
    onTap(*m_PackButton, this, weakAction(*this, &ShopMallMainViewController::packButton));
    m_proView->addSubview(m_PackButton);
    if (m_tableView) {
        // Handed over again after the frame has changed, so that the table takes up the new header
        // height and moves its rows.
        m_tableView->setTableHeaderView(m_headView);
        m_tableView->reloadData();
    }
}

// Takes back what moreButton did and returns both frames to the sizes createHeadView gave them, so
// the two methods have to be changed together.
void ShopMallMainViewController::packButton(ui::Control&) {
    const double W = ui::Screen::width();
    const double headH = headHeight();
    m_moreButton->setHidden(false);
    m_moreImgButton->setHidden(false);
    if (m_PackButton) m_PackButton->setHidden(true);
    setCategoriesBeyondGridHidden(true);
    m_headView->setFrame({0, 0, W, headH});
    m_proView->setFrame({0, headH * 2 / 3 - 20, W, gridHeight()});
    if (m_tableView) {
        m_tableView->setTableHeaderView(m_headView);
        m_tableView->reloadData();
    }
}

void ShopMallMainViewController::liebiao(ui::Control& sender) {
    const core::Value& category = m_proArray[sender.tag()];
    // Compared as text: only a count that reads exactly 0 is refused, and any other opens the
    // list.
    if (category["ProBookCount"].text() == "0") {
        notice("暂无此图书信息");
        return;
    }
    // All four values are set before the push, so the list has them by the time its view loads.
    auto list = std::make_shared<ShopMallListViewController>();
    list->setProBookCount(category["ProBookCount"].text());
    list->setProID(category["ProID"].text());
    list->setProName(category["ProName"].text());
    list->setBookType(m_proArray);
    push(list);
}

// The table.

void ShopMallMainViewController::createTableView() {
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    // A second call replaces the table; the old one would otherwise stay in the view beneath it.
    if (m_tableView) m_tableView->removeFromSuperview();
    // The top edge scales with the screen: 64 at a height of 568, about 75 at 667. The table takes
    // the rest down to the bottom.
    m_tableView = std::make_shared<ui::TableView>(ui::Rect(0, H * 64 / 568, W, H - H * 64 / 568));
    m_tableView->setBackgroundColor(ui::Color::white());
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setTableHeaderView(m_headView);
    // Both cell classes are registered before the data source is set, as cellForRowAtIndexPath
    // dequeues by these identifiers.
    m_tableView->registerCellClass<ShopNewBookViewCell>(ShopNewBookViewCell::kReuseIdentifier);
    m_tableView->registerCellClass<ShopSellingViewCell>(ShopSellingViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    const auto pulls = ShopScreens::addPullControls(
        *m_tableView, this, weakStep(*this, &ShopMallMainViewController::headerRereshing1),
        weakStep(*this, &ShopMallMainViewController::footerRereshing1));
    // Kept because the pull handlers must end the refreshing themselves.
    m_header = pulls.header;
    m_footer = pulls.footer;
    view()->addSubview(m_tableView);
}

int ShopMallMainViewController::numberOfRowsInSection(ui::TableView&, int section) {
    // The new books share a single row, which exists even when there are none; its places are then
    // left blank.
    return section == 0 ? 1 : static_cast<int>(m_hotListArray.size());
}

double ShopMallMainViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return ui::Screen::width() == 320 ? 200 : 240;
    // A row the list does not hold gets no height, rather than a read past the end.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_hotListArray.size()) return 0;
    return hotRowHeight(m_hotListArray[static_cast<std::size_t>(indexPath.row)]["HBookTitle"]);
}

std::shared_ptr<ui::TableViewCell>
ShopMallMainViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<ShopNewBookViewCell>(
            table.dequeueReusableCellWithIdentifier(ShopNewBookViewCell::kReuseIdentifier, indexPath));
        if (!cell) return nullptr;
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
        // Entry k must open the book that place k shows. There are three entries, so kPlaces must
        // not grow beyond 3 without a further action here.
        const std::function<void()> actions[] = {
            weakStep(*this, &ShopMallMainViewController::leftbuttonAction),
            weakStep(*this, &ShopMallMainViewController::centerbuttonAction),
            weakStep(*this, &ShopMallMainViewController::reightbuttonAction)};
        for (int k = 0; k < ShopNewBookViewCell::kPlaces; ++k) {
            const auto& place = cell->place(k);
            // A reused cell still carries its earlier tap. Without the removal, a filled place
            // could act twice on one tap and an emptied place would still open a book.
            place.button->removeTarget(this);
            // A place without a book stays empty and takes no taps.
            const bool filled = static_cast<std::size_t>(k) < m_NewListArray.size();
            place.img->setHidden(!filled);
            place.strike->setHidden(!filled);
            if (!filled) {
                place.name->setText("");
                place.money->setText("");
                place.listPrice->setText("");
                continue;
            }
            const core::Value& book = m_NewListArray[k];
            ui::ImageLoader::setImageWithURL(*place.img, book["NBookPic"].text(), "shop_place.jpg");
            place.name->setText(ShopFormat::plain(book["NBookTitle"]));
            place.money->setText(ShopFormat::bookPrice(book["NBookSalePrice"]));
            place.listPrice->setText(ShopFormat::bookPrice(book["NBookPrice"]));
            // The action is copied into the closure, because the array is local and gone when the
            // method returns.
            onTap(*place.button, this, [action = actions[k]](ui::Control&) { action(); });
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ShopSellingViewCell>(
        table.dequeueReusableCellWithIdentifier(ShopSellingViewCell::kReuseIdentifier, indexPath));
    // For a row outside the list the cell goes back without being filled.
    if (!cell || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_hotListArray.size())
        return cell;
    const core::Value& book = m_hotListArray[static_cast<std::size_t>(indexPath.row)];
    cell->setDelegate(sharedAs<ShopSellingViewCellDelegate>());
    // The buttons report a row number to buttonActionturnrow, so a reused cell needs its new row
    // or a tap would buy the wrong book.
    cell->setRow(indexPath.row);
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    ui::ImageLoader::setImageWithURL(*cell->ImgView(), book["HBookPic"].text(), "shop_place.jpg");
    cell->titleName()->setText(ShopFormat::plain(book["HBookTitle"]));
    cell->money()->setText(ShopFormat::bookPrice(book["HBookSalePrice"]));
    cell->huadiao()->setText(ShopFormat::bookPrice(book["HBookPrice"]));
    cell->from()->setText(ShopFormat::byline(book["HBookAuthor"], book["HBookOnSaleDate"]));
    return cell;
}

std::shared_ptr<ui::View> ShopMallMainViewController::viewForHeaderInSection(ui::TableView&, int section) {
    const double W = ui::Screen::width();
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, W, 40));
    header->setBackgroundColor(ui::Color::white());
    auto title = std::make_shared<ui::Label>(ui::Rect(15, 10, 80, 20));
    title->setText(section == 0 ? "新书推荐" : "热卖好书");
    title->setFont(ui::Font::system(14));
    header->addSubview(title);
    auto hairline = std::make_shared<ui::View>(ui::Rect(0, 39, W, 0.5));
    hairline->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    hairline->setAlpha(0.8);
    header->addSubview(hairline);
    // The coloured mark ends at 39.5 + 0.5 = 40, flush with the header's lower edge, and is added
    // after the hairline so that it lies over it.
    auto mark = std::make_shared<ui::View>(ui::Rect(15, 39.5, 60, 0.5));
    mark->setBackgroundColor(ui::Color::rgb(146, 199, 224));
    header->addSubview(mark);
    return header;
}

void ShopMallMainViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Taps in section 0 are left to the buttons of its three places, since a row index could not
    // tell which book was meant.
    if (indexPath.section != 1 || indexPath.row < 0 ||
        static_cast<std::size_t>(indexPath.row) >= m_hotListArray.size())
        return;
    openDetail(m_hotListArray[static_cast<std::size_t>(indexPath.row)]["HBookID"].text());
}

// The cell binds handlers without arguments, so each place has its own method that supplies its
// index.
void ShopMallMainViewController::leftbuttonAction() {
    openNewBook(0);
}

void ShopMallMainViewController::centerbuttonAction() {
    openNewBook(1);
}

void ShopMallMainViewController::reightbuttonAction() {
    openNewBook(2);
}

void ShopMallMainViewController::openNewBook(int place) {
    // A place without a book is ignored; a negative place turns into a huge unsigned number and is
    // refused by the same comparison.
    if (static_cast<std::size_t>(place) >= m_NewListArray.size()) return;
    openDetail(m_NewListArray[place]["NBookID"].text());
}

void ShopMallMainViewController::openDetail(const std::string& bookID) {
    auto detail = std::make_shared<ShopMallDetailViewController>();
    // The id is set before the push, so the detail screen has it when its view loads.
    detail->setBookID(bookID);
    push(detail);
}

// Paging the hot sellers.

void ShopMallMainViewController::headerRereshing1() {
    m_page = 1;
    auto self = sharedSelf(*this);
    ShopMallHTTPRequest::sharedInstance()->HotBookPage(
        "1", true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // The old rows stay until the reply is here, so a failed refresh leaves the list as it
            // was.
            self->m_hotListArray.clear();
            self->appendHotBooks(reply);
            if (self->m_tableView) self->m_tableView->reloadData();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetHotBookByPage: " + error.description);
        });
    // Stands outside both handlers, so the pull control is released however the request turns out.
    if (m_header) m_header->endRefreshing();
}

void ShopMallMainViewController::footerRereshing1() {
    // With three pages, a pull at page 2 asks for page 3, and the next pull ends here with the
    // notice.
    if (m_page == m_pageCount) {
        notice("已是全部热卖信息");
        if (m_footer) m_footer->endRefreshing();
        return;
    }
    // Counted up before sending, so a second pull asks for the page after this one; the local copy
    // tells the failure handler which page was its own.
    const long long page = ++m_page;
    auto self = sharedSelf(*this);
    ShopMallHTTPRequest::sharedInstance()->HotBookPage(
        std::to_string(page), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->appendHotBooks(reply);
            if (self->m_tableView) self->m_tableView->reloadData();
        },
        [self, page](const net::RequestOperation&, const net::Error& error) {
            core::log("GetHotBookByPage: " + error.description);
            // The page did not arrive: the next pull asks for it again (unless the list moved on).
            if (self->m_page == page) self->m_page = page - 1;
        });
    if (m_footer) m_footer->endRefreshing();
}

// The menu.

void ShopMallMainViewController::createMoreList() {
    auto root = ui::RootScreen::view();
    if (!root) return;
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    // Covers the whole screen and is added before the panel, so a tap beside the panel lands here
    // and closes the menu.
    auto backdrop = std::make_shared<ui::TapView>(ui::Rect(0, 0, W, H));
    backdrop->setTag(kMenuBackdropTag);
    backdrop->setTapAction(weakStep(*this, &ShopMallMainViewController::removeListView));
    root->addSubview(backdrop);
    // The panel hangs in the root view, not in this screen's, so its handler must not keep the
    // screen alive and checks that it still exists.
    const auto weak = weakSelf(*this);
    auto panel = makeShopMenuPanel(this, kMenuPanelTag, kMenuCartTag, kMenuOrdersTag, [weak](int tag) {
        auto self = weak.lock();
        if (!self) return;
        // Closed before anything is pushed, or the menu would lie over the new screen. A tag that
        // matches neither entry just closes it.
        self->removeListView();
        if (tag == kMenuCartTag) self->push(std::make_shared<ShoppingController>());
        if (tag == kMenuOrdersTag) self->push(std::make_shared<ShoppingCartViewController>());
    });
    root->addSubview(panel);
}

// Finds the views by tag instead of by stored pointers, so it can also be called when no menu was
// opened, as viewWillDisappear does.
void ShopMallMainViewController::removeListView() {
    ui::RootScreen::removeViewsWithTag(kMenuBackdropTag);
    ui::RootScreen::removeViewsWithTag(kMenuPanelTag);
}

// Buying.

void ShopMallMainViewController::buttonActionturnrow(long long row, long long number) {
    // 0 puts the book into the cart and 1 buys it; any other number is dropped before the sign-in
    // is even asked for.
    if (number != 0 && number != 1) return;
    if (!ShopSignIn::isSignedIn()) {
        // The tap is not remembered: after signing in, the user has to press the button again.
        ShopSignIn::present(*this);
        return;
    }
    // Checked at the time of the tap, because a refresh may have shortened the list since the cell
    // was given its row.
    if (row < 0 || static_cast<std::size_t>(row) >= m_hotListArray.size()) return;
    m_userID = ShopSignIn::studentID();
    const std::string bookID = m_hotListArray[static_cast<std::size_t>(row)]["HBookID"].text();
    if (number == 1)
        BuyTheShopCart(bookID);
    else
        addTheShopCart(bookID);
}

void ShopMallMainViewController::addTheShopCart(const std::string& bookID) {
    m_productID = bookID;
    m_productNum = "1";
    m_productType = "C";
    const auto weak = weakSelf(*this);
    ShopPurchase::addToCart(shared_from_this(), m_productID, m_productNum,
                            "购物车中已存在该书籍，请勿重复添加", [weak] {
                                // If the screen is gone by the time the callback runs, no cart is
                                // opened.
                                if (auto self = weak.lock())
                                    LateReply::push(*self, std::make_shared<ShoppingController>());
                            });
}

void ShopMallMainViewController::BuyTheShopCart(const std::string& bookID) {
    m_productID = bookID;
    const auto weak = weakSelf(*this);
    ShopPurchase::buyNow(shared_from_this(), m_productID, "1", [weak](const std::string& orderID) {
        // Only the order's id is kept here; the steps of the purchase itself lie in
        // ShopPurchase::buyNow.
        if (auto self = weak.lock()) self->m_orderID = orderID;
    });
}
