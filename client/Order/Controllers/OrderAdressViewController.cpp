/*
 * Loads the student's delivery addresses, shows them in a table and sends back what he does with
 * them. takeList turns a good reply into two parallel arrays, the rows and their default flags,
 * and the table methods read both by row index. Taps in a cell arrive at
 * buttonActionreturnWithSection, which changes the flags, opens the form or puts the row's id in
 * m_addressID for the request that follows. m_isEdited decides the bar button's title, the row
 * heights and the cell contents, so mangerAdress and finishChange refresh all three. The table
 * exists only after the first good reply.
 */
#include "client/Order/Controllers/OrderAdressViewController.h"

#include "client/App/Basics/AboutHTMLString.h"
#include "client/App/Basics/LateReply.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/WeakAction.h"
#include "client/Order/Controllers/OrderInputAdressViewController.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

// A row's text as the list shows it.
std::string shown(const core::Value& row, const char* key) {
    // For display alone: editAddress hands the form the text of shownText without this
    // replacement.
    return AboutHTMLString::replaceStringWithStr(shownText(row[key]));
}

void logFailure(const char* what, const net::Error& error) {
    core::log(std::string(what) + ": " + error.description);
}

} // namespace

void OrderAdressViewController::viewDidLoad() {
    BarScreen::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    m_isEdited = false;
    // Read before getAddress, which sends it; the later requests use this same copy.
    m_userID = SignInKeys::accessToken();
    const double width = ui::Screen::width();
    m_manger = std::make_shared<ui::Button>(ui::Rect(width - 60, 20, 50, 44));
    m_manger->setFont(ui::Font::system(15));
    m_manger->setTitleColor(ui::Color::white());
    onTap(*m_manger, this, weakAction(*this, &OrderAdressViewController::mangerTapped));
    isMangered();
    view()->addSubview(m_manger);
    getAddress();
}

void OrderAdressViewController::viewWillAppear(bool animated) {
    BarScreen::viewWillAppear(animated);
    // Runs on the return from the form too, so an address added or edited there shows up without
    // any message from the form.
    reGetAddress();
}

// The list.

bool OrderAdressViewController::takeList(const core::Value& reply) {
    // A reply of another shape leaves the last good list and its flags in place.
    if (!reply.isArray()) {
        core::log("GetShoppingAddress: not a list of addresses: " + reply.toJson());
        return false;
    }
    m_addressArray = reply;
    // Rebuilt in step with the rows, because cellForRowAtIndexPath takes the flag at the row's
    // index. Choices not yet sent give way to the server's.
    m_defaultArray.clear();
    for (std::size_t i = 0; i < reply.size(); ++i)
        m_defaultArray.emplace_back(reply[i]["SetDefault"].text() == "1" ? kDefaulted : kNotDefault);
    return true;
}

void OrderAdressViewController::getAddress() {
    // The handlers hold self, so the screen still exists when the reply comes, even if the student
    // has left it.
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetStundentOrderAdressShowHud(
        true, fieldText(m_userID),
        [self](const net::RequestOperation&, const core::Value& reply) {
            if (!self->takeList(reply)) return;
            self->createTable();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            logFailure("GetShoppingAddress", error);
        });
}

void OrderAdressViewController::reGetAddress() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetStundentOrderAdressShowHud(
        true, fieldText(m_userID),
        [self](const net::RequestOperation&, const core::Value& reply) {
            if (!self->takeList(reply)) return;
            // The two requests of the first display may answer in either order.
            if (!self->m_tableView) self->createTable();
            self->reloadTable();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            logFailure("GetShoppingAddress", error);
        });
}

void OrderAdressViewController::createTable() {
    // Reached when reGetAddress has built the table first; a second table would lie over it.
    if (m_tableView) {
        reloadTable();
        return;
    }
    const double width = ui::Screen::width();
    const double top = TitleBar::kHeight;
    m_tableView = std::make_shared<ui::TableView>(ui::Rect(0, top, width, ui::Screen::height() - top),
                                                  ui::TableViewStyle::Grouped);
    m_tableView->setBackgroundColor(ui::Color::white());
    m_tableView->registerCellClass<CustomAddressTableViewCell>(CustomAddressTableViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    m_tableView->setSectionFooterHeight(0);

    auto footer = std::make_shared<ui::View>(ui::Rect(0, 0, width, 80));
    footer->setBackgroundColor(ui::Color::white());
    // Centred: 105 is half the 210 of width, so at 320 it spans 55 to 265.
    auto add = std::make_shared<ui::Button>(ui::Rect(width / 2 - 105, 20, 210, 40));
    add->setCornerRadius(20);
    add->setBackgroundImage(ui::Image::named("order_addAddress"));
    add->setTitle("新增地址");
    add->setTitleColor(ui::Color::rgb(135, 135, 135));
    add->setTitleEdgeInsets({10, 45, 10, 20});
    // The action must not own the screen: the screen owns the table, the table its footer and the
    // footer this button, and an owning handler would close the circle.
    onTap(*add, this, weakAction(*this, &OrderAdressViewController::addAddress));
    footer->addSubview(add);
    m_tableView->setTableFooterView(footer);
    view()->addSubview(m_tableView);
}

void OrderAdressViewController::reloadTable() {
    // The bar button can be tapped before the first good reply, when there is no table yet.
    if (m_tableView) m_tableView->reloadData();
}

// Manage mode.

void OrderAdressViewController::isMangered() {
    // The title names what the next tap does, not the present mode.
    m_manger->setTitle(m_isEdited ? "完成" : "管理");
}

void OrderAdressViewController::mangerTapped() {
    if (m_isEdited)
        finishChange();
    else
        mangerAdress();
}

void OrderAdressViewController::mangerAdress() {
    // The flag goes first: the title, the row heights and the cells are all worked out from it.
    m_isEdited = true;
    isMangered();
    reloadTable();
}

void OrderAdressViewController::finishChange() {
    m_isEdited = false;
    isMangered();
    m_index = 0;
    // Takes the first flagged row: default, defaulted, default gives index 1, and the AddressID of
    // row 1 is sent.
    for (std::size_t i = 0; i < m_defaultArray.size(); ++i)
        if (m_defaultArray[i] == kDefaulted) {
            m_index = static_cast<int>(i);
            break;
        }
    // The choice is sent even when nothing changed; with none flagged the first address becomes the
    // default.
    if (!m_addressArray.empty()) {
        // The index is in range: it is 0 or the place of a flag, and takeList keeps flags and rows
        // equal in number.
        m_addressID = row(m_index)["AddressID"].text();
        setDefaultAddress();
    }
    reloadTable();
}

// Sends m_addressID, so the caller must set it first. The outcome is only logged; the flags on
// screen stay as chosen until the next list reply replaces them.
void OrderAdressViewController::setDefaultAddress() {
    HMHTTPManager::sharedInstance()->SetDefaultStudentOrderAdressShowHud(
        true, fieldText(m_userID), m_addressID,
        [](const net::RequestOperation&, const core::Value& reply) {
            if (reply["ResultState"].text() == "1")
                core::log("设置成功");
            else
                core::log("SetShoppingAddressDefault: " + reply.toJson());
        },
        [](const net::RequestOperation&, const net::Error& error) {
            logFailure("SetShoppingAddressDefault", error);
        });
}

void OrderAdressViewController::toggleDefault(int r) {
    // A negative row turns into a huge unsigned number, so the one comparison below refuses it as
    // well.
    const auto at = static_cast<std::size_t>(r);
    if (at >= m_defaultArray.size()) return;
    // A tap on a flagged row clears just that flag. A tap on another clears all before setting it:
    // from default, defaulted, default a tap on row 2 gives default, default, defaulted. Nothing
    // is sent here; finishChange does that.
    if (m_defaultArray[at] == kDefaulted) {
        m_defaultArray[at] = kNotDefault;
    } else {
        for (auto& flag : m_defaultArray)
            flag = kNotDefault;
        m_defaultArray[at] = kDefaulted;
    }
    reloadTable();
}

// Row actions.

void OrderAdressViewController::buttonActionreturnWithSection(int, int r, int number) {
    // The cell reports the row it was filled for, which a shorter list may no longer have.
    if (r < 0 || static_cast<std::size_t>(r) >= m_addressArray.size()) return;
    switch (number) {
    case CustomAddressTableViewCell::kDefault:
        toggleDefault(r);
        break;
    case CustomAddressTableViewCell::kEdit:
        editAddress(r);
        break;
    case CustomAddressTableViewCell::kDelete:
        // The request names the address by its id, not by its row, since a new list may put
        // another address in that place.
        m_addressID = row(r)["AddressID"].text();
        deleteAddress();
        // Redraws the rows still held; the deleted one goes when the reply to deleteAddress leads
        // to a fresh list.
        reloadTable();
        break;
    case CustomAddressTableViewCell::kPick:
        m_addressID = row(r)["AddressID"].text();
        setaddress();
        break;
    default:
        break;
    }
}

void OrderAdressViewController::editAddress(int r) {
    const core::Value& address = row(r);
    auto form = std::make_shared<OrderInputAdressViewController>();
    form->setNametext(shownText(address["SetName"]));
    form->setTeltext(shownText(address["SetTel"]));
    form->setAddresstext(shownText(address["SetAddress"]));
    form->setEmailtext(shownText(address["SetMail"]));
    form->setAddressID(address["AddressID"].text());
    form->setCodetext(shownText(address["SetPostcode"]));
    form->setAddressDefault(shownText(address["SetDefault"]));
    // Set for a stored address only; addAddress pushes a form without it.
    form->setIsAddressed(true);
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void OrderAdressViewController::deleteAddress() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->DeleteStudentOrderAdressShowHud(
        true, fieldText(m_userID), m_addressID,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // Only a confirmed deletion asks for the list again; otherwise the rows stay as they
            // are.
            if (reply["ResultState"].text() == "1")
                self->reGetAddress();
            else
                core::log("删除失败");
        },
        [](const net::RequestOperation&, const net::Error& error) {
            logFailure("DeleteShoppingAddress", error);
        });
}

void OrderAdressViewController::setaddress() {
    auto self = sharedSelf(*this);
    // The order is the one OrderDetailScreen stored in SignInKeys when it loaded or last appeared;
    // this screen holds no order number of its own.
    HMHTTPManager::sharedInstance()->setOrderAdressShowHud(
        true, fieldText(m_userID), m_addressID, fieldText(SignInKeys::productOrderID()),
        [self](const net::RequestOperation&, const core::Value& reply) {
            // Whatever it says: the review reads the order's address again when it shows.
            core::log("SetOrderAddress: " + reply.toJson());
            // A form pushed over the list meanwhile stays: only the list itself goes back.
            LateReply::pop(*self);
        },
        [](const net::RequestOperation&, const net::Error& error) { logFailure("SetOrderAddress", error); });
}

void OrderAdressViewController::addAddress() {
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<OrderInputAdressViewController>(), true);
}

// Table.

int OrderAdressViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(m_addressArray.size());
}

double OrderAdressViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The table asks for heights again on a reload, which is why a change of mode has to end in
    // reloadTable.
    return m_isEdited ? CustomAddressTableViewCell::kManagedRowHeight
                      : CustomAddressTableViewCell::kRowHeight;
}

std::shared_ptr<ui::TableViewCell>
OrderAdressViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<CustomAddressTableViewCell>(
        table.dequeueReusableCellWithIdentifier(CustomAddressTableViewCell::kReuseIdentifier, path));
    // A row outside the list gets its cell back unfilled, and a null cell is passed on as it is.
    // The check also covers the flag read below, as both arrays have the same length.
    if (!cell || path.row < 0 || static_cast<std::size_t>(path.row) >= m_addressArray.size()) return cell;
    const core::Value& address = row(path.row);
    const bool defaulted = m_defaultArray[static_cast<std::size_t>(path.row)] == kDefaulted;
    // A reused cell still carries its former row, so hidden states and images are set for both
    // outcomes, not just for the default one.
    cell->setDelegate(sharedAs<CustomAddressTableViewCellDelegate>());
    cell->setSection(path.section);
    cell->setRow(path.row);
    cell->name()->setText(shown(address, "SetName"));
    cell->phone()->setText(shown(address, "SetTel"));
    cell->address()->setTitle(shown(address, "SetAddress"));
    cell->email()->setText(AboutHTMLString::replaceStringWithStr("邮箱:" + shownText(address["SetMail"])));
    cell->defaultLabel()->setHidden(!defaulted);
    cell->defaultImage()->setImage(ui::Image::named(defaulted ? "order_defaulted" : "order_default"));
    // The empty order address is tested first: without that, a row whose id text is empty would
    // count as a match.
    cell->orderMark()->setHidden(m_orderAddressID.empty() || address["AddressID"].text() != m_orderAddressID);
    cell->setManaged(m_isEdited);
    return cell;
}
