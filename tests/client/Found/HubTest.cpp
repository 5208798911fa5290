#include "DiscoveryFixture.h"

#include "client/App/HTTPRequest/MHBaseManager.h"
#include "client/Found/Controllers/BannerViewController.h"
#include "client/Found/Controllers/FoundDetailViewController.h"
#include "client/Found/Controllers/TypeViewController.h"
#include "client/Found/View/ZYHomeCell.h"
#include "client/ShopMall/ShopMallMainViewController.h"
#include "platform/ui/Application.h"
#include "server/src/methods/NewsFeed.h"

namespace {

class HubTest : public DiscoveryTest {
protected:
    void SetUp() override {
        DiscoveryTest::SetUp();
        FoundViewController::pageCounter() = 0;
    }
    std::shared_ptr<FoundViewController> openHub() { return show(std::make_shared<FoundViewController>()); }
    void keepHomeBanners(int count) {
        server().withDatabase([count](server::Database& db) {
            db.prepare("DELETE FROM banner WHERE scope = 0 AND position > ?").bind(1, count).run();
        });
    }
};

} // namespace

TEST_F(HubTest, TheNewsListIsAGetOfTheServiceWithOnlyTheBracesEscaped) {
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
        auto banner = std::dynamic_pointer_cast<ui::Button>(hub->scrollView()->viewWithTag(10086 + i));
        ASSERT_TRUE(banner) << i;
        ASSERT_TRUE(banner->currentBackgroundImage()) << "the picture was fetched while building";
        EXPECT_EQ(banner->currentBackgroundImage()->name(), hub->headImageArray()[i]);
    }
    EXPECT_EQ(hub->breakfastMenu().size(), 10u);
    EXPECT_EQ(hub->tableView()->numberOfRowsInSection(0), 10);
    EXPECT_TRUE(shows("Veltaro教育"));
    EXPECT_TRUE(shows("证劵从业"));
    hub->tableView()->setContentOffset({0, hub->headerView()->frame().height()});
    auto cell = std::dynamic_pointer_cast<ZYHomeCell>(hub->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(shows("最新资讯"));
    EXPECT_EQ(cell->titleLB()->text(), "Veltaro教育2024暑期课程全面开课");
}
