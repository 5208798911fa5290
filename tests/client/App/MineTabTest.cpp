/*
 * Shows the 我的 tab in a real window against the test server and checks its header and its grid of
 * features. The screen asks for the feature switches on each appearance and builds both parts from
 * the reply and from the sign-in data in UserDefaults, so a test changes the server or the
 * defaults first and then makes the tab appear. Pushing an empty screen and popping it is how a
 * test causes another appearance. The later tests hold a picture, a sign-in or the switches back
 * on the server to fix the order in which replies arrive.
 */
#include "AccountTestFixture.h"

#include "client/App/PersonViewController.h"
#include "client/App/UserInfoViewController.h"
#include "client/Personal/Controllers/PersonMainController.h"
#include "client/QuestionBank/Practice/TKHomePageViewController.h"
#include "client/ShopMall/Controllers/ShoppingController.h"
#include "client/Video/DWOfflineViewController.h"
#include "client/Video/MyClassViewController.h"
#include "platform/ui/TabBarController.h"
#include "tests/support/PictureHost.h"

namespace {

using Switch = server::SchoolServer::FeatureSwitch;

// The names must match exactly for a tap to work; the grid test shows that names without 我的 leave
// the buttons visible but unconnected.
const std::vector<Switch> kAllOn = {{"我的课程", "1"}, {"我的题库", "1"}, {"我的购物车", "1"},
                                    {"我的圈子", "1"}, {"我的收藏", "1"}, {"我的缓存", "1"}};

class MineTabTest : public AccountTest {
protected:
    // Waits until the switches have arrived, so the header and grid exist on return.
    void showMineTab() {
        presentMineTab();
        settle();
    }
    // Builds a fresh set of controllers and returns before any reply, for tests that look at the
    // state in between.
    void presentMineTab() {
        m_mine = std::make_shared<UserInfoViewController>();
        m_stack = ui::NavigationController::make(m_mine);
        m_tabs = std::make_shared<ui::TabBarController>();
        m_tabs->setViewControllers({m_stack});
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
    }
    // Writes the stored sign-in directly, without a request. A tab already on screen is not told,
    // so call this before showing it or cause another appearance afterwards. The status "0" hides
    // the settings button.
    static void signIn(const char* status = "1") {
        auto& defaults = core::UserDefaults::standard();
        defaults.setObject(core::Value("YES"), "login");
        defaults.setObject(core::Value("10001"), "access_token");
        defaults.setObject(core::Value("张三"), "name");
        defaults.setObject(core::Value(status), "status");
    }
    // Finds the button by its tag, since the grid also holds views that are not buttons. Returns
    // null before the first switches have arrived. Look the button up again after each appearance,
    // because a successful reply replaces the whole grid.
    std::shared_ptr<ui::Button> gridButton(int position) const {
        if (!m_mine->buttonView()) return nullptr;
        for (const auto& view : m_mine->buttonView()->subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view);
                button && button->tag() == position)
                return button;
        return nullptr;
    }
    // What a tap on a grid position leads to: the class of the screen pushed or presented, the
    // alert's message, or "nothing".
    std::string outcomeOfTap(int position) {
        // A push is recognised by the stack growing beyond this size, so it has to be read before
        // the tap.
        const auto before = m_stack->viewControllers().size();
        ui::AlertCenter::shared().reset();
        gridButton(position)->tap();
        settle();
        std::string outcome = "nothing";
        // A presented screen is looked for first, then a pushed one, then an alert. Both kinds of
        // screen are closed again, so the next tap starts from the tab's root.
        if (auto presented = m_tabs->presentedViewController()) {
            auto stack = std::dynamic_pointer_cast<ui::NavigationController>(presented);
            outcome = stack ? stack->topViewController()->className() : presented->className();
            m_tabs->dismissViewController(false);
        } else if (m_stack->viewControllers().size() > before) {
            outcome = m_stack->topViewController()->className();
            m_stack->popToRootViewController(false);
        } else if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertCenter::shared().top())) {
            outcome = alert->message();
        }
        // Coming back to the tab requests the switches again; waiting here lets the new grid
        // replace the old one before the caller looks up another button.
        settle();
        return outcome;
    }

    std::shared_ptr<UserInfoViewController> m_mine;
    std::shared_ptr<ui::NavigationController> m_stack;
    std::shared_ptr<ui::TabBarController> m_tabs;
};

} // namespace

// "1" opens the feature, "0" hides its button and "2" leaves it visible with the not-yet alert,
// except 我的题库, where a tap does nothing. 我的圈子 and 我的收藏 show the alert whenever they are visible,
// even with "1". A feature the server does not name stays visible, and apart from those two a tap
// on it does nothing.
TEST_F(MineTabTest, TheGridFollowsTheServerSwitches) {
    const char* kNotYet = "亲爱的，此功能尚未开发";
    struct Case {
        std::vector<Switch> rows;
        std::vector<bool> hidden;          // per position
        // Entries at hidden positions are never compared; they only keep the list aligned with the
        // positions.
        std::vector<std::string> outcomes; // per position
    };
    const std::vector<Case> cases = {
        {kAllOn,
         {false, false, false, false, false, false},
         {"MyClassViewController", "TKHomePageViewController", "ShoppingController", kNotYet, kNotYet,
          "DWOfflineViewController"}},
        {{{"我的课程", "2"},
          {"我的题库", "2"},
          {"我的购物车", "0"},
          {"我的圈子", "0"},
          {"我的收藏", "1"},
          {"我的缓存", "2"}},
         {false, false, true, true, false, false},
         {kNotYet, "nothing", "nothing", kNotYet, kNotYet, kNotYet}},
        {{{"课程", "1"}, {"题库", "1"}, {"购物车", "1"}, {"圈子", "1"}, {"收藏", "1"}, {"缓存", "1"}},
         {false, false, false, false, false, false},
         {"nothing", "nothing", "nothing", kNotYet, kNotYet, "nothing"}},
        {{{"我的课程", "1"}, {"我的题库", "0"}},
         {false, true, false, false, false, false},
         {"MyClassViewController", "nothing", "nothing", kNotYet, kNotYet, "nothing"}},
    };
    // Signed out, taps would lead to the sign-in sheet instead of the outcomes listed.
    signIn();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Has to precede showMineTab, which fetches the switches as the tab appears.
        m_server->setFeatureSwitches(cases[i].rows);
        showMineTab();
        for (int position = 0; position < UserInfoViewController::kFeatureCount; ++position) {
            SCOPED_TRACE("case " + std::to_string(i) + ", position " + std::to_string(position));
            ASSERT_TRUE(gridButton(position));
            EXPECT_EQ(gridButton(position)->isHidden(), cases[i].hidden[position]);
            if (!cases[i].hidden[position]) {
                EXPECT_EQ(outcomeOfTap(position), cases[i].outcomes[position]);
            }
        }
    }
}

TEST_F(MineTabTest, MyClassesGetTheSignedInStudent) {
    m_server->setFeatureSwitches(kAllOn);
    signIn();
    showMineTab();
    // No settle follows: the class list is pushed within the tap itself.
    gridButton(0)->tap();
    auto classes = std::dynamic_pointer_cast<MyClassViewController>(m_stack->topViewController());
    ASSERT_TRUE(classes);
    EXPECT_EQ(classes->userId(), "10001");
    // The container grows by 49 beyond the screen, which moves its bottom edge out of sight;
    // popping brings the frame back to the screen's bounds.
    EXPECT_EQ(m_tabs->view()->frame().height(), ui::Screen::height() + 49); // the tab bar is pushed away
    m_stack->popViewController(false);
    settle();
    EXPECT_EQ(m_tabs->view()->frame(), ui::Screen::bounds());
}

// For a signed-out student the sign-in sheet takes precedence over the switches: position 0 is set
// to "2" and positions 4 and 5 are not named, yet all three present it.
TEST_F(MineTabTest, ASignedOutStudentIsSentToSignInAtOnce) {
    m_server->setFeatureSwitches({{"我的课程", "2"}, {"我的题库", "0"}});
    core::UserDefaults::standard().setObject(core::Value("NO"), "login");
    // A stored token alone does not count as signed in; "login" decides.
    core::UserDefaults::standard().setObject(core::Value("10005"), "access_token"); // the shared account
    showMineTab();
    ASSERT_TRUE(button(m_mine, "点此登录"));
    EXPECT_FALSE(m_mine->nameLB());
    for (int position : {0, 4, 5}) {
        gridButton(position)->tap();
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(m_tabs->presentedViewController());
        ASSERT_TRUE(stack) << position;
        EXPECT_EQ(stack->topViewController()->className(), "PersonViewController");
        // Closed before the next round, so the sheet found there comes from that round's tap.
        m_tabs->dismissViewController(false);
    }
}

TEST_F(MineTabTest, EveryAppearanceRebuildsOneHeaderAndOneGrid) {
    showMineTab();
    // Each push and pop makes the tab disappear and appear once: four rounds after the first
    // showing give the five requests expected below.
    for (int i = 0; i < 4; ++i) {
        m_stack->pushViewController(std::make_shared<ui::ViewController>(), false);
        m_stack->popViewController(false);
        settle();
    }
    EXPECT_EQ(requestCount("AppActionName.asmx/GetButtonStatus"), 5);
    // Signed out: the header image, the avatar, the sign-in button and the grid.
    EXPECT_EQ(m_mine->view()->subviews().size(), 4u);
    // The count has to stay at 12 after five appearances; a grid added to instead of replaced
    // would have grown.
    EXPECT_EQ(m_mine->buttonView()->subviews().size(), 12u);

    // The stored sign-in changes nothing on screen yet, so one more appearance follows to rebuild
    // the header.
    signIn();
    m_stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    m_stack->popViewController(false);
    settle();
    // Signed in: the header image, the avatar, the settings button, the name and the grid.
    EXPECT_EQ(m_mine->view()->subviews().size(), 5u);
    EXPECT_EQ(m_mine->nameLB()->text(), "张三");
}

TEST_F(MineTabTest, AFailedSwitchRequestKeepsWhatIsShown) {
    showMineTab();
    // Kept to compare identity: the same object afterwards means the grid was not rebuilt, not
    // merely that it looks alike.
    auto grid = m_mine->buttonView();
    // Set after the first showing, so there is a grid to keep when the next request fails.
    m_server->setFault("AppActionName.asmx/GetButtonStatus", server::Fault::of(server::Fault::Kind::Http500));
    m_stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    m_stack->popViewController(false);
    settle();
    EXPECT_EQ(m_mine->buttonView(), grid);
    EXPECT_EQ(m_mine->view()->subviews().size(), 4u);
}

// Each tap restarts a wait of about 0.2. With taps at 0, 0.1 and 0.2, nothing is pushed at 0.39,
// although the first two taps are by then older than 0.2; at 0.41 a single hub is on the stack.
TEST_F(MineTabTest, QuickTapsOnSettingsPushOneHubAfterTheLast) {
    signIn();
    showMineTab();
    auto settings = m_mine->setBtn();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->isHidden());
    settings->tap();
    advance(0.1);
    settings->tap();
    advance(0.1);
    settings->tap();
    advance(0.19);
    EXPECT_EQ(m_stack->viewControllers().size(), 1u);
    advance(0.02);
    EXPECT_EQ(m_stack->viewControllers().size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<PersonMainController>(m_stack->topViewController()));
}

TEST_F(MineTabTest, TheSignedInHeaderShowsTheAvatarAndHidesSettingsInPublicLogin) {
    signIn("0");
    core::UserDefaults::standard().setObject(core::Value(m_server->baseUrl() + "images/avatar/10001.png"),
                                             "headImg");
    showMineTab();
    EXPECT_TRUE(m_mine->setBtn()->isHidden());
    auto picture = m_mine->headPortraitBtn()->backgroundImageForState(ui::ControlState::Normal);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->name(), m_server->baseUrl() + "images/avatar/10001.png");

    // An avatar that cannot be loaded ends with no background image at all, neither the picture
    // shown before nor "avatar.png".
    core::UserDefaults::standard().setObject(core::Value(m_server->baseUrl() + "images/avatar/none.png"),
                                             "headImg");
    m_stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    m_stack->popViewController(false);
    settle();
    EXPECT_FALSE(m_mine->headPortraitBtn()->backgroundImageForState(ui::ControlState::Normal));
}

// An avatar whose host does not answer holds nothing up: the header is built at once with
// "avatar.png", and the student's picture replaces it when it comes.
TEST_F(MineTabTest, AnAvatarFromAStalledHostLetsTheHeaderShowAtOnce) {
    support::PictureHost pictures;
    signIn();
    core::UserDefaults::standard().setObject(core::Value(pictures.url("stalled/avatar.png")), "headImg");
    // Not showMineTab, since the checks below need the moment before the picture has arrived.
    presentMineTab();
    // Both conditions matter: the header must be built, and the picture request must already be
    // waiting at its host, so the name and "avatar.png" are seen during the stall.
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return m_mine->headPortraitBtn() && pictures.waiting() == 1; }, 10));
    EXPECT_EQ(m_mine->nameLB()->text(), "张三");
    EXPECT_EQ(m_mine->headPortraitBtn()->backgroundImageForState(ui::ControlState::Normal)->name(),
              "avatar.png");
    pictures.release();
    settle();
    EXPECT_EQ(m_mine->headPortraitBtn()->backgroundImageForState(ui::ControlState::Normal)->name(),
              pictures.url("stalled/avatar.png"));
}

// The avatar fetched on the first appearance is shown at once when the header is built again on the
// next: no flicker to "avatar.png", and no second fetch.
TEST_F(MineTabTest, TheAvatarShowsAtOnceWhenTheTabAppearsAgain) {
    signIn();
    const std::string avatar = m_server->baseUrl() + "images/avatar/10001.png";
    core::UserDefaults::standard().setObject(core::Value(avatar), "headImg");
    showMineTab();
    ASSERT_EQ(m_mine->headPortraitBtn()->backgroundImageForState(ui::ControlState::Normal)->name(), avatar);

    // The header is built anew on each successful appearance, so a different button object marks
    // the moment it has been replaced.
    const auto first = m_mine->headPortraitBtn();
    m_stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    m_stack->popViewController(false);
    // Stops as soon as the new button exists, without settling, so a picture that still had to be
    // fetched would not be there yet.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return m_mine->headPortraitBtn() != first; }, 10));
    auto picture = m_mine->headPortraitBtn()->backgroundImageForState(ui::ControlState::Normal);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->name(), avatar) << "shown as the header is built";
    settle();
    // Counted after settling, so a second fetch started late would be included.
    EXPECT_EQ(requestCount("images/avatar/10001.png"), 1);
}

// The student taps 登录 and, the reply being slow, closes the sign-in with its back arrow: the tab shows
// again, signed out. The reply then signs him in, and the tab shows him signed in: his name, and 我的课程
// opens his classes instead of asking him to sign in again.
TEST_F(MineTabTest, ASignInAnsweredAfterItsSheetWasClosedShowsOnTheTab) {
    m_server->setFeatureSwitches(kAllOn);
    core::UserDefaults::standard().setObject(core::Value("NO"), "login");
    showMineTab();
    tapButton(m_mine, "点此登录");
    auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(m_tabs->presentedViewController());
    ASSERT_TRUE(sheet);
    // This local hides the fixture's signIn() for the rest of the test; here the sign-in goes
    // through the screen and the server.
    auto signIn = std::dynamic_pointer_cast<PersonViewController>(sheet->topViewController());
    ASSERT_TRUE(signIn);
    typeInto(signIn, "手机号/用户名", "zhangsan");
    typeInto(signIn, "密码", "123456");
    // Keeps the sign-in reply at the server until releaseDelayed(), so the sheet can be closed
    // while it is outstanding.
    m_server->setFault("StudentWebService.asmx/CheckLoginTwo",
                       server::Fault::of(server::Fault::Kind::Delay, true));
    button(signIn, "登录")->tap();
    // A tap on 登录 acts only after a short wait on the test clock; moving it by 0.25 gets past
    // that.
    m_clock->set(m_clock->now() + 0.25);
    // Going back before the server holds the request would test a sign-in that was never sent.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return m_server->delayedCount() > 0; }, 5));
    const auto grid = m_mine->buttonView();
    signIn->goBack();
    ASSERT_FALSE(m_tabs->presentedViewController());
    // A new grid shows that the switches requested on return have been answered, so the signed-out
    // header checked next is the rebuilt one.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return m_mine->buttonView() != grid; }, 5));
    ASSERT_TRUE(button(m_mine, "点此登录"));

    // Cleared before the release, so requests sent from here on are answered without delay.
    m_server->clearFaults();
    m_server->releaseDelayed();
    settle();
    EXPECT_EQ(core::UserDefaults::standard().objectForKey("login").text(), "YES");
    // The test causes no further appearance, so the tab on screen must have updated itself when
    // the sign-in was stored.
    EXPECT_FALSE(button(m_mine, "点此登录"));
    ASSERT_TRUE(m_mine->nameLB());
    EXPECT_EQ(m_mine->nameLB()->text(), "张三");
    EXPECT_EQ(outcomeOfTap(0), "MyClassViewController");
}

// The student signs in from a screen of the other tab, closes the sheet before the reply and opens 我的
// for the first time while its switches are slow to come. The sign-in is stored meanwhile, so the grid
// those switches build shows him signed in, not 点此登录.
TEST_F(MineTabTest, ASignInStoredBeforeTheTabsFirstSwitchesShowsOnThem) {
    m_server->setFeatureSwitches(kAllOn);
    core::UserDefaults::standard().setObject(core::Value("NO"), "login");
    auto found = std::make_shared<ui::ViewController>();
    // Built by hand instead of with presentMineTab, because the tab must not appear yet: it sits
    // second, behind the selected first tab.
    m_mine = std::make_shared<UserInfoViewController>();
    m_stack = ui::NavigationController::make(m_mine);
    m_tabs = std::make_shared<ui::TabBarController>();
    m_tabs->setViewControllers({ui::NavigationController::make(found), m_stack});
    m_window->setRootViewController(m_tabs);
    m_window->makeKeyAndVisible();
    auto signIn = std::make_shared<PersonViewController>();
    found->presentViewController(ui::NavigationController::make(signIn), false);
    settle();
    typeInto(signIn, "手机号/用户名", "zhangsan");
    typeInto(signIn, "密码", "123456");
    button(signIn, "登录")->tap();
    // The tap's step sends the sign-in; its reply comes only once the loop runs again.
    m_clock->set(m_clock->now() + 0.25);
    core::RunLoop::main().runOnce();
    signIn->goBack();
    // Set just before the tab is selected, so its very first request for switches is the one held;
    // the sign-in is already on its way and is not affected.
    m_server->setFault("AppActionName.asmx/GetButtonStatus",
                       server::Fault::of(server::Fault::Kind::Delay, true));
    m_tabs->setSelectedIndex(1);
    // Waits on the stored value, because nothing on the tab can show the sign-in yet.
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [] { return core::UserDefaults::standard().objectForKey("login").text() == "YES"; }, 5));
    // Confirms the order this test is about: signed in, with no header or grid built so far.
    ASSERT_FALSE(m_mine->buttonView()) << "the switches are still on their way";

    m_server->clearFaults();
    m_server->releaseDelayed();
    settle();
    ASSERT_TRUE(m_mine->buttonView());
    // The header must be built from the defaults as they are when the switches arrive, not as they
    // were when the tab appeared.
    EXPECT_FALSE(button(m_mine, "点此登录"));
    ASSERT_TRUE(m_mine->nameLB());
    EXPECT_EQ(m_mine->nameLB()->text(), "张三");
    EXPECT_EQ(outcomeOfTap(0), "MyClassViewController");
}
