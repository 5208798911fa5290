/*
 * Lists one product line's lives page by page and lets the student change the line in place. List
 * requests go through load, which marks each with the line, a generation number and the page;
 * takeReply checks the marks before it replaces or appends rows. The first usable reply builds the
 * table, its ticker and the pull controls. The switcher is fetched on each tap of its button, laid
 * over the root view and taken away by tag. Button taps in a cell are told apart by number and
 * title, and lead to the detail, a booking, the sign-in screen or a web page.
 */
#include "client/Living/Controllers/LivingModuleViewController.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"

#include "client/App/Basics/LateReply.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Living/Controllers/LiveDetailViewController.h"
#include "client/Living/Controllers/LiveRoutes.h"
#include "client/Living/Model/LiveStage.h"
#include "client/Living/Model/LiveText.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RootScreen.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

using livetext::kAmp;
using livetext::kBreak;
using livetext::kNbsp;

// The switcher's icons follow a line's place in the list, not its id.
const char* const kLineIcons[] = {"CFA@2x",      "FRM@2x",        "CPA@2x",  "CMA@2x",
                                  "证劵从业@2x", "银行从业@2x",   "CFRM@2x", "考研@2x",
                                  "RFP@2x",      "中级经济师@2x", "CFRM@2x", "CPA@2x"};

// A clock text cut as the date line shows it: at most five characters, ending before a second ":".
std::string clockOf(const std::string& time, const std::string& date) {
    // With "2015/7/5 9:05:00" and the date "2015/7/5", cutting the date and the blanks leaves
    // "9:05:00", and the cut before the second ":" gives "9:05". With an empty date there is
    // nothing to cut out, so the time is used as it stands.
    std::string text =
        core::replacingOccurrences(date.empty() ? time : core::replacingOccurrences(time, date, ""), " ", "");
    const auto first = text.find(':');
    if (first != std::string::npos) {
        const auto second = text.find(':', first + 1);
        if (second != std::string::npos) text.resize(second);
    }
    return text.substr(0, 5);
}

// The date part of a server time: up to the first blank, at most ten characters, so a one-digit
// month or day leaves the hour alone.
std::string datePart(const std::string& time) {
    // Without a blank, find gives npos, the largest size, so the minimum falls to 10 and a longer
    // text is still cut.
    return time.substr(0, std::min<std::size_t>(time.find(' '), 10));
}

// The month and day of a date part, as the line shows them: "2015/07/15" gives "07/15".
std::string monthAndDay(const std::string& date) {
    return date.size() > 5 ? date.substr(5) : std::string();
}

} // namespace

// "2015/07/15 19:30:00" to "2015/07/15 21:00:00" gives "07/15 19:30-21:00". With the end at
// "2015/07/16 00:30:00", the text after the dash is a new line with "07/16 00:30".
std::string LivingModuleViewController::dateLine(const std::string& begin, const std::string& end) {
    const std::string date = datePart(begin);
    const std::string start = monthAndDay(date) + " " + clockOf(begin, date) + "-";
    // A live that ends on another day (an evening live past midnight) shows that day before the end's
    // time, in the same style; cut with the begin's date, its year would stand where the time belongs.
    // The end starts a line of its own, so that a narrow line never parts its day from its time.
    const std::string endDate = datePart(end);
    // The blank shows that the end has a date at all: a bare "21:00" would otherwise pass for a
    // date unlike the begin's and lose its time.
    if (end.find(' ') != std::string::npos && !endDate.empty() && endDate != date)
        return start + "\n" + monthAndDay(endDate) + " " + clockOf(end, endDate);
    return start + clockOf(end, date);
}

// The line's id and name must be set before the view loads, since the bar takes the name and the
// first request the id.
void LivingModuleViewController::viewDidLoad() {
    m_page = 1;
    m_userID = fieldText(SignInKeys::accessToken());
    m_bar = FoundTopBar::build(*view(), m_proName, weakStep(*this, &LivingModuleViewController::goBack), 78,
                               160, 16);
    const double titleTop = ui::scaleHeight960(55);
    m_dropIcon = std::make_shared<ui::ImageView>(
        ui::Rect(ui::scaleWidth(190), titleTop + 4, ui::scaleWidth(14), ui::scaleWidth(10)));
    m_dropIcon->setImage(ui::Image::named("drapdown_icon@2x.png"));
    view()->addSubview(m_dropIcon);
    m_proSelect = std::make_shared<ui::Button>(
        ui::Rect(ui::scaleWidth(175), ui::scaleHeight960(20), ui::scaleWidth(44), ui::scaleWidth(44)));
    onTap(*m_proSelect, this, weakAction(*this, &LivingModuleViewController::getProListContent));
    view()->addSubview(m_proSelect);
    // This load and the one from viewWillAppear both ask for page 1, and takeReply accepts both,
    // so either may build the table.
    getContent();
    view()->setBackgroundColor(ui::Color::white());
}

void LivingModuleViewController::viewWillAppear(bool) {
    m_ticker.resume();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    m_userID = fieldText(SignInKeys::accessToken());
    reGetContent();
}

void LivingModuleViewController::viewWillDisappear(bool) {
    m_ticker.pause();
    // The switcher lies on the window, not on this screen: it goes with the screen's showing.
    removeListView();
    ScreenFrames::restoreTabBar(*this);
}

void LivingModuleViewController::viewDidDisappear(bool) {
    m_ticker.stopIfLeft(*this);
}

void LivingModuleViewController::goBack() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void LivingModuleViewController::getContent() {
    m_page = 1;
    load(Load::First);
}

// Also runs after a change of line and after a successful booking, when the screen has not
// reappeared, so it reads the token itself.
void LivingModuleViewController::reGetContent() {
    m_userID = fieldText(SignInKeys::accessToken());
    m_page = 1;
    load(Load::FullReload);
}

// The control is released as soon as the request is sent, not when the reply comes; the rows
// change later, in takeReply.
void LivingModuleViewController::headerRereshing1() {
    m_page = 1;
    load(Load::PullDown);
    if (m_header) m_header->endRefreshing();
}

// With m_page at 1 and m_maxPage at 3, two pulls ask for pages 2 and 3, and a third gets the
// notice without a request.
void LivingModuleViewController::footerRereshing1() {
    ++m_page;
    if (m_page > m_maxPage) {
        if (m_footer) m_footer->endRefreshing();
        liveroutes::tell("已经是全部直播");
        return;
    }
    load(Load::PullUp);
    if (m_footer) m_footer->endRefreshing();
}

void LivingModuleViewController::load(Load kind) {
    // A page-1 load starts a new generation; a pull for more keeps the current one, because its
    // rows belong to the list already shown.
    if (kind != Load::PullUp) ++m_generation;
    auto self = sharedAs<LivingModuleViewController>();
    // The marks are copied because the fields may have moved on when the answer arrives. Say page
    // 3 was asked for in generation 4 and the list is then reloaded: the current generation is 5,
    // so a late page 3 is dropped, and its failure leaves m_page at 1.
    const std::string proID = m_proID;
    const unsigned generation = m_generation;
    const long long page = m_page;
    HMHTTPManager::sharedInstance()->getLivingModuleListShowHud(
        true, m_userID, m_proID, std::to_string(page),
        [self, kind, proID, generation, page](const net::RequestOperation&, const core::Value& reply) {
            self->takeReply(kind, proID, generation, page, reply);
        },
        [self, kind, generation, page](const net::RequestOperation&, const net::Error& error) {
            core::log("GetLiveListByPage: " + error.description);
            // A page that did not come is asked for again by the next pull, unless the list started
            // over meanwhile.
            if (kind == Load::PullUp && generation == self->m_generation && self->m_page == page)
                self->m_page = page - 1;
        });
}

// Replies for another line than the current one, and pages appended to a list that a page-1 load has
// started over since, belong to a list no longer shown and are dropped. Page-1 replies replace the
// rows in the order they arrive; the first successful reply builds the list.
void LivingModuleViewController::takeReply(Load kind, const std::string& proID, unsigned generation,
                                           long long page, const core::Value& reply) {
    if (proID != m_proID || (kind == Load::PullUp && generation != m_generation)) return;
    if (!reply.isObject()) {
        core::log("GetLiveListByPage: a reply that is no object is left unread");
        return;
    }
    const core::Value& rows = reply["LiveList"];
    // A LiveList that is no array counts as an empty page: it clears the rows on a page-1 load and
    // adds none on a pull for more.
    const core::Value list = rows.isArray() ? rows : core::Value::array();
    if (kind == Load::PullUp) {
        for (const auto& row : list.items())
            m_liveArray.append(row);
    } else {
        m_liveArray = list;
    }
    // footerRereshing1 measures against this count; replies to pulls in either direction leave it
    // as it was.
    if (kind == Load::First || kind == Load::FullReload) m_maxPage = reply["PageCount"].integerValue();
    if (!m_liveTable) {
        createLiveTable();
        return;
    }
    m_liveTable->reloadData();
}

void LivingModuleViewController::createLiveTable() {
    m_ticker.start(weakStep(*this, &LivingModuleViewController::getDisLiveTime));
    const double top = ui::scaleHeight(64);
    m_liveTable = std::make_shared<ui::TableView>(
        ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top), ui::TableViewStyle::Plain);
    m_liveTable->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_liveTable->setDelegate(sharedAs<ui::TableViewDelegate>());
    m_liveTable->registerCellClass<LivingModuleTableViewCell>(LivingModuleTableViewCell::kReuseIdentifier);
    m_liveTable->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_liveTable->setShowsVerticalScrollIndicator(false);
    view()->addSubview(m_liveTable);
    // The pull controls attach to m_liveTable, so the table must exist first. Later replies find
    // the table and never come here, so the controls are not added twice.
    setupRefresh();
}

void LivingModuleViewController::setupRefresh() {
    m_header = ui::RefreshControl::addHeader(*m_liveTable, this,
                                             weakStep(*this, &LivingModuleViewController::headerRereshing1));
    m_header->setPullText("下拉可以刷新了!");
    m_header->setReleaseText("松开马上刷新了!");
    m_header->setRefreshingText("正在帮你刷新中,不客气!");
    m_footer = ui::RefreshControl::addFooter(*m_liveTable, this,
                                             weakStep(*this, &LivingModuleViewController::footerRereshing1));
    m_footer->setPullText("上拉可以加载更多数据了!");
    m_footer->setReleaseText("松开马上加载更多数据了!");
    m_footer->setRefreshingText("正在帮你加载中,不客气!");
}

std::shared_ptr<ui::TableViewCell>
LivingModuleViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<LivingModuleTableViewCell>(
        table.dequeueReusableCellWithIdentifier(LivingModuleTableViewCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    const core::Value& live = m_liveArray[indexPath.row];
    // buttonActionWithSection reads m_liveArray by the row it is given, so a reused cell needs its
    // new place before it can be tapped.
    cell->setDelegate(sharedAs<LivingModuleTableViewCellDelegate>());
    cell->setSection(indexPath.section);
    cell->setRow(indexPath.row);
    LiveStage::apply(LiveStage::kLiveModule, live, core::RunLoop::main().now(), *cell->joinTheLiving(),
                     cell->LatesTime().get());
    ui::ImageLoader::setImageWithURL(*cell->liveImage(), scalarText(live["LivePic"]), "320X180_01.png");
    // The text holds a line break when the live ends on another day, so the label has to allow for
    // two lines.
    cell->liveTime()->setText(dateLine(scalarText(live["LiveBeginTime"]), scalarText(live["LiveEndTime"])));
    cell->LiveTitle()->setText(livetext::cleaned(scalarText(live["LiveTitle"]), {kNbsp, kAmp}));
    // The label realPrice shows LivePrice, and price shows LiveMoney; pairing them by likeness of
    // name would swap the two amounts.
    cell->realPrice()->setText("￥" + scalarText(live["LivePrice"]));
    cell->price()->setText("￥" + scalarText(live["LiveMoney"]));
    cell->teacher()->setText(livetext::cleaned(scalarText(live["LiveTeacher"]), {kNbsp}));
    cell->teacherName()->setText("讲师: ");
    cell->liveContent()->setText(livetext::cleaned(scalarText(live["LiveSummary"]), {kNbsp, kAmp, kBreak}));
    return cell;
}

// The loop runs over all loaded pages, but rows without a cell are skipped. Pass::Tick marks this
// as the refresh of a cell that cellForRowAtIndexPath has filled.
void LivingModuleViewController::getDisLiveTime() {
    if (!m_liveTable) return;
    const double now = core::RunLoop::main().now();
    for (std::size_t i = 0; i < m_liveArray.size(); ++i) {
        auto cell = std::dynamic_pointer_cast<LivingModuleTableViewCell>(
            m_liveTable->cellForRowAtIndexPath({0, static_cast<int>(i)}));
        if (!cell) continue;
        LiveStage::apply(LiveStage::kLiveModule, m_liveArray[i], now, *cell->joinTheLiving(),
                         cell->LatesTime().get(), LiveStage::Pass::Tick);
    }
}

// Asks anew at each tap, so the counts beside the names are current. A reply that is no array
// leaves m_liveType alone and opens nothing.
void LivingModuleViewController::getProListContent() {
    auto self = sharedAs<LivingModuleViewController>();
    HMHTTPManager::sharedInstance()->getLiveTypeShowHud(
        true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            if (!reply.isArray()) return;
            self->m_liveType = reply;
            self->createProSelectListView();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetLiveType: " + error.description);
        });
}

void LivingModuleViewController::createProSelectListView() {
    // The lines came once the student had left this screen: nothing is laid over the screen he is on.
    if (!LateReply::isOnScreen(*this)) return;
    auto covered = ui::RootScreen::view(*this);
    if (!covered) return;
    // Two quick taps can bring two replies; the switcher laid by the first is taken away here
    // before the second is built.
    removeListView();
    const double width = ui::Screen::width();
    const double height = ui::Screen::height();
    auto dim = std::make_shared<ui::TapView>(ui::Rect(0, 0, width, height));
    dim->setBackgroundColor(ui::Color::lightGray());
    dim->setAlpha(0.3);
    dim->setTag(kDimTag);
    dim->setTapAction(weakStep(*this, &LivingModuleViewController::removeListView));
    // The dim layer goes in before the list, so the list lies above it. It spans the whole screen
    // while the list starts lower, which leaves the strip above the list for the tap that closes
    // the switcher.
    covered->addSubview(dim);
    const double top = ui::scaleHeight(64);
    auto list = std::make_shared<ui::ScrollView>(ui::Rect(0, top, width, height - top));
    list->setTag(kListTag);
    list->setBounces(false);
    // Each line is 60 high, so 12 lines make a content height of 720, and the button at index 3
    // starts at 180.
    list->setContentSize({width, 60.0 * static_cast<double>(m_liveType.size())});
    for (std::size_t i = 0; i < m_liveType.size(); ++i) {
        const core::Value& line = m_liveType[i];
        auto button = std::make_shared<ui::Button>(ui::Rect(0, 60.0 * static_cast<double>(i), width, 60));
        button->setTag(kLineTagBase + static_cast<int>(i));
        button->setBackgroundColor(ui::Color::white());
        button->setBorderWidth(0.5);
        button->setBorderColor(ui::Color::rgb(235, 235, 235));
        button->setTitle(scalarText(line["ProName"]) + " (" + scalarText(line["ProLiveCount"]) + ")");
        button->setFont(ui::Font::system(15));
        button->setTitleColor(ui::Color::rgb(55, 55, 55));
        // There are twelve icons; a thirteenth line goes without one, since reading past the end
        // of the array is undefined.
        if (i < std::size(kLineIcons)) button->setImage(ui::Image::named(kLineIcons[i]));
        // The insets leave the icon width - 10 - (width - 50) = 40 points across and 60 - 20 = 40
        // down, a square near the left edge.
        button->setImageEdgeInsets({10, 10, 10, width - 50});
        button->setTitleEdgeInsets({0, -10, 0, width - 160});
        onTap(*button, this, weakAction(*this, &LivingModuleViewController::selectLiveType));
        list->addSubview(button);
    }
    covered->addSubview(list);
}

// Works by tag, not by kept pointers, and loops until viewWithTag finds nothing more. The two
// views lie outside this screen's own view, so other views under the root must not use their tags.
void LivingModuleViewController::removeListView() {
    auto covered = ui::RootScreen::view(*this);
    if (!covered) return;
    for (int tag : {kDimTag, kListTag})
        while (auto view = covered->viewWithTag(tag))
            view->removeFromSuperview();
}

void LivingModuleViewController::selectLiveType(ui::Control& sender) {
    removeListView();
    const int index = sender.tag() - kLineTagBase;
    if (index < 0 || static_cast<std::size_t>(index) >= m_liveType.size()) return;
    const core::Value& line = m_liveType[index];
    // m_proID changes before the reload, so replies still on their way for the former line fail
    // takeReply's test.
    m_proID = scalarText(line["ProID"]);
    m_bar.title->setText(scalarText(line["ProName"]));
    if (scalarText(line["ProLiveCount"]) == "0") {
        liveroutes::tell("暂无相关直播");
        return;
    }
    reGetContent();
}

void LivingModuleViewController::buttonActionWithSection(std::int64_t, std::int64_t row, int number,
                                                         const std::string& title) {
    const core::Value& live = m_liveArray[static_cast<std::size_t>(row)];
    if (!live.isObject()) return;
    // Number 1 opens the detail whatever the title says; for any other number the title picks the
    // step.
    if (number == 1) {
        openDetail(live);
        return;
    }
    const LiveStage::Variant& stage = LiveStage::kLiveModule;
    // A live shown as booked goes to orderTheClass without the sign-in test that the other three
    // titles pass through.
    if (title == stage.booked.title) {
        m_liveID = scalarText(live["LiveID"]);
        orderTheClass();
        return;
    }
    // Booking, joining and replaying all need a token here, unlike on the home screen, where
    // joining and replaying lead to the detail without one. Any other title does nothing.
    const bool gated =
        title == stage.bookable.title || title == stage.onAir.title || title == stage.ended.title;
    if (!gated) return;
    if (title == stage.bookable.title) m_liveID = scalarText(live["LiveID"]);
    if (!m_userID) {
        liveroutes::presentSignIn(*this);
        return;
    }
    if (title == stage.bookable.title) {
        orderTheClass();
    } else if (title == stage.onAir.title) {
        liveroutes::openPage(*this, scalarText(live["LiveOnUrl"]), m_bar.title->text());
    } else {
        // Just an ended live gets this far, because gated lets three titles through and the other
        // two are handled above. An empty address gives a notice instead of opening a page.
        const std::string replay = scalarText(live["LivePastUrl"]);
        if (replay.empty()) {
            liveroutes::tell("暂无回放视频");
            return;
        }
        liveroutes::openPage(*this, replay, m_bar.title->text());
    }
}

void LivingModuleViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const core::Value& live = m_liveArray[indexPath.row];
    if (live.isObject()) openDetail(live);
}

void LivingModuleViewController::openDetail(const core::Value& live) {
    m_liveID = scalarText(live["LiveID"]);
    auto detail = std::make_shared<LiveDetailViewController>();
    detail->setLiveID(m_liveID);
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

void LivingModuleViewController::orderTheClass() {
    auto self = sharedAs<LivingModuleViewController>();
    const std::string liveID = m_liveID;
    // The id enters the set before the request and leaves it at either ending, so a second tap on
    // the same live meanwhile sends nothing.
    if (!m_booking.insert(liveID).second) return;
    HMHTTPManager::sharedInstance()->orderTheClassShowHud(
        true, m_userID, liveID,
        [self, liveID](const net::RequestOperation&, const core::Value& reply) {
            self->m_booking.erase(liveID);
            const std::string state = scalarText(reply["ResultState"]);
            liveroutes::tellBooking(state);
            // Other states leave the list alone; a reload starts again at page 1, and its reply
            // replaces the pages already appended.
            if (state == "1") self->reGetContent();
        },
        [self, liveID](const net::RequestOperation&, const net::Error& error) {
            self->m_booking.erase(liveID);
            core::log("SetLiveBook: " + error.description);
        });
}
