/*
 * Tests the live home screen from its first load to its release, and booking as it behaves on
 * three screens that offer it. The index reply builds the table, header and timer; the timer then
 * rewrites the countdowns from the clock with no further request. The request log is cleared
 * before a step when the requests of that step alone are to be counted. A reload may put another
 * cell in a row, so the row is looked up again after one.
 */
#include "client/Living/Controllers/LiveDetailViewController.h"
#include "client/Living/Controllers/LivingMainViewController.h"
#include "client/Living/Controllers/LivingModuleViewController.h"
#include "client/Living/Model/LiveStage.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertCenter.h"
#include "tests/client/Living/LivingFixture.h"

#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr const char* kIndex = "LiveService.asmx/GetLiveIndex";
constexpr const char* kBook = "LiveService.asmx/SetLiveBook";

class LiveHomeTest : public LivingTest {
protected:
    std::shared_ptr<LivingMainViewController> open() {
        auto home = std::make_shared<LivingMainViewController>();
        show(std::make_shared<ui::ViewController>());
        return push(home);
    }
    // Null when the row has no cell or its cell is of another type, so tests assert the result
    // before they first use it.
    static std::shared_ptr<LiveMainLatestTableViewCell> latest(LivingMainViewController& home, int row) {
        return std::dynamic_pointer_cast<LiveMainLatestTableViewCell>(
            home.liveTable()->cellForRowAtIndexPath({0, row}));
    }
    // The screens that book a live, in this order: the detail of 8031, the live home, a line's list.
    // Each opens its screen and gives its 预约 tap.
    std::vector<std::pair<const char*, std::function<std::function<void()>()>>> bookingScreens() {
        // The outer function opens the screen; the inner one it returns can then be called as
        // often as a test wants to tap. The inner one holds its screen by shared pointer, so the
        // screen stays alive between taps.
        return {
            {"detail",
             [this] {
                 auto detail = std::make_shared<LiveDetailViewController>();
                 detail->setLiveID("8031");
                 show(std::make_shared<ui::ViewController>());
                 push(detail);
                 return std::function<void()>([detail] { ui::query::tap(detail->playbackButton()); });
             }},
            {"home",
             [this] {
                 auto home = open();
                 // The row is looked up at each tap, because a successful booking reloads the home
                 // and the cell may be another one by then.
                 return std::function<void()>([home] { ui::query::tap(latest(*home, 0)->livingBtn()); });
             }},
            {"list",
             [this] {
                 auto lives = std::make_shared<LivingModuleViewController>();
                 lives->setProID("40");
                 lives->setProName("CFA");
                 show(std::make_shared<ui::ViewController>());
                 push(lives);
                 return std::function<void()>([lives] {
                     lives->buttonActionWithSection(0, 1, 0, LiveStage::kLiveModule.bookable.title);
                 });
             }},
        };
    }
};

TEST_F(LiveHomeTest, OpeningAsksTwiceAndBuildsHeaderGridAndRows) {
    auto home = open();
    EXPECT_EQ(requestCount(kIndex), 2);
    ASSERT_TRUE(home->liveTable());
    EXPECT_EQ(home->liveTable()->tableHeaderView(), home->header());
    EXPECT_TRUE(shows("全部直播"));
    EXPECT_TRUE(shows("最新直播"));
    // In tracking mode the timer fires while a finger scrolls the table, so the countdown doesn't
    // freeze then.
    EXPECT_TRUE(home->livingTimer()->inMode(core::RunLoopMode::Tracking));
    ASSERT_TRUE(latest(*home, 0));
    // The "&amp;" of the title becomes "&" here, unlike on the detail screen, where it becomes a
    // blank.
    EXPECT_EQ(latest(*home, 0)->liveTitle()->text(), "CFA一级固定收益&衍生品速览") << "its entities read";

    // Twelve lines: two rows show, the third waits for the expand button, the up arrow hides it again.
    ASSERT_EQ(home->liveProArray().size(), 12u);
    // The tags run from 6090 by index, four lines to a row: 0 to 7 fill the two rows that show, 8
    // to 11 the third.
    EXPECT_FALSE(m_window->viewWithTag(6090 + 7)->isHidden());
    EXPECT_TRUE(m_window->viewWithTag(6090 + 8)->isHidden());
    ASSERT_TRUE(tapText("显示全部直播"));
    EXPECT_FALSE(m_window->viewWithTag(6090 + 11)->isHidden());
    EXPECT_TRUE(home->moreBtn()->isHidden());
    ASSERT_TRUE(ui::query::tap(home->hiddenImg()));
    EXPECT_TRUE(m_window->viewWithTag(6090 + 11)->isHidden());
    EXPECT_FALSE(home->moreBtn()->isHidden());

    // A line without lives answers; another opens its lives.
    ASSERT_TRUE(tapTag(6091));
    EXPECT_EQ(alertText(), "温馨提示/暂无相关直播");
    dismissAlert();
    ASSERT_TRUE(tapTag(6090));
    auto lives = topAs<LivingModuleViewController>();
    ASSERT_TRUE(lives);
    EXPECT_EQ(lives->proID(), "40");
    EXPECT_EQ(lives->proName(), "CFA");

    // Coming back asks once more; the header stays the first reply's.
    const auto header = home->header();
    clearRequestLog();
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(requestCount(kIndex), 1);
    EXPECT_EQ(home->header(), header);
}

TEST_F(LiveHomeTest, BookingNeedsASignedInStudentAndReloads) {
    signOutFully();
    auto home = open();
    auto row = latest(*home, 0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->livingBtn()->currentTitle(), "立即预约");
    ASSERT_TRUE(ui::query::tap(row->livingBtn()));
    settle();
    EXPECT_TRUE(presented());
    EXPECT_EQ(requestCount(kBook), 0);
    // Signed in there, the home reads the student again as it reappears.
    signIn("10003");
    presented()->dismissViewController(false);
    settle();
    clearRequestLog();
    row = latest(*home, 0);
    ASSERT_TRUE(ui::query::tap(row->livingBtn()));
    settle();
    EXPECT_EQ(alertText(), "温馨提示/预约成功");
    EXPECT_EQ(requestCount(kIndex), 1);
    dismissAlert();
    row = latest(*home, 0);
    EXPECT_EQ(row->livingBtn()->currentTitle(), "已预约");
    EXPECT_EQ(row->livingBtn()->currentBackgroundImage()->name(), "living_greenbutton_100x25.png");
    ASSERT_TRUE(ui::query::tap(row->livingBtn()));
    settle();
    EXPECT_EQ(alertText(), "温馨提示/已预约");
    // Unlike the detail, the home asks the server even about a live already booked, so the second
    // tap counts as well.
    EXPECT_EQ(requestCount(kBook), 2);
}

TEST_F(LiveHomeTest, TheTickCountsDownAndTurnsTheLiveOnAirWithoutARequest) {
    auto home = open();
    auto row = latest(*home, 0);
    ASSERT_TRUE(row);
    // The live begins 60 seconds from now on the test's clock: one second on leaves 59, and after
    // 59 more it is on air.
    EXPECT_EQ(row->liveLatesTime()->text(), "1 分 0 秒");
    advance(1);
    EXPECT_EQ(row->liveLatesTime()->text(), "59 秒");
    clearRequestLog();
    advance(59);
    EXPECT_EQ(row->livingBtn()->currentTitle(), "参加直播");
    EXPECT_EQ(row->liveLatesTime()->text(), "直播中");
    EXPECT_EQ(requestCount(kIndex), 0);
    // On air, its button opens the detail.
    ASSERT_TRUE(ui::query::tap(row->livingBtn()));
    settle();
    auto detail = topAs<LiveDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->liveID(), "8031");
}

TEST_F(LiveHomeTest, CoveredTheTimerPausesAndJumpsBackPoppedItGoes) {
    auto home = open();
    auto timer = home->livingTimer();
    push(std::make_shared<ui::ViewController>());
    // Paused by moving the next fire to the distant future, which keeps the timer valid and able
    // to resume; invalidating it would be final.
    EXPECT_EQ(timer->fireDate(), core::Timer::kDistantFuture);
    advance(5);
    m_nav->popViewController(false);
    settle();
    auto row = latest(*home, 0);
    ASSERT_TRUE(row);
    // The minute less the 5 seconds passed while covered. The time left comes from the clock;
    // counting ticks would still show a full minute.
    EXPECT_EQ(row->liveLatesTime()->text(), "55 秒");
    std::weak_ptr<LivingMainViewController> weak = home;
    // The test's own references go before the pop, so the weak pointer can expire; it would not if
    // the timer held on to the screen. The timer is kept by the test, to ask afterwards whether it
    // was invalidated.
    home.reset();
    row.reset();
    m_nav->popViewController(false);
    settle();
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(weak.expired());
}

TEST_F(LiveHomeTest, AReplyArrivingAfterThePopStartsNoTimer) {
    injectFault(kIndex, server::Fault::delay(5, true));
    auto home = std::make_shared<LivingMainViewController>();
    show(std::make_shared<ui::ViewController>());
    m_nav->pushViewController(home, false);
    m_nav->popViewController(false);
    server().clearFault(kIndex);
    server().releaseDelayed();
    settle();
    // The late reply still builds the table, as the test's pointer keeps the screen alive. A timer
    // started now would have no disappearance left to stop it.
    ASSERT_TRUE(home->liveTable());
    EXPECT_FALSE(home->livingTimer());
}

TEST_F(LiveHomeTest, AFailedFirstReplyIsMadeGoodByTheNext) {
    // With both opening requests failing, nothing is built; the reply after the next appearance
    // has to make the table, header and timer itself.
    injectFault(kIndex, server::Fault::of(server::Fault::Kind::Http500, true));
    auto home = open();
    EXPECT_FALSE(home->liveTable());
    server().clearFault(kIndex);
    push(std::make_shared<ui::ViewController>());
    m_nav->popViewController(false);
    settle();
    ASSERT_TRUE(home->liveTable());
    EXPECT_TRUE(home->header());
    EXPECT_TRUE(home->livingTimer());
}

TEST_F(LiveHomeTest, PastLivesShowTheirDatePartAndTheFourthRowIsTaller) {
    // What stands before the blank is kept and its slashes become dashes, with no zeros added:
    // "2015/7/5 19:00:00" gives "2015-7-5". A date without a time is treated the same way, and an
    // empty text stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"2015/07/15 19:00:00", "2015-07-15"},
        {"2015/7/15 9:00:00", "2015-7-15"},
        {"2015/7/5 19:00:00", "2015-7-5"},
        {"2015/07/15", "2015-07-15"},
        {"", ""},
    };
    for (const auto& [begin, date] : cases)
        EXPECT_EQ(LivingMainViewController::reviewDate(begin), date) << begin;

    auto home = open();
    ASSERT_GE(home->liveReViewArray().size(), 5u);
    EXPECT_EQ(home->liveTable()->rectForRowAtIndexPath({1, 3}).height(), 120);
    EXPECT_EQ(home->liveTable()->rectForRowAtIndexPath({1, 4}).height(), 100);
}

// A booking tapped three times while the server holds it, on each screen that books: one request and
// one alert; once answered, the button books again.
TEST_F(LiveHomeTest, ABookingTappedWhileItIsOnItsWaySendsOneRequest) {
    signIn("10003");
    for (const auto& [name, openScreen] : bookingScreens()) {
        const auto book = openScreen();
        settle();
        clearRequestLog();
        ui::AlertCenter::shared().reset();
        injectFault(kBook, server::Fault::of(server::Fault::Kind::Delay, true));
        for (int tap = 0; tap < 3; ++tap) {
            book();
            // The first round waits, for up to 5 seconds, until the booking has reached the
            // server; the later taps then fall while it is held there.
            core::RunLoop::main().runUntil([&] { return requestCount(kBook) > 0; }, 5);
        }
        // The fault is cleared before the held reply is released, so the booking at the end of the
        // round is answered normally.
        server().clearFaults();
        server().releaseDelayed();
        settle();
        EXPECT_EQ(requestCount(kBook), 1) << name;
        EXPECT_EQ(ui::AlertCenter::shared().history().size(), 1u) << name;
        dismissAlert();
        // Answered, the home and the list book again (the detail, booked, tells so without asking).
        book();
        settle();
        EXPECT_EQ(requestCount(kBook), name == std::string("detail") ? 1 : 2) << name;
        EXPECT_EQ(ui::AlertCenter::shared().history().size(), 2u) << name;
        dismissAlert();
    }
}

// A booking the server fails (an error, an empty answer, a connection dropped) is on its way no more:
// the next tap on each screen asks again.
TEST_F(LiveHomeTest, ABookingThatFailedBooksAgainAtTheNextTap) {
    signIn("10003");
    for (const auto kind : {server::Fault::Kind::Http500, server::Fault::Kind::EmptyBody,
                            server::Fault::Kind::DropConnection}) {
        for (const auto& [name, openScreen] : bookingScreens()) {
            const auto book = openScreen();
            settle();
            clearRequestLog();
            ui::AlertCenter::shared().reset();
            // Kept up for both taps: the second fails too, which leaves the live unbooked for the
            // next round.
            injectFault(kBook, server::Fault::of(kind, true));
            book();
            settle();
            ASSERT_EQ(requestCount(kBook), 1) << name << " " << static_cast<int>(kind);
            book();
            settle();
            EXPECT_EQ(requestCount(kBook), 2) << name << " " << static_cast<int>(kind);
            server().clearFaults();
            ui::AlertCenter::shared().reset();
        }
    }
}

} // namespace
