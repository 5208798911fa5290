/*
 * Opens a category page by name and id and checks its request chain, carousel, subject panel, live
 * countdown, refresh pulls and the screens its rows lead to. The fixture puts an empty screen
 * underneath, signs a user in and zeroes the static carousel counter that pages share. A test
 * changes server data or injects a fault first, then calls open(), then reads the views; advance()
 * moves the clock that drives both timers. Tables have three sections: the live, the open classes
 * in pairs, and the news.
 */
#include "DiscoveryFixture.h"

#include "client/Found/Controllers/BannerViewController.h"
#include "client/Found/Controllers/ClassRecomViewController.h"
#include "client/Found/Controllers/DetailRecomViewController.h"
#include "client/Found/Controllers/FoundDetailViewController.h"
#include "client/Found/Controllers/TypeViewController.h"
#include "client/Found/View/FirstViewCell.h"
#include "client/Found/View/SecondViewCell.h"
#include "client/Found/View/ThirdViewCell.h"
#include "client/QuestionBank/Review/DayExamViewController.h"
#include "client/QuestionBank/Review/MonthExamViewController.h"

#include <cmath>
#include <set>

namespace {

class CategoryPageTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        // The counter is static and outlives its page, so without this a carousel would start
        // where an earlier test left it.
        TypeViewController::pageCounter() = 0;
        show(std::make_shared<ui::ViewController>());
        signIn("10001");
    }
    // Both values must be set before the push, as the requests start from them. The id is the
    // first parameter of the news request, and both are handed on to the class list the page
    // opens.
    std::shared_ptr<TypeViewController> open(const std::string& name, const std::string& id) {
        auto page = std::make_shared<TypeViewController>();
        page->setCT_Name(name);
        page->setCT_ID(id);
        return push(page);
    }
    // Collects the fourth parameter of the news requests, the number of items wanted, in the order
    // they were sent. A request with another count of parameters yields "?", so it fails the
    // comparison instead of being read out of bounds.
    std::vector<std::string> sentTops() const {
        std::vector<std::string> tops;
        for (const auto& request : requestsTo("NewsWebService.asmx/GetNews"))
            tops.push_back(request.paramValues.size() == 4 ? request.paramValues[3] : "?");
        return tops;
    }
    static std::shared_ptr<ui::Button> tile(TypeViewController& page, int tag) {
        return std::dynamic_pointer_cast<ui::Button>(page.headView()->viewWithTag(tag));
    }
    // Subject buttons are tagged by position from zero and live inside the panel, so this may be
    // called only while a panel is open.
    static std::shared_ptr<ui::Button> subject(TypeViewController& page, int j) {
        return std::dynamic_pointer_cast<ui::Button>(
            page.panel()->viewWithTag(TypeViewController::kSubjectTagBase + j));
    }
    // The row is scrolled into view first so that the table has a cell to give for it. A cell of
    // another class comes back as null. Scrolling may recycle cells, so a pointer fetched earlier
    // can end up showing another row.
    template <class Cell> static std::shared_ptr<Cell> cell(TypeViewController& page, int section, int row) {
        auto& table = *page.tableView();
        table.scrollToRowAtIndexPath({section, row}, ui::TableScrollPosition::Top, false);
        return std::dynamic_pointer_cast<Cell>(table.cellForRowAtIndexPath({section, row}));
    }
    // Replaces a category's banners with the given number, in positions from 0; a count of 0
    // leaves it with none. Call it before open(), since the page requests its banners while
    // opening.
    void setBanners(long long category, int count) {
        server().runSql("DELETE FROM banner WHERE scope = ?", {category});
        for (long long i = 0; i < count; ++i)
            server().runSql(
                "INSERT INTO banner (scope, BannerImg, BannerUrl, position) VALUES (?, ?, ?, ?)",
                {category, "images/banner/t" + std::to_string(i) + ".png", "activity/cpa2024.html", i});
    }
};

} // namespace

TEST_F(CategoryPageTest, TheChainBuildsHeaderAndListFromFiveRequests) {
    auto page = open("CFA", "40");
    for (const char* path : {"NewsWebService.asmx/GetProBanner", "AppQuestionBank.asmx/GetPeojectLeve",
                             "NewsWebService.asmx/GetProLive", "NewsWebService.asmx/GetProPublicClass",
                             "NewsWebService.asmx/GetNews"})
        EXPECT_EQ(requestCount(path), 1) << path;
    EXPECT_EQ(requestsTo("NewsWebService.asmx/GetNews")[0].paramValues,
              (std::vector<std::string>{"40", "0", "1", "10"}));
    ASSERT_TRUE(page->tableView());
    // Two classes share a row, so the two open classes of CFA make one row.
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(1), 1);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(2), 3);

    // The next CFA live is a week ahead (the server's clock is the test's).
    auto live = cell<FirstViewCell>(*page, 0, 0);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->day()->text(), "07");
    EXPECT_EQ(live->dayLab()->text(), "天");
    EXPECT_EQ(live->content()->text(), "CFA一级道德与职业标准");
    advance(1);
    // Seven days less one second is 6 days 23:59:59, so the hour label falls from the full day to
    // 23. The cell is not fetched again: the timer must update the one already on screen.
    EXPECT_EQ(live->hour()->text(), "23") << "the countdown ticks every second";

    auto classes = cell<SecondViewCell>(*page, 1, 0);
    ASSERT_TRUE(classes);
    EXPECT_EQ(classes->leftLabel()->text(), "CFA一级全程班");
    EXPECT_EQ(classes->reightLabel()->text(), "CFA一级道德准则&职业标准公开课");
    ASSERT_TRUE(classes->leftButton()->currentBackgroundImage());

    EXPECT_TRUE(shows("圈内动态"));
    auto news = cell<ThirdViewCell>(*page, 2, 0);
    ASSERT_TRUE(news);
    EXPECT_EQ(news->titleH()->text(), "2024年CFA一级考试时间及报名费用");
    EXPECT_FALSE(news->rightLabel()->text().empty());
}

// The public classes are asked for only once the live has answered. Its failure therefore leaves
// that request unsent and both header and table unbuilt, instead of showing a page with gaps.
TEST_F(CategoryPageTest, AFailedStepEndsTheChainWithTheBarOnly) {
    injectFault("NewsWebService.asmx/GetProLive", server::Fault::of(server::Fault::Kind::Http500));
    auto page = open("CFA", "40");
    EXPECT_FALSE(page->tableView());
    EXPECT_FALSE(page->headView());
    EXPECT_EQ(requestCount("NewsWebService.asmx/GetProPublicClass"), 0);
}

TEST_F(CategoryPageTest, CarouselTicksForNoneOneAndThreeBannersAndTheSharedCounter) {
    struct Case {
        int banners;
        std::vector<double> pages;
        bool indicator;
    };
    // Expected page after each tick of five seconds. Three banners go 1, 2 and wrap to 0; none or
    // a single one stays at 0 and gets no indicator.
    const Case cases[] = {{0, {0, 0, 0}, false}, {1, {0, 0, 0}, false}, {3, {1, 2, 0, 1}, true}};
    const double width = ui::Screen::width();
    for (const auto& c : cases) {
        // Reset for each case, because the page opened in the previous one has already moved the
        // shared counter.
        TypeViewController::pageCounter() = 0;
        setBanners(10, c.banners);
        auto page = open("CPA", "10");
        EXPECT_EQ(static_cast<bool>(page->control()), c.indicator) << c.banners;
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            advance(5);
            EXPECT_EQ(page->scrollView()->contentOffset().x, c.pages[i] * width)
                << c.banners << " tick " << i;
            if (page->control()) {
                EXPECT_EQ(page->control()->currentPage(), static_cast<int>(c.pages[i])) << c.banners;
            }
        }
        // Leaving the page ends its timer, which would otherwise keep moving the shared counter
        // during the next case.
        page->goBack();
        settle();
    }
    // A second page carries on the counter: at 2 of five banners the first tick shows the fourth
    // while the indicator moves from its first dot to the second.
    setBanners(10, 5);
    TypeViewController::pageCounter() = 2;
    auto page = open("CPA", "10");
    advance(5);
    EXPECT_EQ(page->scrollView()->contentOffset().x, 3 * width);
    EXPECT_EQ(page->control()->currentPage(), 1);
}

TEST_F(CategoryPageTest, TilesToggleTheSubjectPanelWithItsPointerAndHeight) {
    auto page = open("CPA", "10");
    tile(*page, TypeViewController::kDailyTile)->tap();
    settle();
    ASSERT_TRUE(page->panel());
    EXPECT_EQ(page->panel()->frame().height(), ui::scaleHeight(80)) << "four subjects: two lines";
    // headHight() is the header without the panel; opening the panel makes the header taller by
    // exactly the panel's scaled height.
    EXPECT_EQ(page->headView()->frame().height(), page->headHight() + ui::scaleHeight(80));
    tile(*page, TypeViewController::kMonthlyTile)->tap();
    settle();
    EXPECT_FALSE(page->panel()) << "any tile closes an open panel";
    // The tap before this one only closed the daily panel, so the monthly tile needs a second tap
    // to open its own.
    tile(*page, TypeViewController::kMonthlyTile)->tap();
    settle();
    ASSERT_TRUE(page->panel());
    EXPECT_EQ(page->index(), TypeViewController::kMonthlyTile);

    struct Ladder {
        std::size_t subjects;
        double design;
    };
    // Design heights before scaling; the four-subject panel above is 80 passed through
    // scaleHeight. The steps are not an even number of subjects wide, so the table pins the edges:
    // 3 stay at 50 and 4 need 80, 18 still fit in 200 and 19 need 240.
    for (const auto& step : {Ladder{0, 50}, Ladder{3, 50}, Ladder{4, 80}, Ladder{9, 120}, Ladder{12, 160},
                             Ladder{16, 200}, Ladder{18, 200}, Ladder{19, 240}, Ladder{22, 280}})
        EXPECT_EQ(TypeViewController::panelDesignHeight(step.subjects), step.design) << step.subjects;
}

TEST_F(CategoryPageTest, SubjectTapsByTileAndSignIn) {
    auto page = open("CFA", "40");
    tile(*page, TypeViewController::kWeeklyTile)->tap();
    settle();
    subject(*page, 0)->tap();
    EXPECT_EQ(alertText(), "温馨提示/暂时没有更新每周一讲");
    dismissAlert();

    // The weekly panel is still open after the alert, so the first tap closes it and the second
    // opens the daily one. With a single tap, subject() would have no panel to search.
    tile(*page, TypeViewController::kWeeklyTile)->tap();
    tile(*page, TypeViewController::kDailyTile)->tap();
    settle();
    // Signing out with the panel already open shows that the account is checked at the tap, not
    // when the panel is built.
    signOut();
    subject(*page, 0)->tap();
    EXPECT_EQ(alertText(), "温馨提示/您还没有登陆，登陆后才可以查看");
    dismissAlert();
    EXPECT_EQ(top(), page);

    signIn("10001");
    // The panel has survived the refusal, so the same page serves the tap after signing in. The
    // second subject's id and the current user are passed on to the exam screen.
    subject(*page, 1)->tap();
    settle();
    auto daily = topAs<DayExamViewController>();
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->pro().text(), "4002");
    EXPECT_EQ(daily->userID(), "10001");
}

TEST_F(CategoryPageTest, PullsAskForTheNewsTheyShouldAndTheTimersEndWithThePage) {
    auto page = open("CFA", "40");
    ASSERT_TRUE(page->header() && page->footer());
    EXPECT_EQ(page->footer()->pullText(), "上拉可以加载更多数据了!");
    page->footer()->beginRefreshing();
    EXPECT_FALSE(page->footer()->isRefreshing()) << "the pull ends without waiting for the reply";
    settle();
    page->footer()->beginRefreshing();
    settle();
    page->header()->beginRefreshing();
    settle();
    // Opening asks for 10 items and the two footer pulls raise that to 20 and 30. The header pull
    // repeats 30, so refreshing does not shorten a list the user has already extended.
    EXPECT_EQ(sentTops(), (std::vector<std::string>{"10", "20", "30", "30"}));
    EXPECT_EQ(page->page(), 31);

    // Both timers are held here so that they can still be examined once the page has been left.
    auto timer = page->timer();
    auto countdown = page->liveTimer();
    ASSERT_TRUE(timer && countdown);
    // Tracking is the run loop mode in force while a finger drags a scroll view. The countdown has
    // to go on during a drag, while the carousel must not turn pages under the finger.
    EXPECT_TRUE(countdown->inMode(core::RunLoopMode::Tracking));
    EXPECT_FALSE(timer->inMode(core::RunLoopMode::Tracking));
    page->goBack();
    settle();
    EXPECT_FALSE(timer->isValid());
    EXPECT_FALSE(countdown->isValid());
}

TEST_F(CategoryPageTest, ALiveThatHasBegunAndNoLive) {
    auto cpa = open("CPA", "10");
    auto live = cell<FirstViewCell>(*cpa, 0, 0);
    ASSERT_TRUE(live);
    // A start time in the past is held at zero in all four labels instead of counting into
    // negative numbers.
    for (const auto& label : {live->day(), live->hour(), live->min(), live->sec()})
        EXPECT_EQ(label->text(), "00");
    cpa->goBack();
    settle();

    auto frm = open("FRM", "34");
    live = cell<FirstViewCell>(*frm, 0, 0);
    ASSERT_TRUE(live);
    // Without a live the first row still exists: it shows this notice in size 16 with zeros for
    // the countdown, while the open classes simply have no rows.
    EXPECT_EQ(live->content()->text(), "最近没有推荐直播课程");
    EXPECT_EQ(live->content()->font().size, 16);
    EXPECT_EQ(live->sec()->text(), "00");
    EXPECT_EQ(frm->tableView()->numberOfRowsInSection(1), 0);
}

TEST_F(CategoryPageTest, RowsOpenTheirScreens) {
    auto page = open("CFA", "40");
    auto classes = cell<SecondViewCell>(*page, 1, 0);
    classes->reightButton()->tap();
    settle();
    auto detail = topAs<DetailRecomViewController>();
    ASSERT_TRUE(detail);
    // The class id is optional; a missing one becomes an empty text and fails the comparison
    // instead of throwing.
    EXPECT_EQ(detail->classID().value_or(""), "6011");
    EXPECT_EQ(detail->ClassTypeID(), "61101");
    m_nav->popViewController(false);
    settle();

    // The cell is fetched again after coming back, as the table may have replaced the one used
    // before.
    cell<SecondViewCell>(*page, 1, 0)->moreButton()->tap();
    settle();
    auto list = topAs<ClassRecomViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->titleH(), "CFA");
    EXPECT_EQ(list->CTIT(), "40");
    EXPECT_TRUE(list->refresh());
    m_nav->popViewController(false);
    settle();

    page->tableView()->tapRow({2, 1});
    settle();
    auto article = topAs<FoundDetailViewController>();
    ASSERT_TRUE(article);
    EXPECT_EQ(article->InfoContentPKID(), "900014");
    m_nav->popViewController(false);
    settle();

    // Banner buttons are tagged from the base by position, so this is the first. Casting to a
    // reference throws if the view is no button.
    dynamic_cast<ui::Button&>(*page->scrollView()->viewWithTag(TypeViewController::kBannerTagBase)).tap();
    settle();
    auto banner = topAs<BannerViewController>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->strURL(), server().baseUrl() + "activity/cfa2024.html");
}

TEST_F(CategoryPageTest, EachOpenClassRowShowsAndOpensItsOwnPair) {
    // Two more public courses join the two that CFA already has, making four classes and so two
    // rows. Using the id as position sorts them behind the existing pair.
    for (long long id : {6091LL, 6092LL})
        server().runSql(
            "INSERT INTO catalogue_course (C_ID, CT_ID, C_Name, ClassPic, Teachers, NClass_PingjiaVal, "
            "NClass_StudyPeople, ProFileName, is_public, position) "
            "VALUES (?, 40, ?, 'images/course/6007.png', '刘畅', '4.8', '100', 'CFA', 1, ?)",
            {id, "CFA公开课" + std::to_string(id), id});
    auto page = open("CFA", "40");
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(1), 2);
    struct Row {
        int row;
        const char* left;
        const char* right;
        const char* rightId;
    };
    // Row 1 is visited before row 0, so buttons that kept the classes of the row shown last would
    // open the wrong one.
    for (const auto& r : {Row{1, "CFA公开课6091", "CFA公开课6092", "6092"},
                          Row{0, "CFA一级全程班", "CFA一级道德准则&职业标准公开课", "6011"}}) {
        auto classes = cell<SecondViewCell>(*page, 1, r.row);
        ASSERT_TRUE(classes) << r.row;
        EXPECT_EQ(classes->leftLabel()->text(), r.left) << r.row;
        EXPECT_EQ(classes->reightLabel()->text(), r.right) << r.row;
        classes->reightButton()->tap();
        settle();
        auto detail = topAs<DetailRecomViewController>();
        ASSERT_TRUE(detail) << r.row;
        EXPECT_EQ(detail->classID().value_or(""), r.rightId) << r.row;
        m_nav->popViewController(false);
        settle();
    }
}

// Ages are read against the page's clock, from times written with dashes or slashes; a row handed
// back by the table for an item without an age shows none rather than the age it showed before.
TEST_F(CategoryPageTest, NewsAgesFollowTheClockAndAReusedRowKeepsNoOldAge) {
    struct Item {
        double age;
        const char* format;
        const char* text;
    };
    const double day = 86400;
    // Ages are cut down to whole units: 7205 seconds read as 2 hours, 45 days as 1 month and 800
    // days as 2 years.
    const std::vector<Item> items = {
        {30, "%Y/%m/%d %H:%M:%S", "刚刚"},         {2 * 3600 + 5, "%Y-%m-%d %H:%M:%S", "2小时前"},
        {3 * day, "%Y/%m/%d %H:%M:%S", "3天前"},   {45 * day, "%Y-%m-%d %H:%M:%S", "1月前"},
        {800 * day, "%Y-%m-%d %H:%M:%S", "2年前"},
    };
    const double now = clock().now();
    // The time is written as the school writes it, in China's time (UTC+8), in the item's format.
    const std::string insert =
        "INSERT INTO news (InfoContentPKID, category, InfoContentTitle, InfoContentSummary, "
        "InfoContentTime, InfoContentImgUrl, InfoContentContent, InfoContentUrl) "
        "VALUES (?1, 52, '资讯' || ?1, '摘要', ";
    // The id is 910000 plus the index in items, and the title repeats it, so a row can later be
    // matched to its expected text. Parameter ?1 is used twice but bound once; ?2 is the format
    // and ?3 the time in whole Unix seconds.
    for (std::size_t i = 0; i < items.size(); ++i)
        server().runSql(insert + "strftime(?2, ?3, 'unixepoch', '+8 hours'), '', '<p>正文</p>', '')",
                        {static_cast<long long>(910000 + i), items[i].format,
                         static_cast<long long>(std::floor(now - items[i].age))});
    // Sorted last, so that its row comes from the table's reuse pool.
    server().runSql(insert + "'', '', '<p>正文</p>', '')", {919999LL});
    auto page = open("税务师", "52");
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(2), static_cast<int>(items.size() + 1));
    // Addresses of the cells that have shown an age, kept only to recognise a reused one.
    std::set<ThirdViewCell*> seen;
    for (int row = 0; row < page->tableView()->numberOfRowsInSection(2); ++row) {
        auto news = cell<ThirdViewCell>(*page, 2, row);
        ASSERT_TRUE(news) << row;
        const std::string title = news->titleH()->text();
        // The prefix is cut off by its length in bytes, which is also how substr counts, so the
        // multi-byte characters do no harm.
        const auto id = std::stoll(title.substr(std::string("资讯").size()));
        if (id == 919999) {
            // Without proof of reuse the empty label below would mean little, since a fresh cell
            // has no old age to keep.
            EXPECT_TRUE(seen.count(news.get())) << "the last row reuses a cell that showed an age";
            EXPECT_EQ(news->rightLabel()->text(), "");
            continue;
        }
        seen.insert(news.get());
        // The expected text is looked up by id, so the check does not depend on the order in which
        // the dated rows are listed.
        EXPECT_EQ(news->rightLabel()->text(), items[static_cast<std::size_t>(id - 910000)].text) << title;
    }
}
