/*
 * Fills the live home from one request and keeps it current. Loading and each appearance ask for
 * the content, and takeReply stores the four parts of the reply, which the table's callbacks then
 * read directly. The first usable reply also builds the table, then the header that hangs on it;
 * the table pointer doubles as the sign that this is done. A timer started with the table
 * refreshes the stage buttons through LiveStage, and the title such a button shows decides what
 * its tap does: book, ask for sign-in or open the detail. A booking that gets an answer asks for
 * the lists again.
 */
#include "client/Living/Controllers/LivingMainViewController.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"

#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Living/Controllers/LiveDetailViewController.h"
#include "client/Living/Controllers/LiveRoutes.h"
#include "client/Living/Controllers/LivingModuleViewController.h"
#include "client/Living/Model/LiveStage.h"
#include "client/Living/Model/LiveText.h"
#include "client/Living/View/LiveMainReviewTableViewCell.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

using livetext::kAmp;
using livetext::kBreak;
using livetext::kNbsp;

constexpr double kLatestRowHeight = 120;
constexpr double kReviewRowHeight = 100;

core::Value objectOf(const core::Value& value) {
    return value.isObject() ? value : core::Value::object();
}

// An empty array stands in for a value of another kind, so its section gets zero rows or the grid
// no buttons.
core::Value arrayOf(const core::Value& value) {
    return value.isArray() ? value : core::Value::array();
}

std::shared_ptr<ui::Label> whiteLabel(ui::Rect frame, double fontSize) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextColor(ui::Color::white());
    label->setFont(ui::Font::system(fontSize));
    return label;
}

} // namespace

// "2015/07/15 19:30:00" gives "2015-07-15". Without a blank, find returns npos and the whole text
// is kept; an empty text stays empty.
std::string LivingMainViewController::reviewDate(const std::string& beginTime) {
    return core::replacingOccurrences(beginTime.substr(0, beginTime.find(' ')), "/", "-");
}

void LivingMainViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    m_userID = fieldText(SignInKeys::accessToken());
    m_bar = FoundTopBar::build(*view(), "全部直播", weakStep(*this, &LivingMainViewController::goBack), 100,
                               120, 16);
    // The appearance that follows asks once more; whichever usable reply comes first builds the
    // views, and the other one reloads the table.
    getLiveMainContent();
}

void LivingMainViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    // The student may have signed in while another screen was in front, so the token is read again
    // before the request that carries it.
    m_userID = fieldText(SignInKeys::accessToken());
    reGetLiveMainContent();
    m_livingTimer.resume();
}

// Balances viewWillAppear: the timer resumed there is paused here, and the tab bar hidden there is
// restored. A step added to one needs its partner in the other.
void LivingMainViewController::viewWillDisappear(bool) {
    m_livingTimer.pause();
    ScreenFrames::restoreTabBar(*this);
}

void LivingMainViewController::viewDidDisappear(bool) {
    m_livingTimer.stopIfLeft(*this);
}

void LivingMainViewController::goBack() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// The reply's closure holds a shared pointer to the screen, which keeps it alive until the closure
// is gone, even if the student has left. A failure is only logged: the lists on show stay, and the
// next appearance asks again.
void LivingMainViewController::getLiveMainContent() {
    auto self = sharedAs<LivingMainViewController>();
    HMHTTPManager::sharedInstance()->getLiveMainViewShowHud(
        true, m_userID,
        [self](const net::RequestOperation&, const core::Value& reply) { self->takeReply(reply); },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetLiveIndex: " + error.description);
        });
}

void LivingMainViewController::reGetLiveMainContent() {
    getLiveMainContent();
}

// Every reply replaces the four values; the first successful one also builds the table, the header
// with its grid and the timer, so a screen whose first reply failed fills in with the next.
void LivingMainViewController::takeReply(const core::Value& reply) {
    if (!reply.isObject()) {
        core::log("GetLiveIndex: a reply that is no object is left unread");
        return;
    }
    m_liveTopDic = objectOf(reply["LiveTop"]);
    m_liveProArray = arrayOf(reply["ListLivePro"]);
    m_liveLastArray = arrayOf(reply["LiveLatest"]);
    m_liveReViewArray = arrayOf(reply["LiveReview"]);
    // Once the table exists, fresh values need just a reload; building again would lay a second
    // table over the first.
    if (m_liveTable) {
        m_liveTable->reloadData();
        return;
    }
    // The values above must be stored first, because the header reads them while it is built, and
    // the table must exist before createHeaderView hangs the header on it.
    createLiveTable();
    createHeaderView();
}

void LivingMainViewController::createLiveTable() {
    m_livingTimer.start(weakStep(*this, &LivingMainViewController::getDisLiveTime));
    const double width = ui::Screen::width();
    const double height = ui::Screen::height();
    m_liveTable = std::make_shared<ui::TableView>(
        ui::Rect(0, ui::scaleHeight(64), width, height - ui::scaleHeight(44)), ui::TableViewStyle::Grouped);
    m_liveTable->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_liveTable->setShowsVerticalScrollIndicator(false);
    m_liveTable->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_liveTable->setDelegate(sharedAs<ui::TableViewDelegate>());
    m_liveTable->registerCellClass<LiveMainLatestTableViewCell>(
        LiveMainLatestTableViewCell::kReuseIdentifier);
    m_liveTable->registerCellClass<LiveMainReviewTableViewCell>(
        LiveMainReviewTableViewCell::kReuseIdentifier);
    view()->addSubview(m_liveTable);
}

// The picture takes a third of the screen's height and the grid 120 points below it; the header
// adds 135 to that third, which leaves 15 points of white before the first section.
void LivingMainViewController::createHeaderView() {
    const double width = ui::Screen::width();
    const double third = ui::Screen::height() / 3;
    m_header = std::make_shared<ui::View>(ui::Rect(0, 0, width, third + 135));
    m_header->setBackgroundColor(ui::Color::white());

    auto picture = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, third));
    ui::ImageLoader::setImageWithURL(*picture, scalarText(m_liveTopDic["LivePic"]), "640X360_02.png");
    m_header->addSubview(picture);
    auto band = std::make_shared<ui::View>(ui::Rect(0, third - 60, width, 60));
    band->setBackgroundColor(ui::Color::rgb(45, 45, 45));
    band->setAlpha(0.6);
    auto title = whiteLabel({15, 10, width - 20, 20}, 14);
    title->setText(livetext::cleaned(scalarText(m_liveTopDic["LiveTitle"]), {kNbsp, kAmp}));
    auto teacher = whiteLabel({15, 30, width - 20, 20}, 12);
    teacher->setText(livetext::cleaned(scalarText(m_liveTopDic["LiveTeacher"]), {kNbsp}));
    m_header->addSubview(band);
    band->addSubview(title);
    band->addSubview(teacher);

    m_proView = std::make_shared<ui::View>(ui::Rect(0, third, width, 120));
    m_proView->setBackgroundColor(ui::Color::white());
    m_header->addSubview(m_proView);
    const double column = (width - 20) / 4;
    for (std::size_t k = 0; k < m_liveProArray.size(); ++k) {
        const core::Value& line = m_liveProArray[k];
        // The division is made on whole numbers before the conversion, so k from 4 to 7 share row
        // 1. On a screen 320 wide a column is (320 - 20) / 4 = 75, and k = 5 lands at x = 75 +
        // 12.5 = 87.5 and y = 40 + 15 = 55.
        const double row = static_cast<double>(k / 4);
        auto button = std::make_shared<ui::Button>(
            ui::Rect(static_cast<double>(k % 4) * column + 12.5, row * 40 + 15, column - 5, 25));
        button->setCornerRadius(12.5);
        button->setBorderWidth(0.5);
        button->setBorderColor(ui::Color::rgb(185, 185, 185));
        button->setClipsToBounds(true);
        button->setTitle(scalarText(line["ProName"]));
        button->setFont(ui::Font::system(10));
        button->setTitleColor(ui::Color::rgb(35, 35, 35));
        button->setTitleEdgeInsets({0, 0, 0, column - 55});
        // The tag carries the line's place back to selectLivetype, and expanding and collapsing
        // tell the line buttons from the other subviews by it: the fourth line has 6093.
        button->setTag(kProTagBase + static_cast<int>(k));
        button->setHidden(k >= kCollapsedLines);
        onTap(*button, this, weakAction(*this, &LivingMainViewController::selectLivetype));
        auto count = std::make_shared<ui::Label>(ui::Rect(k < 4 ? 45 : 48, 2.5, 20, 20));
        count->setText("(" + scalarText(line["ProLiveCount"]) + ")");
        count->setFont(ui::Font::system(9));
        count->setTextColor(ui::Color::rgb(155, 155, 155));
        button->addSubview(count);
        m_proView->addSubview(button);
    }
    m_moreBtn = std::make_shared<ui::Button>(ui::Rect(width / 2 - 40, 85, 80, 20));
    m_moreBtn->setTitle("显示全部直播");
    m_moreBtn->setFont(ui::Font::system(11));
    m_moreBtn->setTitleColor(ui::Color::rgb(35, 35, 35));
    onTap(*m_moreBtn, this, weakAction(*this, &LivingMainViewController::moreProAction));
    m_moreImg = std::make_shared<ui::Button>(ui::Rect(width / 2 - 5, 103, 10, 10));
    m_moreImg->setBackgroundImage(ui::Image::named("living_more_drop.png"));
    onTap(*m_moreImg, this, weakAction(*this, &LivingMainViewController::moreProAction));
    m_proView->addSubview(m_moreBtn);
    m_proView->addSubview(m_moreImg);
    m_liveTable->setTableHeaderView(m_header);
}

void LivingMainViewController::moreProAction() {
    if (m_liveProArray.size() <= kCollapsedLines) {
        liveroutes::tell("暂无更多直播");
        return;
    }
    // The third row begins at y = 2 * 40 + 15 = 95 and the expand button spans 85 to 105, so the
    // expand controls make way for the lines that were hidden.
    m_moreBtn->setHidden(true);
    m_moreImg->setHidden(true);
    for (const auto& subview : m_proView->subviews())
        if (subview->tag() >= kProTagBase) subview->setHidden(false);
    // hiddenMorePro hides its arrow but leaves it in the view; removing it here keeps repeated
    // expanding from piling up arrows.
    if (m_hiddenImg) m_hiddenImg->removeFromSuperview();
    const double width = ui::Screen::width();
    m_hiddenImg = std::make_shared<ui::Button>(ui::Rect(width / 2 - 5, 103, 10, 10));
    m_hiddenImg->setBackgroundImage(ui::Image::named("living_more_up.png"));
    onTap(*m_hiddenImg, this, weakAction(*this, &LivingMainViewController::hiddenMorePro));
    m_proView->addSubview(m_hiddenImg);
}

// Collapses the grid to its first two rows: buttons with tags from 6090 + 8 = 6098 on are hidden,
// and both expand controls return.
void LivingMainViewController::hiddenMorePro() {
    m_moreBtn->setHidden(false);
    m_moreImg->setHidden(false);
    if (m_hiddenImg) m_hiddenImg->setHidden(true);
    for (const auto& subview : m_proView->subviews())
        if (subview->tag() >= kProTagBase + static_cast<int>(kCollapsedLines)) subview->setHidden(true);
}

// The grid was built from the first reply; a button takes the line at its place in the newest list,
// and does nothing when that list has become shorter.
void LivingMainViewController::selectLivetype(ui::Control& sender) {
    const int index = sender.tag() - kProTagBase;
    if (index < 0 || static_cast<std::size_t>(index) >= m_liveProArray.size()) return;
    const core::Value& line = m_liveProArray[index];
    // The count is compared as text, so just the exact text "0" stops here; any other value opens
    // the line's list.
    if (scalarText(line["ProLiveCount"]) == "0") {
        liveroutes::tell("暂无相关直播");
        return;
    }
    auto lives = std::make_shared<LivingModuleViewController>();
    lives->setProID(scalarText(line["ProID"]));
    lives->setProName(scalarText(line["ProName"]));
    if (auto navigation = navigationController()) navigation->pushViewController(lives, true);
}

int LivingMainViewController::numberOfRowsInSection(ui::TableView&, int section) {
    return static_cast<int>(section == 0 ? m_liveLastArray.size() : m_liveReViewArray.size());
}

// The height follows the place alone: past lives in rows 0 to 2 are 100 high, row 3 is 120, and
// row 4 is 100 again.
double LivingMainViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return kLatestRowHeight;
    return indexPath.row == 3 ? kLatestRowHeight : kReviewRowHeight;
}

std::shared_ptr<ui::View> LivingMainViewController::viewForHeaderInSection(ui::TableView&, int section) {
    const double width = ui::Screen::width();
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, width, 40));
    header->setBackgroundColor(ui::Color::white());
    auto caption = std::make_shared<ui::Label>(ui::Rect(15, 10, 80, 20));
    caption->setText(section == 0 ? "最新直播" : "精彩回顾");
    caption->setFont(ui::Font::system(14));
    header->addSubview(caption);
    // The grey line fills 39 to 39.5 and the blue one 39.5 to 40, so together they end at the
    // height heightForHeaderInSection gives; a changed height must move both.
    auto line = std::make_shared<ui::View>(ui::Rect(0, 39, width, 0.5));
    line->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    line->setAlpha(0.8);
    header->addSubview(line);
    auto underline = std::make_shared<ui::View>(ui::Rect(15, 39.5, 60, 0.5));
    underline->setBackgroundColor(ui::Color::rgb(146, 199, 224));
    header->addSubview(underline);
    return header;
}

std::shared_ptr<ui::TableViewCell>
LivingMainViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto cell =
            std::dynamic_pointer_cast<LiveMainLatestTableViewCell>(table.dequeueReusableCellWithIdentifier(
                LiveMainLatestTableViewCell::kReuseIdentifier, indexPath));
        if (!cell) return nullptr;
        const core::Value& live = m_liveLastArray[indexPath.row];
        // A dequeued cell may have served another row, so its section and row are set anew;
        // buttonActionWithSection finds the live by the row it is given.
        cell->setDelegate(sharedAs<LiveMainLatestTableViewCellDelegate>());
        cell->setSection(indexPath.section);
        cell->setRow(indexPath.row);
        LiveStage::apply(LiveStage::kLiveHome, live, core::RunLoop::main().now(), *cell->livingBtn(),
                         cell->liveLatesTime().get());
        ui::ImageLoader::setImageWithURL(*cell->livingImage(), scalarText(live["LivePic"]), "320X180_01.png");
        cell->liveTitle()->setText(core::decodingHtmlEntities(scalarText(live["LiveTitle"])));
        cell->teacherName()->setText(livetext::cleaned(scalarText(live["LiveTeacher"]), {kNbsp}));
        cell->classTypeName()->setText(scalarText(live["LiveProName"]));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<LiveMainReviewTableViewCell>(
        table.dequeueReusableCellWithIdentifier(LiveMainReviewTableViewCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    const core::Value& live = m_liveReViewArray[indexPath.row];
    cell->title()->setText(livetext::cleaned(scalarText(live["LiveTitle"]), {kNbsp, kAmp, kBreak}));
    cell->content()->setText(livetext::cleaned(scalarText(live["LiveSummary"]), {kNbsp, kAmp, kBreak}));
    cell->liveTime()->setText(reviewDate(scalarText(live["LiveBeginTime"])));
    cell->liveType()->setText(scalarText(live["LiveProName"]));
    return cell;
}

// The time is read once, so the rows of one pass are measured against the same moment. Rows
// without a cell are skipped; they get their stage when cellForRowAtIndexPath fills them.
void LivingMainViewController::getDisLiveTime() {
    if (!m_liveTable) return;
    const double now = core::RunLoop::main().now();
    for (std::size_t i = 0; i < m_liveLastArray.size(); ++i) {
        auto cell = std::dynamic_pointer_cast<LiveMainLatestTableViewCell>(
            m_liveTable->cellForRowAtIndexPath({0, static_cast<int>(i)}));
        if (!cell) continue;
        LiveStage::apply(LiveStage::kLiveHome, m_liveLastArray[i], now, *cell->livingBtn(),
                         cell->liveLatesTime().get(), LiveStage::Pass::Tick);
    }
}

// Goes by the title the button shows instead of working out the stage again, so the titles
// compared here must come from the same variant that LiveStage::apply gets for these cells. A
// title outside the four does nothing.
void LivingMainViewController::buttonActionWithSection(std::int64_t, std::int64_t row,
                                                       const std::string& title) {
    const core::Value& live = m_liveLastArray[static_cast<std::size_t>(row)];
    if (!live.isObject()) return;
    m_liveID = scalarText(live["LiveID"]);
    if (title == LiveStage::kLiveHome.bookable.title) {
        // Booking needs a token. The tap is not remembered across the sign-in: the student has to
        // tap the button again.
        if (!m_userID) {
            liveroutes::presentSignIn(*this);
            return;
        }
        orderTheClass();
    } else if (title == LiveStage::kLiveHome.booked.title) {
        orderTheClass();
    } else if (title == LiveStage::kLiveHome.onAir.title || title == LiveStage::kLiveHome.ended.title) {
        // The latest lives carry no page addresses: the detail joins the live or plays its replay.
        openDetail();
    }
}

void LivingMainViewController::orderTheClass() {
    auto self = sharedAs<LivingMainViewController>();
    const std::string liveID = m_liveID;
    // insert reports false when the id is already in the set, which ends the repeated tap here;
    // another live can still be booked alongside.
    if (!m_booking.insert(liveID).second) return;
    HMHTTPManager::sharedInstance()->orderTheClassShowHud(
        true, m_userID, liveID,
        [self, liveID](const net::RequestOperation&, const core::Value& reply) {
            // Both endings erase the copied id, since m_liveID may have changed with another tap.
            // Without this, the live could not be booked again from this screen.
            self->m_booking.erase(liveID);
            const std::string state = scalarText(reply["ResultState"]);
            liveroutes::tellBooking(state);
            // The lists are fetched again whatever the state was, so the rows also follow a
            // booking that turned out to exist already.
            self->reGetLiveMainContent();
        },
        [self, liveID](const net::RequestOperation&, const net::Error& error) {
            self->m_booking.erase(liveID);
            core::log("SetLiveBook: " + error.description);
        });
}

// Section 0 reads the latest lives and the other the past ones, as numberOfRowsInSection counts
// them; if the two disagreed, a tap would open another live.
void LivingMainViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const core::Value& rows = indexPath.section == 0 ? m_liveLastArray : m_liveReViewArray;
    const core::Value& live = rows[indexPath.row];
    if (!live.isObject()) return;
    m_liveID = scalarText(live["LiveID"]);
    openDetail();
}

// Takes the live from m_liveID, so callers store the id there first.
void LivingMainViewController::openDetail() {
    auto detail = std::make_shared<LiveDetailViewController>();
    detail->setLiveID(m_liveID);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}
