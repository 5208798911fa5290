/*
 * Loads the contact values and lists them in a table of five rows. Each appearance reads m_userID
 * from the sign-in keys and starts a request; its reply fills m_values, and only then is the table
 * built. Captions, reply keys and values share one index, so 2 means QQ in all three. Taps
 * reported by the table and by the cells both end in contactSelectWithRow, which opens the detail
 * screen.
 */
#include "client/Personal/Controllers/PersonContactViewController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/PersonalHttpRequest.h"
#include "client/App/ScreenFrames.h"
#include "client/App/TitleBar.h"
#include "client/App/WeakAction.h"
#include "client/Personal/Controllers/PersonContactDetailViewController.h"
#include "client/Personal/View/PersonalBar.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

// These texts become the detail name and from there the button title that
// PersonContactDetailViewController matches, so a changed caption needs the same change in that
// table.
const char* const kCaptions[] = {"手机号", "邮箱", "QQ", "地址", "邮编"};
const char* const kReplyKeys[] = {"S_Telephone", "S_Email", "S_QQ", "S_Address", "S_MailCode"};
constexpr int kAddressRow = 3;

} // namespace

void PersonContactViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::rgb(240, 240, 245));
    // The bar is there from the start, so that a first request that fails still leaves a way back.
    TitleBar::build(*view(), m_labName, weakStep(*this, &PersonContactViewController::leftbutton));
}

void PersonContactViewController::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    // Read before connect, which sends m_userID with the request.
    m_userID = scalarText(SignInKeys::accessToken());
    connect();
}

void PersonContactViewController::viewWillDisappear(bool animated) {
    ScreenFrames::restoreTabBar(*this);
}

void PersonContactViewController::leftbutton() {
    PersonalBar::leave(*this);
}

void PersonContactViewController::connect() {
    // The reply handler holds a strong reference, so the controller lives until the handler is
    // released, even if the user has left the screen.
    auto self = sharedSelf(*this);
    PersonalHttpRequest::sharedInstance()->GetUserMainInfoWithStudentID(
        m_userID, true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            const core::Value& data = reply["ResultData"];
            for (int i = 0; i < 5; ++i)
                self->m_values[i] = scalarText(data[kReplyKeys[i]]);
            self->createTable();
        },
        [](const net::RequestOperation&, const net::Error&) {});
}

void PersonContactViewController::createTable() {
    // A new reply replaces the table instead of stacking a second one on it; after a failed
    // request the earlier table stays.
    if (m_contactTable) m_contactTable->removeFromSuperview();
    // Five rows of 40 from heightForRowAtIndexPath fill exactly 200, so scrolling can stay off; a
    // sixth row would be cut off.
    m_contactTable = std::make_shared<ui::TableView>(
        ui::Rect(0, ui::scaleHeight(74), ui::Screen::width(), ui::scaleHeight(200)),
        ui::TableViewStyle::Plain);
    m_contactTable->setScrollEnabled(false);
    m_contactTable->registerCellClass<PeronContactTableViewCell>("personContactCell");
    m_contactTable->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_contactTable->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(m_contactTable);
}

double PersonContactViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ui::scaleHeight(40);
}

std::shared_ptr<ui::TableViewCell>
PersonContactViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    auto cell = std::static_pointer_cast<PeronContactTableViewCell>(
        table.dequeueReusableCellWithIdentifier("personContactCell", path));
    const int row = path.row % 5;
    cell->setRow(row);
    cell->setDelegate(sharedAs<PersonContactTableViewCellDelegate>());
    cell->contactName()->setText(kCaptions[row]);
    cell->contactInfo()->setText(m_values[row]);
    return cell;
}

void PersonContactViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    contactSelectWithRow(path.row, path.section);
}

void PersonContactViewController::contactSelectWithRow(int row, int) {
    // The row may come from a cell's delegate call, so it is checked before it indexes the arrays.
    if (row < 0 || row >= 5) return;
    auto detail = std::make_shared<PersonContactDetailViewController>();
    detail->setDetailName(kCaptions[row]);
    detail->setDetailText(m_values[row]);
    detail->setIsAddress(row == kAddressRow);
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
