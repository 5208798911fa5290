/*
 * Exercises the profile hub, a screen that asks the server for the student's profile when it opens
 * and again when the user comes back to it. The tests put it on a navigation stack, let the reply
 * arrive, then read its labels, chips and avatar and the values left in SignInKeys. Other replies
 * are set up by injecting a fault for kProfile before the request goes out. SignOutTest adds a
 * window with two tabs, so that signing out can be seen to clear the stored sign-in and unwind
 * both navigation stacks.
 */
#include "PersonalTestFixture.h"

#include "client/App/FoundViewController.h"
#include "client/Personal/Controllers/PersonMainController.h"
#include "client/Personal/Controllers/PersonMainDetailsViewController.h"
#include "client/Personal/View/PersonSecondViewCell.h"
#include "client/ShopMall/Controllers/ShoppingController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

#include <nlohmann/json.hpp>

namespace {

const char* kProfile = "StudentWebService.asmx/GetUserMainInfo";

class ProfileHubTest : public PersonalTest {
protected:
    std::shared_ptr<PersonMainController> openHub() {
        auto hub = std::make_shared<PersonMainController>();
        push(hub);
        return hub;
    }
    // The interests row's chips as "name" for each one shown.
    static std::vector<std::string> chips(PersonMainController& hub) {
        auto cell = std::dynamic_pointer_cast<PersonSecondViewCell>(
            hub.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1)));
        std::vector<std::string> names;
        // A missing cell gives one marker entry, so it cannot be mistaken for a row whose chips
        // are all hidden.
        if (!cell) return {"(no cell)"};
        for (int i = 0; i < PersonSecondViewCell::kChipCount; ++i)
            if (!cell->customView(i)->isHidden()) names.push_back(cell->customView(i)->labName()->text());
        return names;
    }
    // The stated count and the real length of the list are separate arguments, so a reply can
    // contradict itself: ("2", 1, "1") claims two interests but lists only 领域1.
    static std::string profileReply(const std::string& proCount, int entries, const std::string& sex) {
        // Made an array explicitly: a default json value is null, and with no entries it would be
        // sent as null instead of [].
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < entries; ++i)
            list.push_back({{"ProID", std::to_string(i)}, {"ProName", "领域" + std::to_string(i + 1)}});
        nlohmann::json data = {{"ProCount", proCount}, {"S_Age", "30"},     {"S_Head", ""},
                               {"ProList", list},      {"S_Intro", "介绍"}, {"S_RealName", "某人"},
                               {"S_NickName", "某"},   {"S_Sex", sex}};
        return nlohmann::json{{"ResultState", "1"}, {"ResultData", data}}.dump();
    }
};

TEST_F(ProfileHubTest, ShowsTheProfileAndKeepsNameAndAvatarForTheMineTab) {
    auto hub = openHub();
    EXPECT_EQ(sent(kProfile, "StudentID"), "10001");
    EXPECT_TRUE(shows(hub, "小张同学"));
    EXPECT_TRUE(shows(hub, "正在备考证券从业，目标一次通过！"));
    EXPECT_EQ(hub->sexLabel()->text(), "♂");
    EXPECT_EQ(hub->ageLabel()->text(), "28");
    EXPECT_EQ(chips(*hub), (std::vector<std::string>{"证券从业", "银行从业"}));
    // The stored name is not the one on screen: the hub shows the nickname 小张同学 and keeps 张三.
    EXPECT_EQ(SignInKeys::name().text(), "张三");
    EXPECT_EQ(SignInKeys::headImg().text(), server().baseUrl() + "images/avatar/10001.png");
    // The avatar is the fetched picture cut round: corners clear, centre drawn.
    auto avatar = hub->headPortraitBtn()->backgroundImageForState(ui::ControlState::Normal);
    ASSERT_TRUE(avatar && avatar->hasPixels());
    // Pixels are four bytes each with alpha last, so byte 3 is the alpha of the top left corner.
    EXPECT_EQ(avatar->pixels()[3], 0);
    // Byte offset of the middle pixel: full rows above it, plus half a row, times four. For a 100
    // by 100 picture that is (50 * 100 + 50) * 4 = 20200, with its alpha at 20203.
    const std::size_t centre = (static_cast<std::size_t>(avatar->pixelHeight() / 2) * avatar->pixelWidth() +
                                avatar->pixelWidth() / 2) *
                               4;
    EXPECT_EQ(avatar->pixels()[centre + 3], 255);
}

TEST_F(ProfileHubTest, ChipsFollowTheCountButNeverPassTheListAndTheSexSignOnlyOneOrZero) {
    struct Case {
        std::string proCount;
        int entries;
        std::string sex;
        std::size_t chips;
        std::string sign;
    };
    // The chips shown are limited by the count, by the list and by the four places in the row: "7"
    // with 7 entries gives 4, "2" with 1 entry gives 1, "9" with none gives 0. A count that is no
    // number sets no limit, so "x" with 5 entries still fills all 4.
    const std::vector<Case> cases = {
        {"0", 0, "1", 0, "♂"}, {"1", 1, "0", 1, "♀"}, {"3", 3, "2", 3, ""},  {"7", 7, "", 4, ""},
        {"2", 1, "1", 1, "♂"}, {"x", 5, "男", 4, ""}, {"9", 0, "0", 0, "♀"},
    };
    for (const auto& c : cases) {
        injectFault(kProfile, server::Fault::bareText(profileReply(c.proCount, c.entries, c.sex)));
        auto hub = openHub();
        EXPECT_EQ(chips(*hub).size(), c.chips) << c.proCount << "/" << c.entries;
        // The count is shown as the text the server sent, even when it is "x".
        EXPECT_TRUE(shows(hub, c.proCount)) << c.proCount;
        EXPECT_EQ(hub->sexLabel()->text(), c.sign) << c.sex;
    }
}

TEST_F(ProfileHubTest, EveryReplyRebuildsTheScreenInPlaceAndAFailureKeepsIt) {
    auto hub = openHub();
    auto stack = hub->navigationController();
    auto editor = std::make_shared<PersonMainDetailsViewController>();
    stack->pushViewController(editor, false);
    stack->popViewController(false);
    settle();
    // One request from opening the hub and one more from the push and pop. The counts below would
    // be 2 if the second reply added its views beside the old ones.
    EXPECT_EQ(requestCount(kProfile), 2);
    const auto isSignOut = [](ui::View& view) {
        auto* button = dynamic_cast<ui::Button*>(&view);
        return button && button->currentTitle() == "退出登录";
    };
    EXPECT_EQ(count(hub->view(), isSignOut), 1);
    EXPECT_EQ(
        count(hub->view(), [](ui::View& view) { return dynamic_cast<ui::TableView*>(&view) != nullptr; }), 1);

    injectFault(kProfile, server::Fault::of(server::Fault::Kind::Http500));
    stack->pushViewController(std::make_shared<PersonMainDetailsViewController>(), false);
    stack->popViewController(false);
    settle();
    EXPECT_TRUE(shows(hub, "小张同学"));
    EXPECT_EQ(count(hub->view(), isSignOut), 1);
}

TEST_F(ProfileHubTest, ANicknameSavedInTheEditorShowsWhenTheHubComesBack) {
    auto hub = openHub();
    hub->didSelectRowAtIndexPath(*hub->tableView(), ui::IndexPath::forRow(0, 0));
    settle();
    auto editor = std::dynamic_pointer_cast<PersonMainDetailsViewController>(
        hub->navigationController()->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->nickText()->text(), "小张同学");
    editor->nickText()->setText("新昵称");
    // The hub is checked right after this tap, so saving must have both closed the editor and
    // brought the new nickname back.
    tap(editor, "保存");
    EXPECT_EQ(hub->navigationController()->topViewController(), hub);
    EXPECT_TRUE(shows(hub, "新昵称"));
}

class SignOutTest : public ProfileHubTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the window used below comes from it.
        ProfileHubTest::SetUp();
        // Both keys are filled so that signing out has one to forget, the project, and one to
        // keep, the name.
        SignInKeys::setPro(core::Value("14"));
        SignInKeys::setName(core::Value("张三"));
        m_discovery = ui::NavigationController::make(std::make_shared<FoundViewController>());
        // The student's cart left open in the discovery tab.
        m_discovery->pushViewController(std::make_shared<ShoppingController>(), false);
        // A plain root under the hub: each tab then holds two screens before signing out and one
        // after.
        m_mine = ui::NavigationController::make(std::make_shared<ui::ViewController>());
        m_tabs = std::make_shared<ui::TabBarController>();
        m_tabs->setViewControllers({m_discovery, m_mine});
        // Index 1 is m_mine, the tab that the hub is pushed into.
        m_tabs->setSelectedIndex(1);
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
        m_hub = std::make_shared<PersonMainController>();
        m_mine->pushViewController(m_hub, false);
        settle();
    }
    std::shared_ptr<ui::NavigationController> m_discovery;
    std::shared_ptr<ui::NavigationController> m_mine;
    std::shared_ptr<ui::TabBarController> m_tabs;
    std::shared_ptr<PersonMainController> m_hub;
};

TEST_F(SignOutTest, CancelChangesNothing) {
    EXPECT_TRUE(m_tabs->tabBar()->isHidden());
    tap(m_hub, "退出登录");
    EXPECT_EQ(topAlert(), "温馨提示/你确定要退出吗？");
    ui::AlertCenter::shared().answer("取消");
    EXPECT_EQ(SignInKeys::login().text(), "YES");
    EXPECT_EQ(SignInKeys::accessToken().text(), "10001");
    EXPECT_EQ(m_mine->viewControllers().size(), 2u);
    EXPECT_EQ(m_discovery->viewControllers().size(), 2u);
}

TEST_F(SignOutTest, ConfirmForgetsTheStudentAndReturnsBothTabsToTheirRoots) {
    tap(m_hub, "退出登录");
    // Cleared after the alert is up and before it is answered, so the log holds only what is sent
    // once the student has confirmed.
    clearRequestLog();
    ui::AlertCenter::shared().answer(1);
    settle();
    // Showing the discovery tab lets its root send its own requests, which must not carry the
    // student's number any more either.
    m_tabs->setSelectedIndex(0);
    settle();
    for (const auto& request : requestLog())
        for (const auto& value : request.paramValues)
            EXPECT_NE(value, kStudent) << request.path;
    EXPECT_EQ(SignInKeys::login().text(), "NO");
    EXPECT_TRUE(SignInKeys::pro().isMissing());
    EXPECT_TRUE(SignInKeys::accessToken().isMissing());
    EXPECT_EQ(SignInKeys::name().text(), "张三");
    EXPECT_EQ(m_mine->viewControllers().size(), 1u);
    EXPECT_EQ(m_discovery->viewControllers().size(), 1u);
}

} // namespace
