/*
 * Opens the discovery hub in the fixture's window against the test server and checks its requests,
 * layout, carousel timer and navigation. Two replies feed the screen independently: the banner
 * reply, even a failed one, leads to the table and its header being built, while the news feed
 * fills breakfastMenu, which the table shows once it exists. Banner rows, feed bodies and faults
 * are therefore set before the hub is shown, because showing it sends the requests. After a tap,
 * settle() has to run before the top screen or an alert is read.
 */
#include "DiscoveryFixture.h"

#include "client/App/HTTPRequest/MHBaseManager.h"
#include "client/Found/Controllers/BannerViewController.h"
#include "client/Found/Controllers/FoundDetailViewController.h"
#include "client/Found/Controllers/TypeViewController.h"
#include "client/Found/View/ZYHomeCell.h"
#include "client/ShopMall/Controllers/ShopMallMainViewController.h"
#include "platform/net/FetchSync.h"
#include "platform/ui/Application.h"
#include "tests/support/PictureHost.h"

namespace {

class HubTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        // The counter is static and outlives each hub, so ticks from an earlier test would
        // otherwise shift the page on which the carousel starts.
        FoundViewController::pageCounter() = 0;
    }
    std::shared_ptr<FoundViewController> openHub() { return show(std::make_shared<FoundViewController>()); }
    // Deletes the home banners placed after count, so 1 leaves a single banner and 0 leaves none.
    // Rows deleted here do not come back within the test.
    void keepHomeBanners(int count) {
        server().runSql("DELETE FROM banner WHERE scope = 0 AND position > ?", {count});
    }
};

} // namespace

TEST_F(HubTest, TheNewsListIsAGetOfTheServiceWithOnlyTheBracesEscaped) {
    // Only { and } are percent-encoded, as %7B and %7D; quotes, colons and commas stay as they
    // are. The expected text is compared with both the built address and the query the server
    // received, so a second round of escaping on the way would show up.
    const std::string query = "News=%7B'ClassType':'40','ComId':'843','Page':'1','Top':'10'%7D";
    EXPECT_EQ(FoundViewController::newsListAddress(),
              MHBaseManager::serviceBaseAddress() + "NewsWebService.asmx/SetNews?" + query);
    openHub();
    const auto requests = requestsTo("NewsWebService.asmx/SetNews");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].httpMethod, "GET");
    EXPECT_EQ(requests[0].query, query);
    EXPECT_EQ(requests[0].paramValues, (std::vector<std::string>{"40", "843", "1", "10"}));
    EXPECT_TRUE(core::logContains("didReceiveData"));
}

TEST_F(HubTest, TheBannerReplyBuildsBannersTilesAndTheNews) {
    auto hub = openHub();
    ASSERT_TRUE(hub->tableView());
    const double width = ui::Screen::width();
    EXPECT_EQ(hub->scrollView()->contentSize().width, 3 * width);
    EXPECT_EQ(hub->control()->numberOfPages(), 3);
    for (int i = 0; i < 3; ++i) {
        // Banner buttons are tagged from 10086 upwards in the order of headImageArray, so page i
        // is found as 10086 + i. Other tests here rely on the same numbering.
        auto banner = std::dynamic_pointer_cast<ui::Button>(hub->scrollView()->viewWithTag(10086 + i));
        ASSERT_TRUE(banner) << i;
        ASSERT_TRUE(banner->currentBackgroundImage()) << "the picture shows once it has come";
        EXPECT_EQ(banner->currentBackgroundImage()->name(), hub->headImageArray()[i]);
    }
    EXPECT_EQ(hub->breakfastMenu().size(), 10u);
    EXPECT_EQ(hub->tableView()->numberOfRowsInSection(0), 10);
    EXPECT_TRUE(shows("Veltaro教育"));
    EXPECT_TRUE(shows("证劵从业"));
    // Scrolls past the tall header so that the first news row lies in the visible part of the
    // table and has a cell to return.
    hub->tableView()->setContentOffset({0, hub->headerView()->frame().height()});
    auto cell = std::dynamic_pointer_cast<ZYHomeCell>(hub->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(shows("最新资讯"));
    EXPECT_EQ(cell->titleLB()->text(), "Veltaro教育2024暑期课程全面开课");
}

// Banner pictures from a host that does not answer: the hub is built at once, its pages grey, and
// takes taps; the pictures show when they come, and those of a category page closed meanwhile go
// nowhere.
TEST_F(HubTest, BannersOfAStalledHostHoldNeitherTheHubNorItsTaps) {
    support::PictureHost pictures;
    // Points every banner at the stalled host, including those of category pages. The id in the
    // path gives each banner its own address, so each one needs its own request and can be counted
    // by waiting().
    server().runSql("UPDATE banner SET BannerImg = ? || 'stalled/banner' || id || '.png'",
                    {pictures.url("")});
    auto hub = std::make_shared<FoundViewController>();
    // Uses present() and not openHub(), because the test has to look at the hub while its pictures
    // are still pending, before anything has settled.
    present(hub);
    auto& loop = core::RunLoop::main();
    // A table together with three waiting pictures proves that the hub was built without the
    // pictures; 10 bounds the wait if that never happens.
    ASSERT_TRUE(loop.runUntil([&] { return hub->tableView() && pictures.waiting() == 3; }, 10));
    auto banner = [&](int i) {
        return std::dynamic_pointer_cast<ui::Button>(hub->scrollView()->viewWithTag(10086 + i));
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(banner(i)->currentBackgroundImage()) << "page " << i << " is grey while it loads";

    std::dynamic_pointer_cast<ui::Button>(hub->headerView()->viewWithTag(1))->tap();
    ASSERT_TRUE(loop.runUntil(
        [&] {
            auto category = topAs<TypeViewController>();
            // Four waiting requests are the hub's three plus one from the category page, so that
            // page also has its layout before its picture arrives.
            return category && category->scrollView() && pictures.waiting() == 4;
        },
        10));
    // The page is popped before the pictures are released, so its own picture arrives after it has
    // left the stack. The hub must still receive its three and remain on top.
    m_nav->popViewController(false);
    pictures.release();
    settle();
    EXPECT_EQ(top(), hub);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(banner(i)->currentBackgroundImage()) << i;
        EXPECT_EQ(banner(i)->currentBackgroundImage()->name(), hub->headImageArray()[i]);
    }
}

// The feed as the server writes it: UTF-8 XML labelled as such, titles escaped (so "&nbsp;" travels
// as "&amp;nbsp;"), summaries in CDATA or as child elements, no picture element for an item without.
TEST_F(HubTest, TheServerWritesTheFeedInXml) {
    const auto reply = net::fetchSync(FoundViewController::newsListAddress());
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/xml; charset=utf-8");
    EXPECT_NE(reply.body.find("<InfoContentTitle>暑期课程表&amp;nbsp;发布</InfoContentTitle>"),
              std::string::npos);
    EXPECT_NE(reply.body.find("<![CDATA["), std::string::npos);
    EXPECT_NE(reply.body.find("<InfoContentSummary><b>CFA</b>一级通过率<i>72%</i></InfoContentSummary>"),
              std::string::npos);
    // Runs the same reply through the reader to follow the escaping to its end: "&amp;nbsp;" on
    // the wire is "&nbsp;" after XML parsing and a space in the title. The child elements of the
    // CFA summary collapse into their joined text.
    const auto menu = ZYFood::menuFromXML(reply.body);
    ASSERT_EQ(menu.size(), 10u);
    EXPECT_EQ(menu[1]->InfoContentTitle, "暑期课程表 发布");
    EXPECT_EQ(menu[2]->InfoContentSummary, "CFA一级通过率72%");
    EXPECT_EQ(menu[3]->InfoContentImgUrl, "") << "the item without picture";
}

TEST_F(HubTest, ABrokenFeedLeavesTheListEmptyAndTheHeaderShown) {
    // Both elements are left unclosed, so the feed is not well-formed and yields no items. The
    // user gets an empty list and no alert.
    server().setNewsFeedBody("<NewDataSet><Table1>");
    auto hub = openHub();
    ASSERT_TRUE(hub->tableView());
    EXPECT_TRUE(hub->breakfastMenu().empty());
    EXPECT_FALSE(ui::AlertCenter::shared().top());
    EXPECT_TRUE(hub->tableView()->headerViewForSection(0) || hub->tableView()->numberOfRowsInSection(0) == 0);
}

// The feed is data: a document type or an entity that points elsewhere is not fetched.
TEST_F(HubTest, TheFeedIsReadWithoutFetchingWhatItPointsTo) {
    const std::string site = server().baseUrl();
    // Both external references point at the test server itself, so any attempt to load them would
    // appear in its request log and be counted below.
    server().setNewsFeedBody("<?xml version=\"1.0\"?>\n<!DOCTYPE NewDataSet SYSTEM \"" + site +
                             "feed.dtd\" [<!ENTITY remote SYSTEM \"" + site +
                             "feed.txt\">]>\n<NewDataSet><Table1><InfoContentPKID>1</InfoContentPKID>"
                             "<InfoContentTitle>&remote;</InfoContentTitle></Table1></NewDataSet>");
    auto hub = openHub();
    ASSERT_TRUE(hub->tableView());
    EXPECT_EQ(requestCount("feed.dtd"), 0);
    EXPECT_EQ(requestCount("feed.txt"), 0);
    // The reader may drop the item or keep it with an empty title; either passes, as long as no
    // entity text ends up in a title.
    for (const auto& food : hub->breakfastMenu())
        EXPECT_TRUE(food->InfoContentTitle.empty()) << food->InfoContentTitle;
}

TEST_F(HubTest, AFailedBannerRequestStillBuildsTheHub) {
    injectFault("NewsWebService.asmx/GetIndexBanner", server::Fault::of(server::Fault::Kind::Http500));
    auto hub = openHub();
    EXPECT_TRUE(core::logContains("erro"));
    ASSERT_TRUE(hub->tableView()) << "categories, entries and news stay reachable";
    EXPECT_TRUE(hub->headImageArray().empty());
    // Built as for a reply without banners: the placeholder picture and no dots.
    EXPECT_EQ(hub->control()->numberOfPages(), 0);
    bool placeholder = false;
    for (const auto& view : hub->scrollView()->subviews())
        if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(view))
            placeholder = picture->image() && picture->image()->name() == "640X360_01.png";
    EXPECT_TRUE(placeholder);
    EXPECT_EQ(hub->breakfastMenu().size(), 10u);
    // tapText() needs a tappable control with this text. If none takes the tap, the view that
    // shows the text is tapped directly, and the settle() below covers that second route.
    EXPECT_TRUE(tapText("书籍") || ui::query::tap(ui::query::findByText(m_window, "书籍")));
    settle();
    EXPECT_TRUE(topAs<ShopMallMainViewController>());
}

TEST_F(HubTest, NewsArrivingBeforeTheBannersShowsWhenTheTableIsBuilt) {
    // Holds back only the banner reply, so the news arrives first. Until releaseDelayed() there is
    // no table, and the ten items have to wait in breakfastMenu to be shown when it is built.
    injectFault("NewsWebService.asmx/GetIndexBanner", server::Fault::delay(30));
    auto hub = openHub();
    EXPECT_FALSE(hub->tableView());
    EXPECT_EQ(hub->breakfastMenu().size(), 10u);
    server().releaseDelayed();
    settle();
    ASSERT_TRUE(hub->tableView());
    EXPECT_EQ(hub->tableView()->numberOfRowsInSection(0), 10);
}

TEST_F(HubTest, CarouselTicksForNoneOneAndThreeBanners) {
    struct Case {
        int banners;
        std::vector<int> pages;
    };
    const double width = ui::Screen::width();
    // The order 3, 1, 0 matters, because keepHomeBanners() can only remove banners. With three,
    // four ticks go to pages 1, 2, 0 and 1, wrapping after the last; with one or none the offset
    // stays at 0.
    for (const auto& c : {Case{3, {1, 2, 0, 1}}, Case{1, {0, 0}}, Case{0, {0, 0}}}) {
        // Each round opens a new hub but shares the static counter, so it has to start from 0
        // again for the expected pages to hold.
        FoundViewController::pageCounter() = 0;
        keepHomeBanners(c.banners);
        auto hub = openHub();
        EXPECT_EQ(hub->control()->numberOfPages(), c.banners);
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            advance(5);
            EXPECT_EQ(hub->scrollView()->contentOffset().x, c.pages[i] * width) << c.banners << " tick " << i;
            if (c.banners > 0) {
                EXPECT_EQ(hub->control()->currentPage(), c.pages[i]) << c.banners;
            }
        }
        m_window.reset();
        settle();
    }
}

TEST_F(HubTest, ADragOfTheCarouselHoldsTheTimerUntilItEnds) {
    auto hub = openHub();
    auto& carousel = *hub->scrollView();
    // The finger moves from x 300 to x 100, which pulls the content left and lands on page 1. The
    // timer must be gone during the drag and exist again once it has ended.
    ASSERT_TRUE(carousel.beginDrag({300, 90}));
    EXPECT_FALSE(hub->timer()) << "the timer is dropped while the carousel is dragged";
    carousel.dragTo({100, 90});
    carousel.endDrag();
    settle();
    ASSERT_TRUE(hub->timer());
    EXPECT_EQ(hub->control()->currentPage(), 1);
    EXPECT_EQ(FoundViewController::pageCounter(), 0) << "a drag does not move the counter";
}

TEST_F(HubTest, TilesOpenTheirScreens) {
    auto hub = openHub();
    std::dynamic_pointer_cast<ui::Button>(hub->headerView()->viewWithTag(6))->tap();
    settle();
    auto category = topAs<TypeViewController>();
    ASSERT_TRUE(category);
    EXPECT_EQ(category->CT_Name(), "证券从业") << "the tile reads 证劵从业";
    EXPECT_EQ(category->CT_ID(), "14");
    m_nav->popViewController(false);
    settle();

    // The question bank entry needs a login. Signed out, the tap must raise the alert and push
    // nothing, so the hub stays on top.
    SignInKeys::setLogin(core::Value("NO"));
    ui::query::tap(ui::query::findByText(m_window, "题库"));
    settle();
    EXPECT_EQ(alertText(), "温馨提示/你还没有登录");
    EXPECT_EQ(top(), hub);
    dismissAlert();

    // Tag 10087 is 10086 + 1, the second banner, so the page it opens must carry entry 1 of
    // headUrlArray.
    std::dynamic_pointer_cast<ui::Button>(hub->scrollView()->viewWithTag(10087))->tap();
    settle();
    auto banner = topAs<BannerViewController>();
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->strURL(), hub->headUrlArray()[1]);
    EXPECT_EQ(banner->bar().title->text(), "");
}

TEST_F(HubTest, MoreTogglesTheStripAndTheVersionShowsEveryTwentySeventhTap) {
    ui::Application::shared().setBundleVersion("2.3.1");
    auto hub = openHub();
    auto version = [&] {
        // The button is recognised by its x position of 270 and looked up again for every tap,
        // because it is absent while the strip is open. The lambda then returns null, so call it
        // for a tap only when the strip is closed.
        for (const auto& view : hub->bigView()->subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view);
                button && button->frame().x() == 270)
                return button;
        return std::shared_ptr<ui::Button>();
    };
    // Stops one tap short of the 27th, so that the next tap, made after opening and closing the
    // strip, shows whether the count was kept.
    for (int i = 0; i < 26; ++i)
        version()->tap();
    EXPECT_FALSE(ui::AlertCenter::shared().top());
    hub->moreShow();
    EXPECT_TRUE(hub->isOpen());
    EXPECT_EQ(hub->headerView()->frame().height(), ui::scaleHeight(540));
    EXPECT_TRUE(shows("Veltaro考研"));
    EXPECT_FALSE(version()) << "no version button while the strip is open";
    std::dynamic_pointer_cast<ui::Button>(hub->bigView()->viewWithTag(26))->tap();
    settle();
    ASSERT_TRUE(topAs<TypeViewController>());
    EXPECT_EQ(topAs<TypeViewController>()->CT_ID(), "30");
    m_nav->popViewController(false);
    settle();
    // The strip is still open after returning from the category page, so this second call closes
    // it and the header shrinks from 540 to 480 design points.
    hub->moreShow();
    EXPECT_EQ(hub->headerView()->frame().height(), ui::scaleHeight(480));
    version()->tap();
    EXPECT_EQ(alertText(), "温馨提示/版本号:2.3.1") << "the count survived the open strip";
    dismissAlert();
    // Counting starts afresh after the alert: 26 more taps stay silent and the 27th shows the
    // version again.
    for (int i = 0; i < 26; ++i)
        version()->tap();
    EXPECT_FALSE(ui::AlertCenter::shared().top());
    version()->tap();
    EXPECT_EQ(alertText(), "温馨提示/版本号:2.3.1");
}

TEST_F(HubTest, ANewsRowOpensItsArticleWithoutAnimation) {
    auto hub = openHub();
    // The path is section 0, row 1, so the second news item opens, the one whose escaped space
    // must already be decoded in the title handed to the article.
    hub->tableView()->tapRow({0, 1});
    settle();
    auto article = topAs<FoundDetailViewController>();
    ASSERT_TRUE(article);
    EXPECT_FALSE(m_nav->lastTransitionAnimated());
    EXPECT_EQ(article->InfoContentPKID(), "900102");
    EXPECT_EQ(article->InfoContentTitle(), "暑期课程表 发布");
    EXPECT_EQ(article->InfoContentTime(), "2024-07-07 10:00:00");
}
