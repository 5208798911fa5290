/*
 * Shows six identity values in a grouped table and lets the user change them, four through a wheel
 * at the bottom and two on PersonContactChangeViewController. Every appearance starts loadProfile,
 * whose chain of four requests ends in createTable. Values exist twice: the m_my members hold what
 * was loaded or confirmed, m_shown what the rows display. Scrolling a wheel writes to m_shown and
 * the chosen ID, cancel copies the confirmed text back, and finish copies the shown text forward
 * and sends it where a request exists. One wheel is open at a time, and m_infoChangeType names it.
 */
#include "client/Personal/Controllers/PersonIDInfoViewController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/PersonalHttpRequest.h"
#include "client/App/ScreenFrames.h"
#include "client/App/TitleBar.h"
#include "client/App/WeakAction.h"
#include "client/Personal/Controllers/PersonContactChangeViewController.h"
#include "client/Personal/View/PersonalBar.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RootScreen.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

#include <algorithm>

namespace {

// Indexed by rowIndex, in the same order in which createTable fills m_shown.
const char* const kCaptions[] = {"真实姓名", "生      日", "证件类型", "证件号码", "当前状态", "最高学位"};
// Rows by their place in the six: section 0 holds four, section 1 two.
constexpr int kBirthdayRow = 1;
constexpr int kTypeRow = 2;
constexpr int kNumberRow = 3;
constexpr int kStatusRow = 4;
constexpr int kDegreeRow = 5;
constexpr double kWheelHeight = 150;
constexpr double kButtonBarHeight = 30;

// Turns a table position into a place in the six: section 1, row 1 gives 4 + 1 = 5, the degree
// row. Any section other than 0 counts as the second.
int rowIndex(int section, int row) {
    return section == 0 ? row : 4 + row;
}

// The value indexes kWheelTags, kCoverTags and the row table in shownFor, so all of them depend on
// the order of the enum.
int kindIndex(IdInfoPickerKind kind) {
    return static_cast<int>(kind);
}

using Reply = std::function<void(const net::RequestOperation&, const core::Value&)>;
const auto kIgnoreFailure = [](const net::RequestOperation&, const net::Error&) {};

// A list reply as the wheels read it: anything but an array is an empty list.
core::Value listOf(const core::Value& reply) {
    if (reply.isArray()) return reply;
    core::log("not a list: " + reply.text());
    return core::Value(core::Value::Array{});
}

std::shared_ptr<ui::Button> barButton(const std::string& title, ui::Rect frame) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::black());
    button->setFont(ui::Font::boldSystem(17));
    return button;
}

} // namespace

const std::string& PersonIDInfoViewController::shownValue(int section, int row) const {
    return m_shown.at(static_cast<std::size_t>(rowIndex(section, row)));
}

void PersonIDInfoViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::rgb(240, 240, 245));
    // The bar is there from the start, so that a first load that fails still leaves a way back.
    TitleBar::build(*view(), "身份信息", weakStep(*this, &PersonIDInfoViewController::leftbutton));
}

void PersonIDInfoViewController::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(true);
    m_userID = scalarText(SignInKeys::accessToken());
    loadProfile();
}

void PersonIDInfoViewController::viewWillDisappear(bool animated) {
    // A wheel left open would cover the whole application once this screen has gone.
    if (m_wheelOpen) cancleButtonAction();
    ScreenFrames::restoreTabBar(*this);
}

void PersonIDInfoViewController::leftbutton() {
    PersonalBar::leave(*this);
}

// The profile, then the three lists, one request after the other; a failure stops the chain and the
// screen keeps what it showed.
void PersonIDInfoViewController::loadProfile() {
    // The handlers are built last to first, because each copies the next one into its capture;
    // they run in the order profile, papers types, statuses, degrees. Each also holds the
    // controller, which therefore lives until the chain is done.
    auto self = sharedSelf(*this);
    const Reply degrees = [self](const net::RequestOperation&, const core::Value& reply) {
        self->m_degreeArray = listOf(reply);
        self->matchTypeToShown();
        self->createTable();
    };
    const Reply statuses = [self, degrees](const net::RequestOperation&, const core::Value& reply) {
        // m_educationArray holds the status list and m_degreeArray the education list; listForTag
        // relies on this pairing.
        self->m_educationArray = listOf(reply);
        PersonalHttpRequest::sharedInstance()->GetEducationListWithStudentID(self->m_userID, true, degrees,
                                                                             kIgnoreFailure);
    };
    const Reply types = [self, statuses](const net::RequestOperation&, const core::Value& reply) {
        self->m_IDTypeArray = listOf(reply);
        PersonalHttpRequest::sharedInstance()->GetNowStatusListWithStudentID(self->m_userID, true, statuses,
                                                                             kIgnoreFailure);
    };
    PersonalHttpRequest::sharedInstance()->GetUserMainInfoWithStudentID(
        m_userID, true,
        [self, types](const net::RequestOperation&, const core::Value& reply) {
            const core::Value& data = reply["ResultData"];
            self->m_myRealName = scalarText(data["S_RealName"]);
            self->m_myBirthDay = scalarText(data["S_Birthday"]);
            self->m_myIdentifyType = scalarText(data["S_PapersType"]);
            self->m_myIdentifyCode = scalarText(data["S_PapersNumber"]);
            self->m_myCurrentStatus = scalarText(data["S_NowStatus"]);
            self->m_myDegree = scalarText(data["S_Education"]);
            PersonalHttpRequest::sharedInstance()->GetPapersTypeListWithStudentID(self->m_userID, true, types,
                                                                                  kIgnoreFailure);
        },
        kIgnoreFailure);
}

// A type confirmed on the wheel but never saved with a number gives way to the type a load shows, so
// that a number typed next goes out with the type its row names.
void PersonIDInfoViewController::matchTypeToShown() {
    // Without a held ID there is nothing to reconcile: the ID comes from the type wheel, not from
    // the profile reply.
    if (!m_myIdentifyTypeID) return;
    std::optional<std::string> shownID;
    // An entry with both the shown name and the held ID settles it. Otherwise the first entry with
    // the shown name supplies the ID: with A/1 and B/2 in the list, A shown and 2 held, the result
    // is 1. If no entry has that name the ID becomes empty, and the number row asks for a type
    // again.
    for (std::size_t i = 0; i < m_IDTypeArray.size(); ++i) {
        const core::Value& entry = m_IDTypeArray[i];
        const bool shown = scalarText(entry["PapersTypeName"]) == m_myIdentifyType;
        if (shown && scalarText(entry["PapersTypeID"]) == *m_myIdentifyTypeID) return;
        if (shown && !shownID) shownID = scalarText(entry["PapersTypeID"]);
    }
    m_myIdentifyTypeID = shownID;
}

void PersonIDInfoViewController::createTable() {
    m_shown = {m_myRealName, m_myBirthDay, m_myIdentifyType, m_myIdentifyCode, m_myCurrentStatus, m_myDegree};
    if (m_infoTable) m_infoTable->removeFromSuperview();
    // Six rows of 40 and two footers of 10 use 260 of the 320, and scrolling is off, so another
    // row or section has to fit in the remaining 60.
    m_infoTable = std::make_shared<ui::TableView>(
        ui::Rect(0, ui::scaleHeight(79), ui::Screen::width(), ui::scaleHeight(320)),
        ui::TableViewStyle::Grouped);
    m_infoTable->setScrollEnabled(false);
    m_infoTable->registerCellClass<PersonIDInfoCell>("personIDInfoCell");
    m_infoTable->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_infoTable->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(m_infoTable);
    // The table goes under an open wheel's button bar.
    if (m_pickerButtonView) view()->bringSubviewToFront(m_pickerButtonView);
}

void PersonIDInfoViewController::showRows() {
    if (m_infoTable) m_infoTable->reloadData();
}

double PersonIDInfoViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ui::scaleHeight(40);
}

double PersonIDInfoViewController::heightForFooterInSection(ui::TableView&, int) {
    return ui::scaleHeight(10);
}

std::shared_ptr<ui::TableViewCell>
PersonIDInfoViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    // The cast is unchecked, so the cell class registered in createTable must derive from
    // PeronContactTableViewCell.
    auto cell = std::static_pointer_cast<PeronContactTableViewCell>(
        table.dequeueReusableCellWithIdentifier("personIDInfoCell", path));
    const int index = rowIndex(path.section, path.row) % 6;
    // The cell gets its position within the section, not the combined index, because
    // contactSelectWithRow joins the two again through rowIndex.
    cell->setRow(path.row);
    cell->setSection(path.section);
    cell->setDelegate(sharedAs<PersonContactTableViewCellDelegate>());
    cell->contactName()->setText(kCaptions[index]);
    cell->contactInfo()->setText(m_shown[static_cast<std::size_t>(index)]);
    return cell;
}

void PersonIDInfoViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    contactSelectWithRow(path.row, path.section);
}

void PersonIDInfoViewController::contactSelectWithRow(int row, int section) {
    // One wheel at a time: while one is open its cover takes the taps.
    if (m_wheelOpen) return;
    switch (rowIndex(section, row)) {
    case 0: {
        auto change = std::make_shared<PersonContactChangeViewController>();
        change->setChangeType(PersonContactChangeViewController::kRealName);
        change->setChangeName("真实姓名");
        if (auto nav = navigationController()) nav->pushViewController(change, true);
        return;
    }
    case kBirthdayRow:
        return createDatePickerView();
    case kTypeRow:
        return createIDPickerView();
    case kNumberRow: {
        // A number is changed together with the type it belongs to, so a type ID has to be held
        // first.
        if (!m_myIdentifyTypeID || m_myIdentifyTypeID->empty()) {
            ui::AlertView::make("温馨提示", "请先选择证件类型", nullptr, "确定")->show();
            return;
        }
        auto change = std::make_shared<PersonContactChangeViewController>();
        change->setChangeType(PersonContactChangeViewController::kPapersNumber);
        change->setChangeName("证件号码");
        if (m_myIdentifyType == "身份证") change->setIsIdentify(true);
        // The type ID travels under the name idNum; the papers number itself is not passed on.
        change->setIdNum(*m_myIdentifyTypeID);
        if (auto nav = navigationController()) nav->pushViewController(change, true);
        return;
    }
    case kStatusRow:
        return createEducationPickerView();
    case kDegreeRow:
        return createDegreePickerView();
    default:
        return;
    }
}

// Maps a wheel's tag to its list and the reply keys for name and ID, so the picker callbacks serve
// three lists with one body. The date wheel has no list and gives nullopt. The result points into
// the member arrays and must not outlive the controller.
std::optional<PersonIDInfoViewController::ListKeys> PersonIDInfoViewController::listForTag(int tag) const {
    if (tag == kWheelTags[kindIndex(IdInfoPickerKind::PapersType)])
        return ListKeys{&m_IDTypeArray, "PapersTypeName", "PapersTypeID"};
    if (tag == kWheelTags[kindIndex(IdInfoPickerKind::NowStatus)])
        return ListKeys{&m_educationArray, "StatusName", "StatusID"};
    if (tag == kWheelTags[kindIndex(IdInfoPickerKind::Education)])
        return ListKeys{&m_degreeArray, "EducationName", "EducationID"};
    return std::nullopt;
}

// For the list wheels only: a kind not named here, Birthday included, ends at m_myDegreeID.
std::optional<std::string>& PersonIDInfoViewController::idFor(IdInfoPickerKind kind) {
    if (kind == IdInfoPickerKind::PapersType) return m_myIdentifyTypeID;
    if (kind == IdInfoPickerKind::NowStatus) return m_myCurrentStatusID;
    return m_myDegreeID;
}

// The loaded or confirmed text of a kind, the counterpart of shownFor: cancel copies from here to
// there, finish the other way.
std::string& PersonIDInfoViewController::confirmedFor(IdInfoPickerKind kind) {
    switch (kind) {
    case IdInfoPickerKind::Birthday:
        return m_myBirthDay;
    case IdInfoPickerKind::PapersType:
        return m_myIdentifyType;
    case IdInfoPickerKind::NowStatus:
        return m_myCurrentStatus;
    default:
        return m_myDegree;
    }
}

std::string& PersonIDInfoViewController::shownFor(IdInfoPickerKind kind) {
    // One row per kind, in enum order. The number row is missing because it has no wheel, so index
    // 2, NowStatus, leads to row 4.
    static constexpr int kRows[] = {kBirthdayRow, kTypeRow, kStatusRow, kDegreeRow};
    return m_shown[static_cast<std::size_t>(kRows[kindIndex(kind)])];
}

void PersonIDInfoViewController::createDatePickerView() {
    auto picker = std::make_shared<ui::DatePicker>();
    picker->setDatePickerMode(ui::DatePickerMode::Date);
    // An empty or unreadable birthday leaves the wheel on today.
    if (auto birthday = core::CivilDate::parse(m_myBirthDay)) picker->setDate(*birthday);
    picker->addTarget(this, weakAction(*this, &PersonIDInfoViewController::datechaned),
                      ui::ControlEvent::ValueChanged);
    m_wheelHasEntry = true;
    placeWheel(IdInfoPickerKind::Birthday, picker);
}

void PersonIDInfoViewController::createIDPickerView() {
    // Both copies must be taken before openListWheel, which already replaces the ID with that of
    // the starting entry; the shown number is cleared later, when another type is scrolled to.
    // cancleButtonAction puts both back.
    m_typeIDBeforeWheel = m_myIdentifyTypeID;
    m_numberBeforeWheel = m_shown[kNumberRow];
    openListWheel(IdInfoPickerKind::PapersType);
}

void PersonIDInfoViewController::createEducationPickerView() {
    openListWheel(IdInfoPickerKind::NowStatus);
}

void PersonIDInfoViewController::createDegreePickerView() {
    openListWheel(IdInfoPickerKind::Education);
}

void PersonIDInfoViewController::openListWheel(IdInfoPickerKind kind) {
    auto picker = std::make_shared<ui::PickerView>();
    // The tag comes first because listForTag finds the list by it. The result is used unchecked,
    // which holds for the three list kinds passed in here.
    picker->setTag(kWheelTags[kindIndex(kind)]);
    picker->setShowsSelectionIndicator(kind == IdInfoPickerKind::PapersType);
    const ListKeys keys = *listForTag(picker->tag());
    const core::Value& list = *keys.list;
    // The wheel starts on the student's current entry, else on the first; an empty list has none.
    m_wheelHasEntry = !list.empty();
    std::size_t start = 0;
    // Looks for the first entry whose Status is 1: with 0, 0, 1 the wheel starts at index 2.
    // Without such an entry start stays 0.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (scalarText(list[i]["Status"]) == "1") {
            start = i;
            break;
        }
    // Set here so that a finish without any scrolling has an ID to send.
    if (m_wheelHasEntry) idFor(kind) = scalarText(list[start][keys.id]);
    placeWheel(kind, picker);
    picker->setDelegate(sharedAs<ui::PickerViewDelegate>());
    picker->setDataSource(sharedAs<ui::PickerViewDataSource>());
    picker->selectRow(static_cast<int>(start), 0);
}

// The cover over everything above the button bar, the wheel at the bottom, both on the root screen;
// the button bar on this screen, right above the wheel.
void PersonIDInfoViewController::placeWheel(IdInfoPickerKind kind, const std::shared_ptr<ui::View>& wheel) {
    auto root = ui::RootScreen::view();
    if (!root) return;
    m_infoChangeType = kind;
    m_wheelOpen = true;
    const double width = ui::Screen::width();
    const double height = ui::Screen::height();
    // On a screen 600 high the cover takes 0 to 420, the button bar 420 to 450 and the wheel 450
    // to 600.
    auto cover = std::make_shared<ui::View>(ui::Rect(0, 0, width, height - kWheelHeight - kButtonBarHeight));
    cover->setTag(kCoverTags[kindIndex(kind)]);
    root->addSubview(cover);
    wheel->setTag(kWheelTags[kindIndex(kind)]);
    wheel->setFrame({0, height - kWheelHeight, width, kWheelHeight});
    wheel->setBackgroundColor(ui::Color::white());
    root->addSubview(wheel);

    m_pickerButtonView = std::make_shared<ui::View>(
        ui::Rect(0, height - kWheelHeight - kButtonBarHeight, width, kButtonBarHeight));
    m_pickerButtonView->setBackgroundColor(ui::Color::rgb(245, 246, 248));
    auto cancel = barButton("取消", {5, 0, 60, kButtonBarHeight});
    onTap(*cancel, this, weakAction(*this, &PersonIDInfoViewController::cancleButtonAction));
    m_pickerButtonView->addSubview(cancel);
    auto finish = barButton("确定", {width - 65, 0, 60, kButtonBarHeight});
    onTap(*finish, this, weakAction(*this, &PersonIDInfoViewController::finishButtonAction));
    m_pickerButtonView->addSubview(finish);
    view()->addSubview(m_pickerButtonView);
}

// Removes the views and leaves the values alone, so the caller commits or restores them. It
// depends on m_infoChangeType still naming the open wheel.
void PersonIDInfoViewController::closeWheel() {
    const int kind = kindIndex(m_infoChangeType);
    ui::RootScreen::removeViewsWithTag(kCoverTags[kind]);
    ui::RootScreen::removeViewsWithTag(kWheelTags[kind]);
    if (m_pickerButtonView) m_pickerButtonView->removeFromSuperview();
    m_pickerButtonView.reset();
    m_wheelOpen = false;
}

void PersonIDInfoViewController::datechaned() {
    auto root = ui::RootScreen::view();
    // The picker is not kept in a member but found again on the root screen by its tag; a change
    // that arrives after the wheel has gone finds none and is ignored.
    auto picker = std::dynamic_pointer_cast<ui::DatePicker>(
        root ? root->viewWithTag(kWheelTags[kindIndex(IdInfoPickerKind::Birthday)]) : nullptr);
    if (!picker) return;
    m_shown[kBirthdayRow] = picker->date().text();
    showRows();
}

int PersonIDInfoViewController::numberOfRowsInComponent(ui::PickerView& picker, int) {
    auto keys = listForTag(picker.tag());
    return keys && keys->list->isArray() ? static_cast<int>(keys->list->size()) : 0;
}

std::shared_ptr<ui::View> PersonIDInfoViewController::viewForRow(ui::PickerView& picker, int row, int) {
    auto keys = listForTag(picker.tag());
    auto label = std::make_shared<ui::Label>();
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::boldSystem(15));
    if (keys) label->setText(scalarText((*keys->list)[row][keys->name]));
    return label;
}

void PersonIDInfoViewController::didSelectRow(ui::PickerView& picker, int row, int) {
    auto keys = listForTag(picker.tag());
    if (!keys) return;
    const core::Value& entry = (*keys->list)[row];
    const std::string name = scalarText(entry[keys->name]);
    // The place of the tag in kWheelTags is the kind. The search cannot fail here, as listForTag
    // has already recognised the tag.
    const auto kind = static_cast<IdInfoPickerKind>(
        std::find(std::begin(kWheelTags), std::end(kWheelTags), picker.tag()) - std::begin(kWheelTags));
    shownFor(kind) = name;
    idFor(kind) = scalarText(entry[keys->id]);
    // Another type makes the number shown no longer the student's number of that type.
    if (kind == IdInfoPickerKind::PapersType && name != m_myIdentifyType) m_shown[kNumberRow].clear();
    showRows();
}

// Drops the choice and gives the row its confirmed text back. Only the papers type also restores
// its ID, because the number row reads it after the wheel has closed; the other IDs are set anew
// when their wheel opens on a list with entries.
void PersonIDInfoViewController::cancleButtonAction() {
    if (!m_wheelOpen) return;
    shownFor(m_infoChangeType) = confirmedFor(m_infoChangeType);
    if (m_infoChangeType == IdInfoPickerKind::PapersType) {
        m_myIdentifyTypeID = m_typeIDBeforeWheel;
        m_shown[kNumberRow] = m_numberBeforeWheel;
    }
    closeWheel();
    showRows();
}

void PersonIDInfoViewController::finishButtonAction() {
    if (!m_wheelOpen) return;
    const IdInfoPickerKind kind = m_infoChangeType;
    confirmedFor(kind) = shownFor(kind);
    const bool send = m_wheelHasEntry;
    closeWheel();
    // An empty list offered nothing to choose, so no request goes out.
    if (!send) return;
    // The papers type has no request here; its ID goes to the change screen when the number row is
    // tapped.
    if (kind == IdInfoPickerKind::Birthday) setBirthday();
    if (kind == IdInfoPickerKind::NowStatus) setNowStatus();
    if (kind == IdInfoPickerKind::Education) setDegree();
}

// The row already shows the chosen date, so the reply needs no handling; the next appearance loads
// the profile again.
void PersonIDInfoViewController::setBirthday() {
    PersonalHttpRequest::sharedInstance()->SetUserBirthdayWithStudentID(
        m_userID, m_myBirthDay, true, [](const net::RequestOperation&, const core::Value&) {},
        kIgnoreFailure);
}

// Success starts a new load, which also renews the Status marks that openListWheel uses to find
// its starting entry. The ID is present when finishButtonAction calls this, as opening a list with
// entries has set it.
void PersonIDInfoViewController::setNowStatus() {
    auto self = sharedSelf(*this);
    PersonalHttpRequest::sharedInstance()->SetUserNowStatusWithStudentID(
        m_userID, m_myCurrentStatusID.value_or(""), false,
        [self](const net::RequestOperation&, const core::Value&) { self->loadProfile(); }, kIgnoreFailure);
}

// Works like setNowStatus, with the ID chosen on the degree wheel.
void PersonIDInfoViewController::setDegree() {
    auto self = sharedSelf(*this);
    PersonalHttpRequest::sharedInstance()->SetUserEducationWithStudentID(
        m_userID, m_myDegreeID.value_or(""), false,
        [self](const net::RequestOperation&, const core::Value&) { self->loadProfile(); }, kIgnoreFailure);
}
