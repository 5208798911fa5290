/*
 * Presents one category, given by m_CT_ID and m_CT_Name, as a table whose header holds a banner
 * carousel, three tiles and a fold-out subject panel. Loading the view starts the carousel timer
 * and a chain of five requests; the header and then the table are built when the last one answers.
 * Tile taps rebuild the header with the panel open or closed, and a subject tap opens a paper list
 * according to the tile held in m_index. Timers hold the page weakly, whereas requests keep it
 * alive until they are answered.
 */
#include "client/Found/Controllers/TypeViewController.h"

#include "client/App/Basics/AboutHTMLString.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Found/Controllers/BannerViewController.h"
#include "client/Found/Controllers/ClassRecomViewController.h"
#include "client/Found/Controllers/DetailRecomViewController.h"
#include "client/Found/Controllers/FoundDetailViewController.h"
#include "client/Found/View/CustomClassHeadView.h"
#include "client/Found/View/FirstViewCell.h"
#include "client/Found/View/LiveCountdown.h"
#include "client/Found/View/SecondViewCell.h"
#include "client/Found/View/ThirdViewCell.h"
#include "client/QuestionBank/Review/DayExamViewController.h"
#include "client/QuestionBank/Review/MonthExamViewController.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCarouselInterval = 5;
const char* const kTilePictures[] = {"day_home@2x.png", "month_home@2x.png", "week_home@2x"};

// A reply of another shape, such as null or an object, becomes an empty array, so callers can
// loop, count and store it without checking its type.
core::Value rowsOf(const core::Value& reply) {
    return reply.isArray() ? reply : core::Value(core::Value::Array{});
}

} // namespace

// The position of a caption also selects the tile's picture in kTilePictures and its tag, so the
// two lists must keep the same order and length.
TypeViewController::TypeViewController() : m_customArray{"每日一题", "每周一讲", "每月一测"} {}

TypeViewController::~TypeViewController() {
    stopTimers();
}

// A function-local static: the count lives as long as the process and is shared by all instances
// of this page. Opening a page does not reset it; jump() does so when it reaches the number of
// banners.
int& TypeViewController::pageCounter() {
    static int counter = 0;
    return counter;
}

// Gives the panel height in design points, which createHeadView() then scales. Subjects stand
// three to a line, and an empty list still gets 50.
double TypeViewController::panelDesignHeight(std::size_t subjects) {
    if (subjects <= 3) return 50;
    if (subjects <= 6) return 80;
    if (subjects <= 9) return 120;
    if (subjects <= 12) return 160;
    if (subjects <= 16) return 200;
    // Past sixteen the panel keeps growing with its lines of buttons.
    const auto lines = static_cast<double>((subjects + 2) / 3);
    // The line count is rounded up by integer division before the cast: 18 subjects give 20 / 3 =
    // 6 lines and 200 points, 19 give 21 / 3 = 7 lines and 240.
    return 200 + 40 * (lines - 6);
}

// Needs m_CT_Name and m_CT_ID to be set beforehand, since the bar takes its title here and the
// first request its ID.
void TypeViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    m_isOpen = false;
    m_buttonArray = m_liveArray = m_classArray = m_dongTaiArray = core::Value(core::Value::Array{});
    setAutomaticallyAdjustsScrollViewInsets(false);
    // The timer runs before there is a carousel; jump() allows for this by testing m_scrollView
    // and m_control for null.
    startTimer();
    const auto weak = weakSelf(*this);
    m_bar = FoundTopBar::build(*view(), m_CT_Name, [weak] {
        if (auto self = weak.lock()) self->goBack();
    });
    getConnect();
}

// Has to repeat the hiding on every appearance, because viewWillDisappear() gives the tab bar back
// each time, also when another page is pushed over this one.
void TypeViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    if (auto tabs = tabBarController()) {
        tabs->tabBar()->setHidden(true);
        tabs->setHidesBottomBarWhenPushed(true);
    }
}

void TypeViewController::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
}

// Tells a pop from being covered by looking for this page in the navigation stack. Under a pushed
// page it is still in the stack, so its timers keep running and are there when the user comes
// back.
void TypeViewController::viewDidDisappear(bool) {
    // Popped: the timers go with the page.
    auto navigation = navigationController();
    if (!navigation) {
        stopTimers();
        return;
    }
    const auto& stack = navigation->viewControllers();
    if (std::find(stack.begin(), stack.end(), shared_from_this()) == stack.end()) stopTimers();
}

// Invalidates before dropping the pointers, because afterwards the page has no handle left to
// cancel a scheduled timer with. A second call does nothing, so the destructor may follow
// viewDidDisappear().
void TypeViewController::stopTimers() {
    if (m_timer) m_timer->invalidate();
    if (m_liveTimer) m_liveTimer->invalidate();
    m_timer.reset();
    m_liveTimer.reset();
}

void TypeViewController::goBack() {
    auto navigation = navigationController();
    if (navigation) navigation->setNavigationBarHidden(true);
    // Clears the hidden flag that viewWillAppear() set, so that the screen below gets its tab bar
    // back.
    if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(false);
    if (navigation) navigation->popViewController(true);
}

// The load chain: each step starts when the one before has answered; a failure ends it.
void TypeViewController::getConnect() {
    // The callbacks of the chain hold the page strongly, so a page popped while loading stays
    // alive until the pending request answers, and a success still starts the next step.
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassDetailHeadImageHud(
        false, m_CT_ID,
        [self](const net::RequestOperation&, const core::Value& reply) {
            const core::Value rows = rowsOf(reply);
            // Both lists grow together, so index i names the same banner in each, which banner()
            // relies on. Nothing clears them first: running the chain a second time would append
            // the banners again.
            for (const auto& row : rows.items()) {
                self->m_headImageArray.push_back(scalarText(row["BannerImg"]));
                self->m_headUrlArray.push_back(scalarText(row["BannerUrl"]));
            }
            self->getConnectButton();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetProBanner: " + error.description);
        });
}

void TypeViewController::getConnectButton() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassDetailButtonHud(
        false, m_CT_ID,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // These rows feed the subject panel: createHeadView() takes CT_Name for the titles and
            // buttonER() takes CT_ID for the paper list.
            self->m_buttonArray = rowsOf(reply);
            self->getLiveTime();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetPeojectLeve: " + error.description);
        });
}

void TypeViewController::getLiveTime() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassLiveTimeHud(
        false, m_CT_ID,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_liveArray = rowsOf(reply);
            self->getConnectClass();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetProLive: " + error.description);
        });
}

void TypeViewController::getConnectClass() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassDetailImgHud(
        false, m_CT_ID,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_classArray = rowsOf(reply);
            self->getClassZixun();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetProPublicClass: " + error.description);
        });
}

void TypeViewController::getClassZixun() {
    // The value is sent as text and raised by the refresh handlers. Each news reply replaces
    // m_dongTaiArray as a whole instead of adding to it.
    m_page = 10;
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassZixunClassType(
        m_CT_ID, "0", "1", std::to_string(m_page), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_dongTaiArray = rowsOf(reply);
            // The header must come first, because createTabel() installs m_headView as the table's
            // header view. As this is where the chain ends, an earlier failure leaves the page
            // with its top bar alone.
            self->createHeadView();
            self->createTabel();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetNews: " + error.description);
        });
}

// Overwrites m_timer without invalidating the old one, so a caller must stop a running timer
// first, or two would drive the carousel.
void TypeViewController::startTimer() {
    const auto weak = weakSelf(*this);
    m_timer = core::Timer::scheduled(kCarouselInterval, true, [weak](core::Timer&) {
        if (auto self = weak.lock()) self->jump();
    });
}

// Discards the whole header and builds it anew from the loaded arrays, m_isOpen and m_index. It
// runs at the end of the load chain and again on each tile tap.
void TypeViewController::createHeadView() {
    const double width = ui::Screen::width();
    const double carouselHeight = ui::scaleHeight(180);
    if (m_headView) m_headView->removeFromSuperview();
    // This height is provisional; the frame is set again at the end, when it is known whether the
    // panel is open and how tall it is.
    m_headView = std::make_shared<ui::View>(ui::Rect(0, 0, width, ui::scaleHeight(280)));
    m_headView->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    view()->addSubview(m_headView);

    const auto banners = static_cast<int>(m_headImageArray.size());
    m_scrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, width, carouselHeight));
    m_scrollView->setBackgroundColor(ui::Color::lightGray());
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    // The carousel and the table share this page as delegate, so scroll callbacks have to compare
    // addresses where the difference matters.
    m_scrollView->setDelegate(sharedAs<ui::TableViewDelegate>());
    // Without banners the content width is 0, so the placeholder picture added below cannot be
    // scrolled.
    m_scrollView->setContentSize({width * banners, carouselHeight});
    m_headView->addSubview(m_scrollView);
    for (int i = 0; i < banners; ++i) {
        auto picture = std::make_shared<ui::Button>(ui::Rect(i * width, 0, width, carouselHeight));
        // Grey until the picture has arrived, and when it cannot be loaded.
        ui::ImageLoader::setBackgroundImageWithURL(*picture, m_headImageArray[i], "");
        // The tag carries the banner's index, which banner() gets back by subtracting
        // kBannerTagBase.
        picture->setTag(kBannerTagBase + i);
        onTap(*picture, this, weakAction(*this, &TypeViewController::banner));
        m_scrollView->addSubview(picture);
    }
    if (banners == 0) {
        auto placeholder = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, carouselHeight));
        placeholder->setImage(ui::Image::named("640X360_01.png"));
        m_scrollView->addSubview(placeholder);
    }
    // The old control belongs to the discarded header. With fewer than two banners it stays null,
    // which is why the carousel methods test it before use.
    m_control.reset();
    if (banners >= 2) {
        m_control = std::make_shared<ui::PageControl>(
            ui::Rect(ui::scaleWidth(60), carouselHeight - 20, ui::scaleWidth(200), 20));
        m_control->setPageIndicatorTintColor(ui::Color::white());
        m_control->setCurrentPageIndicatorTintColor(ui::Color::systemBlue());
        m_control->setNumberOfPages(banners);
        m_control->addTarget(this, weakAction(*this, &TypeViewController::pageControlMove),
                             ui::ControlEvent::ValueChanged);
        m_headView->addSubview(m_control);
    }

    for (int i = 0; i < 3; ++i) {
        // The offsets of 1 and -2 leave a gap of 2 points between tiles: at a width of 330 they
        // start at 1, 111 and 221 and are 108 wide.
        auto tile = CustomClassHeadView::make({i * width / 3 + 1, carouselHeight, width / 3 - 2, width / 3});
        tile->setBackgroundColor(ui::Color::white());
        tile->label()->setText(m_customArray[static_cast<std::size_t>(i)]);
        // The weekly tile shows the month picture and the monthly tile the week picture.
        tile->button()->setBackgroundImage(ui::Image::named(kTilePictures[i]));
        // A tap stores this tag in m_index, which is later compared with kDailyTile, kWeeklyTile
        // and kMonthlyTile, so the constants must match the tile order.
        tile->button()->setTag(kTileTagBase + i);
        onTap(*tile->button(), this, weakAction(*this, &TypeViewController::button));
        m_headView->addSubview(tile);
    }
    // The bottom edge of the tiles, which are as high as a third of the screen width; an open
    // panel starts here.
    m_headHight = carouselHeight + width / 3;
    double height = m_headHight;

    m_panel.reset();
    if (m_isOpen) {
        const double first = ui::scaleHeight(50);
        m_panel = std::make_shared<ui::View>(ui::Rect(0, m_headHight, width, first));
        m_panel->setBackgroundColor(ui::Color::rgb(235, 235, 235));
        m_headView->addSubview(m_panel);
        const std::size_t count = m_buttonArray.size();
        for (std::size_t j = 0; j < count; ++j) {
            const double line = static_cast<double>(j / 3);
            auto subject = std::make_shared<ui::Button>(ui::Rect(static_cast<double>(j % 3) * width / 3 + 10,
                                                                 first / 4 + line * (first / 2 + 10),
                                                                 width / 4, first / 2));
            subject->setTitle(scalarText(m_buttonArray[j]["CT_Name"]));
            subject->setFont(ui::Font::system(13));
            subject->setTitleColor(ui::Color::rgb(153, 153, 153));
            subject->setTag(kSubjectTagBase + static_cast<int>(j));
            onTap(*subject, this, weakAction(*this, &TypeViewController::buttonER));
            m_panel->addSubview(subject);
        }
        const double panelHeight = ui::scaleHeight(panelDesignHeight(count));
        m_panel->setFrame({0, m_headHight, width, panelHeight});
        if (m_index >= kDailyTile && m_index <= kMonthlyTile) {
            // Places the triangle under the tapped tile. The weekly one is centred exactly: at a
            // width of 568 it starts at 284 - 15 = 269 and is 30 wide, so its middle is 284.
            const double x = m_index == kDailyTile    ? width / 7
                             : m_index == kWeeklyTile ? width / 2 - 15 * width / 568
                                                      : 4 * width / 5 + 3;
            auto pointer = std::make_shared<ui::ImageView>(
                ui::Rect(x, -ui::scaleHeight(10), 30 * width / 568, ui::scaleHeight(10)));
            pointer->setImage(ui::Image::named("triangle@2x.png"));
            m_panel->addSubview(pointer);
        }
        height += panelHeight;
    }
    m_headView->setFrame({0, 0, width, height});
    // The table still holds the previous header view, so it has to be given the new one. On the
    // first build there is no table yet, and createTabel() does this instead.
    if (m_tableView) m_tableView->setTableHeaderView(m_headView);
}

void TypeViewController::createTabel() {
    const double top = ui::scaleHeight(64);
    m_tableView = std::make_shared<ui::TableView>(
        ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top), ui::TableViewStyle::Plain);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    m_tableView->setTableHeaderView(m_headView);
    // The identifiers must be registered before the table asks for rows, since
    // cellForRowAtIndexPath() only dequeues and never constructs a cell itself.
    m_tableView->registerCellClass<FirstViewCell>(FirstViewCell::kReuseIdentifier);
    m_tableView->registerCellClass<SecondViewCell>(SecondViewCell::kReuseIdentifier);
    m_tableView->registerCellClass<ThirdViewCell>(ThirdViewCell::kReuseIdentifier);
    // Needs m_tableView to exist, as both refresh controls are attached to it.
    setupRefresh();
    view()->addSubview(m_tableView);
}

void TypeViewController::setupRefresh() {
    m_header = ui::RefreshControl::addHeader(*m_tableView, this,
                                             weakStep(*this, &TypeViewController::headerRereshing1));
    m_header->setPullText("下拉可以刷新了!");
    m_header->setReleaseText("松开马上刷新了!");
    m_header->setRefreshingText("正在帮你刷新中,不客气!");
    m_footer = ui::RefreshControl::addFooter(*m_tableView, this,
                                             weakStep(*this, &TypeViewController::footerRereshing1));
    m_footer->setPullText("上拉可以加载更多数据了!");
    m_footer->setReleaseText("松开马上加载更多数据了!");
    m_footer->setRefreshingText("正在帮你加载中,不客气!");
}

// Moves on one page per tick and wraps at the end: with 3 banners the counter goes 0, 1, 2 and
// then back to 0. With no banners each tick takes the wrapping branch.
void TypeViewController::jump() {
    const auto banners = static_cast<int>(m_headImageArray.size());
    int& counter = pageCounter();
    ++counter;
    if (counter < banners) {
        if (m_control) m_control->setCurrentPage(m_control->currentPage() + 1);
    } else {
        counter = 0;
        // Going back to the start without animation leaves the animated call below nothing to
        // travel, so the wrap does not run backwards through all the pictures.
        if (m_scrollView) m_scrollView->setContentOffset({0, 0}, false);
        if (m_control) m_control->setCurrentPage(0);
    }
    if (m_scrollView) m_scrollView->setContentOffset({counter * ui::Screen::width(), 0}, true);
}

void TypeViewController::pageControlMove() {
    if (m_control && m_scrollView)
        m_scrollView->setContentOffset({m_control->currentPage() * ui::Screen::width(), 0}, false);
}

void TypeViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    // A drag of the carousel or of the list stops the carousel until it ends.
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
}

void TypeViewController::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    // Invalidating first keeps a single timer even if two drags end in a row. The new timer starts
    // a full interval, so the carousel does not move right after the user lets go.
    if (m_timer) m_timer->invalidate();
    startTimer();
}

void TypeViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    // Momentum of the table ends up here too and must not change the page dots.
    if (&scrollView != m_scrollView.get() || !m_control) return;
    // Paging brings the carousel to rest on a multiple of the screen width, so an offset of 640 at
    // a width of 320 gives page 2.
    m_control->setCurrentPage(
        static_cast<int>(std::floor(scrollView.contentOffset().x / ui::Screen::width())));
}

void TypeViewController::banner(ui::Control& sender) {
    // A tag below the base turns into a huge unsigned number, so the single comparison that
    // follows rejects positions on either side of the list.
    const auto position = static_cast<std::size_t>(sender.tag() - kBannerTagBase);
    if (position >= m_headUrlArray.size()) return;
    auto page = std::make_shared<BannerViewController>();
    page->setStrURL(m_headUrlArray[position]);
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

// One flag serves all three tiles: a tap on the daily tile opens the panel, and a tap on the
// monthly one after that closes it. Both fields must be set before createHeadView(), which reads
// them.
void TypeViewController::button(ui::Control& sender) {
    m_index = sender.tag();
    m_isOpen = !m_isOpen;
    createHeadView();
    if (m_tableView) {
        m_tableView->reloadData();
        m_tableView->setTableHeaderView(m_headView);
    }
}

// The checks run in order: the weekly tile gets its notice whether or not the user is logged in,
// then a logged-out user is stopped, and only then is the subject looked up.
void TypeViewController::buttonER(ui::Control& sender) {
    const auto j = static_cast<std::size_t>(sender.tag() - kSubjectTagBase);
    if (m_index == kWeeklyTile) {
        ui::AlertView::make("温馨提示", "暂时没有更新每周一讲", nullptr, "确定")->show();
        return;
    }
    if (SignInKeys::login() == core::Value(SignInKeys::kLoginNo)) {
        ui::AlertView::make("温馨提示", "您还没有登陆，登陆后才可以查看", nullptr, "确定")->show();
        return;
    }
    if (j >= m_buttonArray.size()) return;
    const core::Value pro(scalarText(m_buttonArray[j]["CT_ID"]));
    const std::string userID = scalarText(SignInKeys::accessToken());
    std::shared_ptr<PaperListScreen> list;
    if (m_index == kDailyTile) {
        // Held by its concrete type first, because setIsHave() is called for the daily list only;
        // the rest is set through the shared base pointer.
        auto daily = std::make_shared<DayExamViewController>();
        daily->setIsHave(true);
        list = daily;
    } else {
        list = std::make_shared<MonthExamViewController>();
    }
    list->setPro(pro);
    list->setUserID(userID);
    if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

int TypeViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return 1;
    // Halving drops an odd class: 5 classes give 2 rows and the fifth is not shown. In return,
    // cellForRowAtIndexPath() can read both classes of a row without a bounds check.
    if (section == 1) return static_cast<int>(m_classArray.size() / 2);
    return static_cast<int>(m_dongTaiArray.size());
}

double TypeViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return 100;
    if (indexPath.section == 1) return ui::Screen::width() <= 320 ? 140 : 150;
    return 110;
}

double TypeViewController::heightForHeaderInSection(ui::TableView&, int section) {
    return section == 2 ? 20 : 3;
}

std::shared_ptr<ui::View> TypeViewController::viewForHeaderInSection(ui::TableView&, int section) {
    // The other sections have just the 3-point gap from heightForHeaderInSection(), with no view
    // in it.
    if (section != 2) return nullptr;
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::width(), ui::scaleHeight(20)));
    header->setBackgroundColor(ui::Color::white());
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 0, 96, 20));
    label->setText("圈内动态");
    label->setFont(ui::Font::system(14));
    label->setTextColor(ui::Color::rgb(153, 153, 153));
    header->addSubview(label);
    return header;
}

void TypeViewController::configureLiveRow(FirstViewCell& cell) {
    // One countdown timer per page, restarted with every configuration of the row; it also ticks
    // while the list is scrolled.
    if (m_liveTimer) m_liveTimer->invalidate();
    const auto weak = weakSelf(*this);
    m_liveTimer = core::Timer::make(1, true, [weak](core::Timer&) {
        if (auto self = weak.lock()) self->getDisLiveTime();
    });
    core::RunLoop::main().addTimer(m_liveTimer, core::RunLoopMode::Default);
    core::RunLoop::main().addTimer(m_liveTimer, core::RunLoopMode::Tracking);

    // The last live entry is the one shown. It is kept in a member because getDisLiveTime() reads
    // its time again on every tick.
    m_liveDic = m_liveArray.empty() ? core::Value() : m_liveArray[m_liveArray.size() - 1];
    const std::pair<const std::shared_ptr<ui::Label>&, const char*> units[] = {
        {cell.dayLab(), "天"}, {cell.hourLab(), "时"}, {cell.minLab(), "分"}, {cell.secLab(), "秒"}};
    for (const auto& [label, unit] : units) {
        label->setText(unit);
        label->setFont(ui::Font::system(12));
        label->setTextAlignment(ui::TextAlignment::Center);
    }
    ui::ImageLoader::setImageWithURL(*cell.headImage(), scalarText(m_liveDic["LiveImg"]), "teacheaPhoto@2x");
    cell.content()->setNumberOfLines(0);
    // Each branch sets text and font together, so a reused cell cannot keep the font of the other
    // case.
    if (m_liveDic.isObject()) {
        cell.content()->setText(AboutHTMLString::replaceStringWithStr(scalarText(m_liveDic["LiveName"])));
        cell.content()->setFont(ui::Font::system(13));
    } else {
        cell.content()->setText("最近没有推荐直播课程");
        cell.content()->setFont(ui::Font::system(16));
    }
    // The same calculation as in getDisLiveTime(), done here so that the row shows its numbers at
    // once instead of waiting for the first tick.
    const auto countdown =
        LiveCountdown::untilTime(scalarText(m_liveDic["LiveDateTime"]), core::RunLoop::main().now());
    // The pairs refer to the strings inside countdown and copy nothing, so countdown has to stay
    // in scope until the loop is done.
    const std::pair<const std::shared_ptr<ui::Label>&, const std::string&> numbers[] = {
        {cell.day(), countdown.day},
        {cell.hour(), countdown.hour},
        {cell.min(), countdown.min},
        {cell.sec(), countdown.sec}};
    for (const auto& [label, text] : numbers) {
        label->setText(text);
        label->setTextColor(ui::Color::rgb(35, 192, 253));
        label->setTextAlignment(ui::TextAlignment::Center);
    }
}

// Works out the remaining time from the current clock on each tick instead of counting down, so
// skipped ticks cause no drift. Without a table, or when it has no cell to give for the live row,
// the tick does nothing.
void TypeViewController::getDisLiveTime() {
    if (!m_tableView) return;
    auto cell = std::dynamic_pointer_cast<FirstViewCell>(m_tableView->cellForRowAtIndexPath({0, 0}));
    if (!cell) return;
    const auto countdown =
        LiveCountdown::untilTime(scalarText(m_liveDic["LiveDateTime"]), core::RunLoop::main().now());
    cell->day()->setText(countdown.day);
    cell->hour()->setText(countdown.hour);
    cell->min()->setText(countdown.min);
    cell->sec()->setText(countdown.sec);
}

std::shared_ptr<ui::TableViewCell> TypeViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    const double width = ui::Screen::width();
    if (indexPath.section == 0) {
        auto cell = std::dynamic_pointer_cast<FirstViewCell>(
            table.dequeueReusableCellWithIdentifier(FirstViewCell::kReuseIdentifier, indexPath));
        if (!cell) return nullptr;
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
        configureLiveRow(*cell);
        return cell;
    }
    if (indexPath.section == 1) {
        auto cell = std::dynamic_pointer_cast<SecondViewCell>(
            table.dequeueReusableCellWithIdentifier(SecondViewCell::kReuseIdentifier, indexPath));
        if (!cell) return nullptr;
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
        // Row r shows, and opens, the classes 2r and 2r + 1.
        const auto first = static_cast<std::size_t>(indexPath.row) * 2;
        double heights[2] = {0, 0};
        for (std::size_t k = 0; k < 2; ++k) {
            const core::Value& item = m_classArray[first + k];
            const auto& picture = k == 0 ? cell->leftButton() : cell->reightButton();
            const auto& label = k == 0 ? cell->leftLabel() : cell->reightLabel();
            // A reused row shows no picture of the class it showed before while this one loads.
            ui::ImageLoader::setBackgroundImageWithURL(*picture, scalarText(item["ClassImg"]), "");
            // The tag is the index into m_classArray, which the tap handlers pass on to
            // openClass().
            picture->setTag(static_cast<int>(first + k));
            // A reused cell still carries the target from its earlier use; without the removal,
            // one tap could open the class page more than once.
            picture->removeTarget(this);
            onTap(*picture, this,
                  weakAction(*this, k == 0 ? &TypeViewController::leftImgButtonAction
                                           : &TypeViewController::rightImgButtonAction));
            const std::string name = AboutHTMLString::replaceStringWithStr(scalarText(item["ClassName"]));
            label->setText(name);
            label->setFont(ui::Font::system(12));
            label->setNumberOfLines(0);
            // Measured at 13 points while the label draws at 12, which leaves a little room. Both
            // heights are collected first because setLabelHeights() takes them together.
            heights[k] = ui::textSize(name, ui::Font::system(13), width / 3).height;
        }
        cell->setLabelHeights(heights[0], heights[1]);
        cell->moreButton()->removeTarget(this);
        onTap(*cell->moreButton(), this, weakAction(*this, &TypeViewController::moreButtonAction));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ThirdViewCell>(
        table.dequeueReusableCellWithIdentifier(ThirdViewCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    const core::Value& item = m_dongTaiArray[indexPath.row];
    ui::ImageLoader::setImageWithURL(*cell->userImg(), scalarText(item["InfoContentImgUrl"]), "512.png");
    cell->titleH()->setText(core::replacingOccurrences(
        core::replacingOccurrences(scalarText(item["InfoContentTitle"]), "&nbsp;", " "), "&amp", ""));
    cell->titleH()->setFont(ui::Font::boldSystem(15));
    // A reused row must not keep another item's age.
    cell->rightLabel()->setText(
        LiveCountdown::ageOfTime(scalarText(item["InfoContentTime"]), core::RunLoop::main().now())
            .value_or(""));
    cell->rightLabel()->setFont(ui::Font::system(10));
    cell->contentLabel()->setText(
        core::replacingOccurrences(scalarText(item["InfoContentSummary"]), "&nbsp;", " "));
    cell->contentLabel()->setNumberOfLines(3);
    cell->contentLabel()->setFont(ui::Font::system(13));
    return cell;
}

// Does not check the index: it comes from tags set in cellForRowAtIndexPath(), and m_classArray is
// not replaced once the table exists.
void TypeViewController::openClass(std::size_t index) {
    const core::Value& item = m_classArray[index];
    auto detail = std::make_shared<DetailRecomViewController>();
    detail->setClassID(scalarText(item["ClassID"]));
    detail->setClassTypeID(scalarText(item["ClassTypeID"]));
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

// Left and right handlers do the same, since the tag already tells which class of the row was
// tapped.
void TypeViewController::leftImgButtonAction(ui::Control& sender) {
    openClass(static_cast<std::size_t>(sender.tag()));
}

void TypeViewController::rightImgButtonAction(ui::Control& sender) {
    openClass(static_cast<std::size_t>(sender.tag()));
}

void TypeViewController::moreButtonAction(ui::Control&) {
    auto list = std::make_shared<ClassRecomViewController>();
    list->setTitleH(m_CT_Name);
    list->setCTIT(m_CT_ID);
    list->setRefresh(true);
    // Called after the title, ID and refresh flag are in place and before the list is pushed.
    list->connectClass();
    if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

void TypeViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Only news rows open a page by selection; the class rows use their own buttons, and the live
    // row opens nothing.
    if (indexPath.section != 2) return;
    const core::Value& item = m_dongTaiArray[indexPath.row];
    if (!item.isObject()) return;
    auto article = std::make_shared<FoundDetailViewController>();
    // The article receives the texts as the reply gave them, without the replacements made for the
    // cell.
    article->setInfoContentTitle(scalarText(item["InfoContentTitle"]));
    article->setInfoContentTime(scalarText(item["InfoContentTime"]));
    article->setInfoContentSummary(scalarText(item["InfoContentSummary"]));
    article->setInfoContentPKID(scalarText(item["InfoContentPKID"]));
    article->setInfoContentImgUrl(scalarText(item["InfoContentImgUrl"]));
    if (auto navigation = navigationController()) navigation->pushViewController(article, true);
}

// Sends the current m_page and swaps in the new rows on success. A failure is only logged, so the
// rows already shown stay.
void TypeViewController::requestNews(bool pullDown) {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassZixunClassType(
        m_CT_ID, "0", "1", std::to_string(m_page), true,
        [self, pullDown](const net::RequestOperation&, const core::Value& reply) {
            self->m_dongTaiArray = rowsOf(reply);
            if (self->m_tableView) self->m_tableView->reloadData();
            // A pull down raises the value after its reply has come, so it counts for the next
            // request: the first one sends 10 and leaves 11.
            if (pullDown) ++self->m_page;
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetNews: " + error.description);
        });
}

// Both pulls end their refreshing state as soon as the request is sent.
void TypeViewController::headerRereshing1() {
    requestNews(true);
    if (m_header) m_header->endRefreshing();
}

void TypeViewController::footerRereshing1() {
    // Raised before the call because requestNews() reads m_page when it sends: a first pull up
    // from 10 asks with 20. If the request fails, the higher value stays.
    m_page += 10;
    requestNews(false);
    if (m_footer) m_footer->endRefreshing();
}
