/*
 * Pushes web page screens onto the fixture's navigation stack against its server and checks what
 * they leave around them: the height of the tab view, the bars, the shared progress indicator, the
 * posts of "tongzhi" and the screen on top. An address is set before the page is pushed, because
 * the push is what starts the load. Checks on a finished load or transition come after push() or
 * settle(), those on a pending load before it.
 */
#include "DiscoveryFixture.h"

#include "client/Found/Controllers/BannerViewController.h"
#include "client/Found/Controllers/FoundWebViewController.h"
#include "client/Found/Controllers/WebViewController.h"
#include "platform/ui/WebLinks.h"

namespace {

class WebPagesTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        show(std::make_shared<ui::ViewController>());
    }
    std::string site(const std::string& path) { return server().baseUrl() + path; }
    // Height of the whole tab view, not of its bar. It equals the screen height in the normal
    // state and that plus TabBar::kHeight while a web page has stretched it, so it tells whether a
    // page put the layout back.
    double tabsHeight() const { return m_tabs->view()->frame().height(); }
    int tongzhiPosts() { return m_tongzhi; }
    void countTongzhi() {
        core::NotificationCenter::defaultCenter().addObserver(
            this, "tongzhi", [this](const core::Notification&) { ++m_tongzhi; });
    }
    int m_tongzhi = 0;
};

} // namespace

// The three pages side by side: title, page height, indicator text, tab bar and back.
TEST_F(WebPagesTest, TheThreePagesDifferOnlyWhereTheyShould) {
    struct Case {
        std::function<std::shared_ptr<TitledWebPage>()> make;
        const char* title;
        double pageHeight;
        const char* status;
        // True where covering the page gives the stretch back and returning takes it again; false
        // where the tab view stays stretched while covered.
        bool stretchesTabsOnEveryAppearance;
    };
    const double screen = ui::Screen::height();
    const Case cases[] = {
        {[] {
             auto page = std::make_shared<WebViewController>();
             page->setTitleH("直播间");
             return page;
         },
         "直播间", screen - 103, "加载中", true},
        {[] { return std::make_shared<BannerViewController>(); }, "", screen - ui::scaleHeight(64), "加载中",
         true},
        {[] { return std::make_shared<FoundWebViewController>(); }, "资讯详情", screen - 103, "加载中...",
         false},
    };
    for (const auto& c : cases) {
        auto page = c.make();
        page->setStrURL(site("activity/cfa2024.html"));
        push(page);
        EXPECT_EQ(page->bar().title->text(), c.title);
        EXPECT_EQ(page->bigView()->frame().height(), c.pageHeight) << c.title;
        EXPECT_EQ(tabsHeight(), screen + ui::TabBar::kHeight) << c.title;
        // The page arrived: the indicator shown on appearing is gone, and the text is the page's.
        EXPECT_EQ(ui::ProgressHud::shared().status(), c.status) << c.title;
        EXPECT_FALSE(ui::ProgressHud::shared().isVisible()) << c.title;
        EXPECT_NE(page->webView()->pageText().find("CFA一级2024冲刺班"), std::string::npos) << c.title;
        EXPECT_EQ(page->webView()->dataDetectorTypes(), ui::WebView::kDetectAll);

        // Covered by another screen and shown again.
        push(std::make_shared<ui::ViewController>());
        EXPECT_EQ(tabsHeight(), c.stretchesTabsOnEveryAppearance ? screen : screen + ui::TabBar::kHeight)
            << c.title;
        m_nav->popViewController(false);
        settle();
        EXPECT_EQ(tabsHeight(), screen + ui::TabBar::kHeight) << c.title;

        page->goBack();
        settle();
        EXPECT_EQ(top(), m_nav->viewControllers().front()) << c.title;
        EXPECT_EQ(tabsHeight(), screen) << c.title;
        EXPECT_FALSE(page->bigView()->superview()) << "the page area leaves at once";
    }
}

TEST_F(WebPagesTest, BackModesOfTheTitledPage) {
    for (bool back : {true, false}) {
        m_nav->setNavigationBarHidden(false);
        m_tabs->tabBar()->setHidden(true);
        auto page = std::make_shared<WebViewController>();
        page->setStrURL(site("live/on/8011.html"));
        page->setBack(back);
        push(page);
        // The bar is shown again after the push, so finding it hidden at the end can be put down
        // to goBack(). Mode true leaves the navigation bar shown and the tab bar hidden; mode
        // false ends with the navigation bar hidden and the tab bar shown.
        m_nav->setNavigationBarHidden(false);
        page->goBack();
        settle();
        EXPECT_EQ(m_nav->isNavigationBarHidden(), !back) << back;
        EXPECT_EQ(m_tabs->tabBar()->isHidden(), back) << back;
        // The mode is spent by one back: even the round that set it to true reads false now.
        EXPECT_FALSE(page->back());
    }
}

TEST_F(WebPagesTest, WithoutAnAddress) {
    // This page answers a missing address with an alert and builds no web view, whereas the banner
    // page below builds an empty one and stays silent.
    auto live = push(std::make_shared<WebViewController>());
    EXPECT_EQ(alertText(), "温馨提示/暂无相关直播");
    EXPECT_FALSE(live->webView()) << "no page is shown";
    EXPECT_FALSE(ui::ProgressHud::shared().isVisible()) << "nothing to wait for";
    dismissAlert();
    live->goBack();
    settle();
    EXPECT_NE(top(), live);

    // No address, or a text that makes no URL (a blank, a character outside ASCII): an empty page.
    for (const std::string& address :
         {std::string(), site("activity/cfa2024.html?from=首页"), site("activity/cfa2024.html?a b")}) {
        auto banner = std::make_shared<BannerViewController>();
        banner->setStrURL(address);
        push(banner);
        ASSERT_TRUE(banner->webView());
        EXPECT_EQ(banner->webView()->pageText(), "") << address;
        EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
        EXPECT_FALSE(ui::AlertCenter::shared().top());
    }
    // The same page addressed properly does load.
    auto banner = std::make_shared<BannerViewController>();
    // The escapes are the UTF-8 bytes of 首页, three per character, so the address is plain ASCII
    // while it carries the same query as the second one above.
    banner->setStrURL(site("activity/cfa2024.html?from=%E9%A6%96%E9%A1%B5"));
    push(banner);
    EXPECT_NE(banner->webView()->pageText().find("CFA一级2024冲刺班"), std::string::npos);
}

TEST_F(WebPagesTest, AFailedLoadDismissesTheIndicatorAndBackStillWorks) {
    auto page = std::make_shared<FoundWebViewController>();
    page->setStrURL(site("news/1.html"));
    // Registered before the push, so the single post expected at the end also shows that neither
    // appearing nor the failed load posts one.
    countTongzhi();
    push(page);
    EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
    EXPECT_TRUE(core::logContains("web page failed to load"));
    page->goBack();
    settle();
    EXPECT_EQ(tongzhiPosts(), 1);
    EXPECT_EQ(tabsHeight(), ui::Screen::height());
}

TEST_F(WebPagesTest, BackWhileLoadingPostsTongzhiOnceAndLeavesNoIndicator) {
    auto page = std::make_shared<FoundWebViewController>();
    page->setStrURL(site("activity/2024summer.html"));
    countTongzhi();
    // Pushed on the navigation controller directly, as the load has to be still pending here;
    // after the fixture's push() the other tests already find the page's text.
    m_nav->pushViewController(page, true);
    ASSERT_TRUE(ui::ProgressHud::shared().isVisible());
    // Covered before its page arrived: the indicator goes with it and comes back when it reappears.
    auto cover = std::make_shared<ui::ViewController>();
    m_nav->pushViewController(cover, false);
    EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
    m_nav->popViewController(false);
    EXPECT_TRUE(ui::ProgressHud::shared().isVisible());
    page->goBack();
    settle();
    EXPECT_EQ(top(), m_nav->viewControllers().front());
    EXPECT_EQ(tongzhiPosts(), 1);
    EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
}

TEST_F(WebPagesTest, LinksAndTelephoneNumbersOfAPageAreTappableInPlace) {
    auto page = std::make_shared<BannerViewController>();
    page->setStrURL(site("activity/cfa2024.html"));
    push(page);
    const auto links = ui::linksOfPage(*page->webView());
    // Asserted, since both entries are indexed below. The second link's address is its text
    // without the hyphens: 400-820-1234 gives tel:4008201234.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].text, "查看学校最新资讯");
    EXPECT_EQ(links[0].url, site("news/900101.html"));
    EXPECT_EQ(links[1].text, "400-820-1234");
    EXPECT_EQ(links[1].url, "tel:4008201234");
    ASSERT_TRUE(ui::tapLinkWithText(*page->webView(), "查看学校最新资讯"));
    settle();
    EXPECT_EQ(top(), page) << "a link loads in the same page";
    EXPECT_NE(page->webView()->pageText().find("Veltaro教育2024暑期课程全面开课"), std::string::npos);
}
