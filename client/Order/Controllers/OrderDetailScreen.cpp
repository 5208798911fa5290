/*
 * Shows one order: its number and delivery address in the table's header, its products as rows and
 * its sums in a panel at the foot. viewDidLoad builds the header and the panel first and then asks
 * for the detail, since applyDetail writes straight into the labels and the table made there.
 * headerShape, decorateAddressBox, fillAddressBox and buildButtons supply the parts in which one
 * order screen differs from another. m_orderID has to be set before the view loads; it names the
 * order in the request and, through SignInKeys, the order that the address list changes.
 */
#include "client/Order/Controllers/OrderDetailScreen.h"

#include "client/App/Basics/AboutHTMLString.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/TitleBar.h"
#include "client/App/WeakAction.h"
#include "client/Order/View/CustomResumeOrderTableViewCell.h"
#include "platform/core/Log.h"
#include "platform/ui/Screen.h"

namespace {

const ui::Color kAccent = ui::Color::rgb(42, 175, 193);
const ui::Color kPanelGrey = ui::Color::rgb(231, 233, 233);

// A value of the address as shown: its entities and line-break tags turned into text.
std::string addressText(const core::Value& value) {
    return AboutHTMLString::replaceStringWithStr(shownText(value));
}

} // namespace

// The label is already in its parent on return, so callers keep the pointer only where the text or
// look changes later.
std::shared_ptr<ui::Label> OrderDetailScreen::addLabel(ui::View& parent, ui::Rect frame, double fontSize,
                                                       std::string text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    label->setText(std::move(text));
    parent.addSubview(label);
    return label;
}

// Unlike addLabel, this only makes the bar; the caller has to add it to a view.
std::shared_ptr<ui::View> OrderDetailScreen::accentBar(ui::Rect frame) {
    auto bar = std::make_shared<ui::View>(frame);
    bar->setBackgroundColor(kAccent);
    return bar;
}

double OrderDetailScreen::panelHeight() const {
    // buildHeader and buildPanel both take the height from here, so the table ends where the panel
    // starts. A screen 480 high gives 100, one 600 high gives 120.
    return ui::Screen::height() / 6 + 20;
}

double OrderDetailScreen::barHeight() {
    return ui::scaleHeight(TitleBar::kHeight);
}

void OrderDetailScreen::viewDidLoad() {
    BarScreen::viewDidLoad();
    // The review's and the confirmation's bar grows with the screen's height, its title and arrow
    // kept in the middle of what lies below the status bar.
    const double height = barHeight();
    const TitleBar& bar = titleBar();
    const double width = ui::Screen::width();
    bar.background->setFrame({0, 0, width, height});
    if (bar.title) bar.title->setFrame({width / 2 - 80, 20, 160, height - 20});
    // Centres the 20-point arrow between 20 and the bar's lower edge: with a height of 64 it
    // starts at 32 and its middle is at 42.
    bar.arrow->setFrame({10, 20 + (height - 20) / 2 - 10, 12, 20});
    bar.back->setFrame({0, 0, 64, height});
    view()->setBackgroundColor(ui::Color::white());
    m_userID = SignInKeys::accessToken();
    SignInKeys::setProductOrderID(core::Value(m_orderID));
    buildHeader();
    buildPanel();
    requestDetail(true);
}

void OrderDetailScreen::viewWillAppear(bool animated) {
    BarScreen::viewWillAppear(animated);
    // The address list gives the picked address to the order named here: the order of the screen the
    // student is on, also when he comes back to it after another order's screen was opened.
    SignInKeys::setProductOrderID(core::Value(m_orderID));
}

void OrderDetailScreen::buildHeader() {
    const double width = ui::Screen::width();
    const double top = barHeight();
    const HeaderShape shape = headerShape();
    // Takes what the bar and the panel leave free, so that the last row can be scrolled clear of
    // the panel.
    m_tableView =
        std::make_shared<ui::TableView>(ui::Rect(0, top, width, ui::Screen::height() - top - panelHeight()));
    m_tableView->setBackgroundColor(ui::Color::white());
    m_tableView->registerCellClass<CustomResumeOrderTableViewCell>(
        CustomResumeOrderTableViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());

    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, width, shape.headerHeight));
    header->setBackgroundColor(ui::Color::white());
    m_orderNumLabel = addLabel(*header, {10, 0, width - 20, shape.numberStrip}, 12);
    m_orderNumLabel->setTextColor(ui::Color::rgb(115, 115, 115));
    m_addressBox = std::make_shared<ui::View>(ui::Rect(0, shape.boxTop, width, shape.boxHeight));
    m_addressBox->setBackgroundColor(ui::Color::white());
    // Goes on the box itself, which stays. emptyAddressContent replaces only the content view, so
    // what is put here survives each refill.
    decorateAddressBox(*m_addressBox);
    header->addSubview(m_addressBox);
    // Needs m_addressBox, set just above, and leaves an empty area until the reply comes.
    emptyAddressContent();
    m_tableView->setTableHeaderView(header);
    view()->addSubview(m_tableView);
}

void OrderDetailScreen::buildPanel() {
    const double width = ui::Screen::width();
    const double height = panelHeight();
    // The panel grows with the screen, about 115 points at 568 and 131 at 667, so above 568 the
    // second line can move down from 35 to 42.
    const bool tall = ui::Screen::height() > 568;
    auto panel = std::make_shared<ui::View>(ui::Rect(0, ui::Screen::height() - height, width, height));
    panel->setBackgroundColor(kPanelGrey);
    m_moneyLabel = addLabel(*panel, {10, 8, tall ? 160.0 : 140.0, 22}, 15);
    m_freightLabel = addLabel(*panel, {width / 2 + 10, 8, width / 2 - 20, 22}, 15);
    const double second = tall ? 42 : 35;
    // The caption is fixed, so its label is not kept; the amount beside it is filled by
    // applyDetail.
    addLabel(*panel, {10, second, 80, 22}, 16, "应付金额:");
    m_realMoneyLabel = addLabel(*panel, {90, second, width - 100, 22}, 16);
    m_realMoneyLabel->setTextColor(ui::Color::rgb(246, 122, 0));
    buildButtons(*panel);
    view()->addSubview(panel);
}

void OrderDetailScreen::emptyAddressContent() {
    // Takes the old view away with all its labels, so that a second fill does not lie over the
    // first. The first call, from buildHeader, finds none.
    if (m_addressContent) m_addressContent->removeFromSuperview();
    const HeaderShape shape = headerShape();
    m_addressContent = std::make_shared<ui::View>(
        ui::Rect(0, shape.contentTop, ui::Screen::width(), shape.boxHeight - shape.contentTop));
    m_addressContent->setBackgroundColor(ui::Color::white());
    m_addressBox->addSubview(m_addressContent);
}

void OrderDetailScreen::refillAddressBox() {
    // applyDetail comes here only after it has set m_orderAddress, from which showAddressPairs
    // reads.
    emptyAddressContent();
    fillAddressBox(*m_addressContent);
}

void OrderDetailScreen::showAddressPairs(ui::View& content) {
    const double width = ui::Screen::width();
    // Returns the value's label so that the caller can adjust it, as the address line does to get
    // two lines within its 34 points.
    const auto pair = [&](ui::Rect caption, const char* title, ui::Rect value, const core::Value& text) {
        addLabel(content, caption, 12, title)->setTextColor(ui::Color::rgb(115, 115, 115));
        auto shown = addLabel(content, value, 12, addressText(text));
        shown->setTextColor(ui::Color::rgb(55, 55, 55));
        return shown;
    };
    // The telephone ends short of the box's right edge, where the review puts its "更改".
    pair({15, 8, 45, 18}, "姓 名 :", {60, 8, width / 2 - 65, 18}, m_orderAddress["OrderAccName"]);
    // At 320 the caption starts at 160, the value spans 200 to 275 and 45 points stay free.
    pair({width / 2, 8, 40, 18}, "电 话:", {width / 2 + 40, 8, width / 2 - 85, 18},
         m_orderAddress["OrderAccTel"]);
    pair({15, 30, 45, 34}, "地 址 :", {60, 30, width - 100, 34}, m_orderAddress["OrderAccAddress"])
        ->setNumberOfLines(2);
    pair({15, 66, 45, 18}, "邮 箱 :", {60, 66, width - 100, 18}, m_orderAddress["OrderAccEmail"]);
}

// The flag travels with the reply, so two requests under way at once are each applied in their own
// manner. A failure is logged and leaves the screen as it is.
void OrderDetailScreen::requestDetail(bool wholeOrder) {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->getResumeOrderDetailShowHud(
        true, fieldText(m_userID), m_orderID,
        [self, wholeOrder](const net::RequestOperation&, const core::Value& reply) {
            self->applyDetail(reply, wholeOrder);
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetSingleShoppingOrder: " + error.description);
        });
}

void OrderDetailScreen::applyDetail(const core::Value& reply, bool wholeOrder) {
    // A reply without a row describes no order: nothing to show, and no address.
    const core::Value& row = reply[0];
    if (!row.isObject()) core::log("GetSingleShoppingOrder: no order in " + reply.toJson().substr(0, 200));
    // Whatever the reply holds, this stays an array and the address below an object, so that later
    // lookups by index or key meet the kind they expect.
    m_orderArray = reply.isArray() ? reply : core::Value::array();
    m_orderAddress = row["OrderAddressInfo"].isObject() ? row["OrderAddressInfo"] : core::Value::object();
    // With wholeOrder false the number, the products and the sums stay as they are, and only the
    // address is renewed.
    if (wholeOrder) {
        // Without a row the labels become empty, rather than showing a caption or a currency sign
        // with nothing after it.
        const bool known = row.isObject();
        m_orderNum = known ? "订单编号:" + shownText(row["OrderNum"]) : std::string();
        m_orderNumLabel->setText(m_orderNum);
        m_orderProduct = row["OrderProducts"].isArray() ? row["OrderProducts"] : core::Value::array();
        // Comes after m_orderProduct is replaced, since the row count and the cells are read from
        // it.
        m_tableView->reloadData();
        m_moneyLabel->setText(known ? "商品金额:￥" + shownText(row["OrderMoney"]) : std::string());
        m_freightLabel->setText(known ? "运费:￥" + shownText(row["OrderFreight"]) : std::string());
        m_realMoneyLabel->setText(known ? "￥" + shownText(row["OrderRealMoney"]) : std::string());
    }
    // Runs in both cases, also for a reply without an order, so that an older address does not
    // stay on view.
    refillAddressBox();
}

// Table.

int OrderDetailScreen::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(m_orderProduct.size());
}

double OrderDetailScreen::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return CustomResumeOrderTableViewCell::kRowHeight;
}

std::shared_ptr<ui::TableViewCell> OrderDetailScreen::cellForRowAtIndexPath(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CustomResumeOrderTableViewCell>(
        table.dequeueReusableCellWithIdentifier(CustomResumeOrderTableViewCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    // The index fits because numberOfRowsInSection gives this array's size and applyDetail reloads
    // the table whenever it replaces the array.
    const core::Value& product = m_orderProduct[indexPath.row];
    cell->productCode()->setText("产品编号:   " + shownText(product["ProductCode"]));
    cell->productName()->setText(AboutHTMLString::replaceStringWithStr(shownText(product["ProductName"])));
    cell->productPrice()->setText("￥" + shownText(product["ProductPrice"]));
    cell->productNum()->setText(shownText(product["ProductNum"]));
    cell->productMoney()->setText("￥" + shownText(product["ProductMoney"]));
    return cell;
}

std::shared_ptr<ui::View> OrderDetailScreen::viewForHeaderInSection(ui::TableView&, int) {
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::width(), kSectionHeaderHeight));
    header->setBackgroundColor(kPanelGrey);
    header->addSubview(accentBar({10, 8, 3, 14}));
    addLabel(*header, {20, 5, 200, 20}, 14, "商品信息");
    return header;
}
