/*
 * Tests the paged list of one line's lives: opening it, pulling down to start over, pulling up for
 * the next page and switching to another line. The page values sent to the server and the ids left
 * in the list are the main evidence. Several tests hold or fail a reply and then act, to show that
 * an answer belonging to an earlier list, line or screen changes nothing. The rest follows a row's
 * buttons to the screens they open and checks how a live's times are written.
 */
#include "client/Found/Controllers/WebViewController.h"
#include "client/Living/Controllers/LiveDetailViewController.h"
#include "client/Living/Controllers/LivingModuleViewController.h"
#include "client/Living/View/LivingModuleTableViewCell.h"
#include "platform/core/Log.h"
#include "tests/client/Living/LivingFixture.h"

namespace {

constexpr const char* kPage = "LiveService.asmx/GetLiveListByPage";

class LiveModuleTest : public LivingTest {
protected:
    std::shared_ptr<LivingModuleViewController> open(const std::string& proID = "40",
                                                     const std::string& name = "CFA") {
        auto lives = std::make_shared<LivingModuleViewController>();
        lives->setProID(proID);
        lives->setProName(name);
        show(std::make_shared<ui::ViewController>());
        return push(lives);
    }
    // The Page value of every list request so far.
    std::vector<std::string> pagesAsked() const {
        std::vector<std::string> pages;
        // A request with other than three parameters is entered as "?", so a changed request fails
        // the comparison instead of reading past the end.
        for (const auto& request : requestsTo(kPage))
            pages.push_back(request.paramValues.size() == 3 ? request.paramValues[2] : "?");
        return pages;
    }
    static std::vector<std::string> ids(const LivingModuleViewController& lives) {
        std::vector<std::string> found;
        for (const auto& live : lives.liveArray().items())
            found.push_back(live["LiveID"].text());
        return found;
    }
};

TEST_F(LiveModuleTest, TheFourLoadsAndTheirPages) {
    auto lives = open();
    // Opening sends page 1 twice, yet the list below holds its three lives once: a reply for page
    // 1 replaces the list and doesn't add to it.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(lives->maxPage(), 3);
    ASSERT_TRUE(lives->liveTable());
    EXPECT_EQ(ids(*lives), (std::vector<std::string>{"8032", "8031", "8035"}));

    lives->footer()->beginRefreshing();
    // The footer stops refreshing within the call, before the reply is in, which is why this check
    // stands ahead of settle().
    EXPECT_FALSE(lives->footer()->isRefreshing());
    settle();
    lives->footer()->beginRefreshing();
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1", "2", "3"}));
    EXPECT_EQ(lives->liveArray().size(), 8u);

    clearRequestLog();
    lives->footer()->beginRefreshing();
    settle();
    EXPECT_EQ(alertText(), "温馨提示/已经是全部直播");
    EXPECT_EQ(requestCount(kPage), 0);
    // The counter has moved past the last page, to 4 where the last is 3, without a request;
    // starting over from the top brings it back to 1.
    EXPECT_EQ(lives->page(), 4);
    dismissAlert();

    lives->header()->beginRefreshing();
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(lives->liveArray().size(), 3u);
    EXPECT_EQ(lives->page(), 1);
}

// A tick re-reads only the rows on screen: three of the eight after two pulls.
TEST_F(LiveModuleTest, TheTickTouchesTheVisibleRowsOnly) {
    auto lives = open();
    for (int pull = 0; pull < 2; ++pull) {
        lives->footer()->beginRefreshing();
        settle();
    }
    ASSERT_EQ(lives->liveArray().size(), 8u);
    // Counts log lines that hold both a day and a second mark and no blank, the form in which a
    // row's time left is logged when it is worked out.
    const auto evaluations = [] {
        int count = 0;
        for (const auto& line : core::logLines())
            count += line.find("天") != std::string::npos && line.find("秒") != std::string::npos &&
                     line.find(' ') == std::string::npos;
        return count;
    };
    // Opening and pulling may have logged such lines already, so the difference is what counts: 3
    // for one tick, where re-reading the whole list would give 8.
    const int before = evaluations();
    advance(1);
    EXPECT_EQ(evaluations() - before, 3);
}

TEST_F(LiveModuleTest, AFailedPullUpAsksForTheSamePageAgain) {
    auto lives = open();
    injectFault(kPage, server::Fault::of(server::Fault::Kind::Http500));
    lives->footer()->beginRefreshing();
    settle();
    // The failed pull gives its page back, so the next one asks for page 2 again. Without that,
    // the next pull would ask for page 3 and the lives of page 2 would be missing.
    EXPECT_EQ(lives->page(), 1);
    lives->footer()->beginRefreshing();
    settle();
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1", "2", "2"}));
    EXPECT_EQ(lives->liveArray().size(), 6u);
}

TEST_F(LiveModuleTest, ThePullUpOfAnOlderListIsDropped) {
    auto lives = open();
    // The page-2 reply is held while a pull down starts the list over.
    injectFault(kPage, server::Fault::delay(0.5));
    // The pull up takes the delay, as it is the first to ask. The pull down is answered meanwhile,
    // and the three lives of page 1 must still be alone once page 2 is released.
    lives->footer()->beginRefreshing();
    lives->header()->beginRefreshing();
    settle();
    server().releaseDelayed();
    settle();
    EXPECT_EQ(ids(*lives), (std::vector<std::string>{"8032", "8031", "8035"}));
}

TEST_F(LiveModuleTest, AListWhoseFirstLoadsFailedIsBuiltByTheNextReply) {
    // Both opening loads fail, so there is no table that a later reply could just fill; the one
    // after the return has to build the table, footer and timer.
    injectFault(kPage, server::Fault::of(server::Fault::Kind::Http500, true));
    auto lives = open();
    EXPECT_FALSE(lives->liveTable());
    server().clearFault(kPage);
    push(std::make_shared<ui::ViewController>());
    m_nav->popViewController(false);
    settle();
    ASSERT_TRUE(lives->liveTable());
    EXPECT_TRUE(lives->footer());
    EXPECT_TRUE(lives->livingTimer());
    EXPECT_EQ(lives->maxPage(), 3);
}

TEST_F(LiveModuleTest, ALateReplyOfTheLineLeftIsDropped) {
    auto lives = open();
    injectFault(kPage, server::Fault::delay(0.5));
    lives->header()->beginRefreshing();
    ASSERT_TRUE(ui::query::tap(lives->proSelect()));
    settle();
    ASSERT_TRUE(tapTag(5090 + 5));
    server().releaseDelayed();
    settle();
    EXPECT_EQ(lives->proID(), "90");
    EXPECT_EQ(ids(*lives), (std::vector<std::string>{"8006", "8007"}));
}

TEST_F(LiveModuleTest, TheSwitcherChangesLineAndTitle) {
    auto lives = open();
    ASSERT_TRUE(ui::query::tap(lives->proSelect()));
    settle();
    auto list = m_window->rootViewController()->view()->viewWithTag(LivingModuleViewController::kListTag);
    ASSERT_TRUE(list);
    EXPECT_TRUE(m_window->viewWithTag(5090 + 11));
    auto icon = std::dynamic_pointer_cast<ui::Button>(m_window->viewWithTag(5090 + 4));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->currentImage()->name(), "证劵从业@2x");

    // A line without lives: the title follows, the rows stay.
    ASSERT_TRUE(tapTag(5091));
    EXPECT_FALSE(m_window->viewWithTag(LivingModuleViewController::kDimTag));
    EXPECT_EQ(alertText(), "温馨提示/暂无相关直播");
    dismissAlert();
    // An empty line leaves a mixed state: the title already reads FRM, while the rows are still
    // the three of CFA.
    EXPECT_EQ(lives->lab()->text(), "FRM");
    EXPECT_EQ(lives->liveArray().size(), 3u);

    ASSERT_TRUE(ui::query::tap(lives->proSelect()));
    settle();
    clearRequestLog();
    ASSERT_TRUE(tapTag(5090 + 5));
    EXPECT_EQ(lives->lab()->text(), "银行从业");
    EXPECT_EQ(lives->proID(), "90");
    EXPECT_EQ(ids(*lives), (std::vector<std::string>{"8006", "8007"}));
}

// The lines asked for by the switcher, answered once the student has gone back or opened a live:
// no switcher is laid over the screen he is on, and that screen's bar and rows answer his taps.
TEST_F(LiveModuleTest, TheSwitcherAnsweredAfterTheScreenWasLeftOpensNothing) {
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "back" : "a live opened");
        auto lives = open();
        // The hold has to be in place before the tap, and waitForHeld() makes sure that the
        // request is really out before the screen is left.
        holdRequests("LiveService.asmx/GetLiveType");
        ASSERT_TRUE(ui::query::tap(lives->proSelect()));
        ASSERT_TRUE(waitForHeld());
        if (back) {
            ASSERT_TRUE(ui::query::tapAt(m_window, {20, 40}));
            settle();
        } else {
            ASSERT_TRUE(tapText("查看详情"));
        }
        const auto shown = top();
        ASSERT_NE(shown, lives);

        releaseHeld();
        EXPECT_FALSE(m_window->viewWithTag(LivingModuleViewController::kDimTag));
        EXPECT_FALSE(m_window->viewWithTag(LivingModuleViewController::kListTag));
        EXPECT_EQ(top(), shown);
    }
}

TEST_F(LiveModuleTest, JoiningAndReplaysNeedASignInAndOpenPagesTitledWithTheLine) {
    signOutFully();
    auto lives = open();
    lives->footer()->beginRefreshing();
    settle();
    lives->footer()->beginRefreshing();
    settle();
    // The two pulls brought in the third page, whose two lives sit in rows 6 and 7: 8033 with a
    // replay, 8034 without one.
    ASSERT_EQ(ids(*lives).back(), "8034");
    lives->buttonActionWithSection(0, 6, 0, "查看回放");
    settle();
    EXPECT_TRUE(presented());
    presented()->dismissViewController(false);
    settle();
    // "查看详情" needs nobody signed in.
    lives->buttonActionWithSection(0, 0, 1, "查看详情");
    settle();
    ASSERT_TRUE(topAs<LiveDetailViewController>());
    EXPECT_EQ(topAs<LiveDetailViewController>()->liveID(), "8032");
    m_nav->popViewController(false);
    settle();

    // The student is read again as the list shows again.
    signIn("10001");
    push(std::make_shared<ui::ViewController>());
    m_nav->popViewController(false);
    settle();
    lives->buttonActionWithSection(0, 0, 0, "参加直播");
    settle();
    auto page = topAs<WebViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->titleH(), "CFA");
    EXPECT_NE(page->strURL().find("live/on/8032.html"), std::string::npos);
    m_nav->popViewController(false);
    settle();
    for (int pull = 0; pull < 2; ++pull) {
        lives->footer()->beginRefreshing();
        settle();
    }
    lives->buttonActionWithSection(0, 7, 0, "查看回放");
    settle();
    EXPECT_EQ(alertText(), "温馨提示/暂无回放视频");
    dismissAlert();
    lives->buttonActionWithSection(0, 6, 0, "查看回放");
    settle();
    ASSERT_TRUE(topAs<WebViewController>());
    EXPECT_NE(topAs<WebViewController>()->strURL().find("live/replay/8033.html"), std::string::npos);
}

// An evening live that ends after midnight, on the last day of a month or of a year, shows its end's
// day before the end's time; one that ends on its start's day shows the end's time alone.
TEST_F(LiveModuleTest, ALiveEndingOnAnotherDayShowsThatDayOnItsDateLine) {
    struct Case {
        const char* begin;
        const char* end;
        const char* line;
    };
    const Case cases[] = {
        {"2026/12/15 19:00:00", "2026/12/15 21:00:00", "12/15 19:00-21:00"},
        {"2026/12/15 22:48:00", "2026/12/16 00:18:00", "12/15 22:48-\n12/16 00:18"},
        {"2026/11/30 23:30:00", "2026/12/01 01:00:00", "11/30 23:30-\n12/01 01:00"},
        {"2026/12/31 23:00:00", "2027/01/01 00:30:00", "12/31 23:00-\n01/01 00:30"},
    };
    std::string rows;
    for (const Case& c : cases)
        rows += std::string(rows.empty() ? "" : ",") +
                R"({"LiveID":"1","LiveTitle":"夜场","LiveBeginTime":")" + c.begin + R"(","LiveEndTime":")" +
                c.end + R"(","LiveIsBook":"0"})";
    // The fault stays up for both opening requests, so the second reply can't put the server's own
    // lives in place of these.
    injectFault(kPage, server::Fault::bareText(R"({"LiveList":[)" + rows + R"(],"PageCount":"1"})", true));
    auto lives = open();
    ASSERT_TRUE(lives->liveTable());
    auto& table = *lives->liveTable();
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        // A table keeps cells for the rows on screen, so the row is scrolled in without animation
        // and laid out before its cell is asked for; otherwise the cell could be null.
        table.scrollToRowAtIndexPath({0, row}, ui::TableScrollPosition::Bottom, false);
        table.layoutIfNeeded();
        auto cell =
            std::dynamic_pointer_cast<LivingModuleTableViewCell>(table.cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->liveTime()->text(), cases[row].line) << cases[row].begin;
    }
}

TEST_F(LiveModuleTest, TheDateLine) {
    // Year and seconds are dropped, and digits stay as they came, "7/5" without zeros. The end's
    // date is added after a line break when it differs from the start's; an end with no date of
    // its own counts as the same day. Two empty texts leave " -", the blank and the hyphen that
    // otherwise stand between the parts.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"2015/07/15 19:00:00", "2015/07/15 21:00:00", "07/15 19:00-21:00"},
        {"2015/07/20 9:00:00", "2015/07/20 11:00:00", "07/20 9:00-11:00"},
        {"2015/7/5 9:00:00", "2015/7/5 11:30:00", "7/5 9:00-11:30"},
        {"", "", " -"},
        {"2015/07/15", "", "07/15 -"},
        {"2015/7/31 23:00:00", "2015/8/1 1:30:00", "7/31 23:00-\n8/1 1:30"},
        {"2015/07/15 19:00:00", "21:00:00", "07/15 19:00-21:00"},
    };
    for (const auto& [begin, end, line] : cases)
        EXPECT_EQ(LivingModuleViewController::dateLine(begin, end), line) << begin;
}

} // namespace
