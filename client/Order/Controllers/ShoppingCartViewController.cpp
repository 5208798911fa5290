/*
 * Shows the signed-in student's orders as a grouped table with one section per order: number and
 * date in the header, products in the rows, amount and payment state in the footer.
 * m_shoppingCartArray holds the server's list as it came, and the table methods read straight from
 * it, so whoever replaces it must call reloadData afterwards. viewWillAppear asks for the list
 * again, or empties it when nobody is signed in. Taps find their order by section number: the pay
 * button carries it as its tag, and the cells are given their section and row.
 */
#include "client/Order/Controllers/ShoppingCartViewController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/WeakAction.h"
#include "client/Found/Controllers/DetailRecomViewController.h"
#include "client/Order/Controllers/SubmitOrderViewController.h"
#include "client/ShopMall/Controllers/ShopMallMainViewController.h"
#include "client/ShopMall/Controllers/ShopScreens.h"
#include "client/ShopMall/Model/ShopSignIn.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

const ui::Color kOrange = ui::Color::rgb(242, 151, 67);

// Returns the label so that a caller can go on to set its colour, as the footer does for the
// amount.
std::shared_ptr<ui::Label> label(ui::View& parent, ui::Rect frame, std::string text, double fontSize) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(std::move(text));
    label->setFont(ui::Font::system(fontSize));
    parent.addSubview(label);
    return label;
}

void divider(ui::View& parent, ui::Rect frame, ui::Color color) {
    auto line = std::make_shared<ui::View>(frame);
    line->setBackgroundColor(color);
    parent.addSubview(line);
}

} // namespace

// The test is on the start of the code and minds the case: "NL12" is a course, "nl12" and "12NL"
// are not. The answer decides the title of a paid row's button.
bool ShoppingCartViewController::isCourse(const core::Value& productCode) {
    return productCode.text().starts_with("NL");
}

// The ampersand is replaced first, so a space entity whose own ampersand was escaped still ends as
// a plain space: "A&amp;nbsp;B" becomes "A&nbsp;B" and then "A B". With the steps swapped, the
// entity would remain in the name.
std::string ShoppingCartViewController::productName(const core::Value& name) {
    std::string text = core::replacingOccurrences(shownText(name), "&amp;", "&");
    text = core::replacingOccurrences(text, "&nbsp;", " ");
    return core::replacingOccurrences(text, "<br>", "\n");
}

void ShoppingCartViewController::viewDidLoad() {
    BarScreen::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    // The table starts below the title bar and takes the rest of the screen's height.
    const double top = TitleBar::kHeight;
    m_tableView = std::make_shared<ui::TableView>(
        ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top), ui::TableViewStyle::Grouped);
    // Has to happen before the table asks for cells, as cellForRowAtIndexPath dequeues by this
    // identifier.
    m_tableView->registerCellClass<ShoppingCartTableViewCell>(ShoppingCartTableViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(m_tableView);
}

void ShoppingCartViewController::viewWillAppear(bool animated) {
    BarScreen::viewWillAppear(animated);
    // Paired with showTabBar in viewWillDisappear, so the bar also comes back when a further
    // screen is pushed and is hidden again on return.
    ShopScreens::hideTabBar(*this);
    // Read on every appearance, so a sign-in that changed while another screen was open is picked
    // up.
    m_userID = ShopSignIn::studentID();
    // As the cart: who is not signed in himself has no orders to show, and nothing is asked.
    if (!ShopSignIn::isSignedIn()) {
        // Emptying the list also takes away the orders of a student who has signed out since the
        // last appearance.
        m_shoppingCartArray = core::Value::array();
        m_tableView->reloadData();
        return;
    }
    loadOrders();
}

void ShoppingCartViewController::viewWillDisappear(bool animated) {
    BarScreen::viewWillDisappear(animated);
    ShopScreens::showTabBar(*this);
}

void ShoppingCartViewController::loadOrders() {
    // The success handler holds the screen strongly, so it can still store the reply if the screen
    // has been closed meanwhile.
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetAllShoppingCartOrderShowHud(
        true, fieldText(m_userID),
        [self](const net::RequestOperation&, const core::Value& reply) {
            // The table methods index the reply as a list, so anything else is logged and dropped.
            // The orders already shown then stay, as they do after a failed request.
            if (!reply.isArray()) {
                core::log("GetAllShoppingOrder: not a list of orders: " + reply.toJson());
                return;
            }
            // Stored before the reload, because the reload takes its section and row counts from
            // this array.
            self->m_shoppingCartArray = reply;
            self->m_tableView->reloadData();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetAllShoppingOrder: " + error.description);
        });
}

// Any status other than kUnpaid counts as paid. The cells and the footer both ask here, so they
// agree on what to show.
bool ShoppingCartViewController::isPaid(int section) const {
    return order(section)["OrderPayStatus"].text() != kUnpaid;
}

// Actions.

void ShoppingCartViewController::payTheOrder(ui::Control& sender) {
    // The tag was set when the footer was built, and the list may have been replaced since. With
    // three orders, 0 to 2 pass and 3 is ignored.
    const int section = sender.tag();
    if (section < 0 || static_cast<std::size_t>(section) >= m_shoppingCartArray.size()) return;
    auto submit = std::make_shared<SubmitOrderViewController>();
    // The order's id is all that is handed on to the confirmation.
    submit->setOrderID(order(section)["OrderID"].text());
    if (auto nav = navigationController()) nav->pushViewController(submit, true);
}

void ShoppingCartViewController::buttonActionWithSection(int section, int row, int number) {
    // The section comes from a cell and may be older than the present list, so it is checked
    // before the order is looked up.
    if (section < 0 || static_cast<std::size_t>(section) >= m_shoppingCartArray.size()) return;
    const core::Value& product = order(section)["OrderProducts"][static_cast<std::size_t>(row)];
    auto nav = navigationController();
    if (!nav) return;
    // 0 opens the product of this row, 1 opens the mall's main screen without regard to the
    // product, and other numbers do nothing.
    if (number == 0) {
        // Its back arrow leaves the order list too (the detail's shopgo stays NO).
        auto detail = std::make_shared<DetailRecomViewController>();
        detail->setClassTypeID(product["ProductID"].text());
        nav->pushViewController(detail, true);
    } else if (number == 1) {
        nav->pushViewController(std::make_shared<ShopMallMainViewController>(), true);
    }
}

// Table.

int ShoppingCartViewController::numberOfSectionsInTableView(ui::TableView&) {
    // An empty list gives no sections, so no other table method is asked for an order that is not
    // there.
    return static_cast<int>(m_shoppingCartArray.size());
}

int ShoppingCartViewController::numberOfRowsInSection(ui::TableView&, int section) {
    return static_cast<int>(order(section)["OrderProducts"].size());
}

std::shared_ptr<ui::TableViewCell>
ShoppingCartViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // A dequeued cell may have shown another product before, so everything that depends on the row
    // is set again below, including whether the button is hidden.
    auto cell = std::dynamic_pointer_cast<ShoppingCartTableViewCell>(
        table.dequeueReusableCellWithIdentifier(ShoppingCartTableViewCell::kReuseIdentifier, path));
    if (!cell) return nullptr;
    const core::Value& product = order(path.section)["OrderProducts"][static_cast<std::size_t>(path.row)];
    cell->setDelegate(sharedAs<ShoppingCartTableViewCellDelegate>());
    // Section and row are what buttonActionWithSection needs to find the product again when the
    // cell reports a tap.
    cell->setSection(path.section);
    cell->setRow(path.row);
    cell->productName()->setText(productName(product["ProductName"]));
    ui::ImageLoader::setImageWithURL(*cell->productImg(), scalarText(product["ProductImg"]), "512.png");
    cell->productMoney()->setText(shownText(product["ProductMoney"]));
    const bool paid = isPaid(path.section);
    // Set both ways because of the reuse: a cell last used in an unpaid order would otherwise keep
    // its button hidden. Unpaid orders have the pay button in the footer instead.
    cell->statusButton()->setHidden(!paid);
    cell->statusButton()->setTitle(isCourse(product["ProductCode"]) ? ShoppingCartTableViewCell::kEnterClass
                                                                    : ShoppingCartTableViewCell::kBuyAgain);
    return cell;
}

std::shared_ptr<ui::View> ShoppingCartViewController::viewForHeaderInSection(ui::TableView&, int section) {
    const double width = ui::Screen::width();
    const core::Value& row = order(section);
    // Small screens take the number and date a size smaller.
    const bool small = ui::Screen::height() <= 568;
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, width, kHeaderHeight));
    // The white strip starts 10 points down, which leaves a gap that sets this order apart from
    // the one above.
    auto strip = std::make_shared<ui::View>(ui::Rect(0, 10, width, 25));
    strip->setBackgroundColor(ui::Color::white());
    header->addSubview(strip);
    label(*strip, {10, 0, 55, 25}, "订单编号:", 11);
    // A height of exactly 568 still counts as small: the number is then set in 10 instead of 11,
    // and the date below in 10 instead of 12.
    label(*strip, {63, 0, 115, 25}, shownText(row["OrderNum"]), small ? 10 : 11);
    divider(*strip, {182, 7.5, 1, 10}, ui::Color::rgb(143, 143, 143));
    label(*strip, {185, 0, 40, 25}, "下单: ", 11);
    // The date takes all the width that is left: from 215 to the right edge, 105 points on a
    // screen 320 wide.
    label(*strip, {215, 0, width - 215, 25}, shownText(row["OrderDate"]), small ? 10 : 12);
    return header;
}

std::shared_ptr<ui::View> ShoppingCartViewController::viewForFooterInSection(ui::TableView&, int section) {
    const double width = ui::Screen::width();
    const core::Value& row = order(section);
    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, width, kFooterHeight));
    footer->setBackgroundColor(ui::Color::white());
    label(*footer, {10, 10, 40, 20}, "实付款:", 12);
    label(*footer, {60, 10, 60, 20}, "￥" + shownText(row["OrderMoney"]), 12)->setTextColor(kOrange);
    divider(*footer, {120, 12.5, 1, 15}, ui::Color::rgb(145, 145, 145));
    // Decides both the wording and whether there is a button: a paid order ends with its text, an
    // unpaid one also gets the button to pay.
    const bool paid = isPaid(section);
    label(*footer, {130, 10, 40, 20}, paid ? "已付款" : "未付款", 12);
    if (!paid) {
        auto pay = std::make_shared<ui::Button>(ui::Rect(width - 90, 5, 80, 30));
        pay->setTitle("去付款");
        pay->setFont(ui::Font::system(14));
        pay->setTitleColor(ui::Color::white());
        pay->setBackgroundColor(kOrange);
        // Half of the button's height of 30, which makes its ends fully round.
        pay->setCornerRadius(15);
        // payTheOrder gets nothing but the button, so the tag is its one way to the order.
        pay->setTag(section);
        onTap(*pay, this, weakAction(*this, &ShoppingCartViewController::payTheOrder));
        footer->addSubview(pay);
    }
    return footer;
}
