/*
 * Launches the application delegate against a server and checks the screens, defaults, alerts,
 * download lists and playback proxy that result. launch() is the heart of it: called again in the
 * same test it ends the previous run and starts a new one over the same home, so tests can check
 * what survives a restart. Network changes, activation and returned URLs are fed in through the
 * platform's shared objects, which are reset around each test. A second fixture swaps the server
 * for one that sends scripted replies, for shapes such as nulls and arrays in the wrong place.
 */
#include "client/App/AppDelegate.h"
#include "client/App/AppConfig.h"
#include "client/App/Basics/CleanClass.h"
#include "client/App/FoundViewController.h"
#include "client/App/HTTPRequest/MHBaseManager.h"
#include "client/App/WelcomeViewController.h"
#include "client/Video/DWDownloadItem.h"
#include "client/Video/DWDownloadItems.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/PaymentClient.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "server/SchoolServer.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/StandardError.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

namespace {

using net::Reachability;
using support::standardErrorOf;

// The application launched against the stand-in server in a fresh home, with a manual clock.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        loop.reset();
        loop.setClock(std::make_shared<core::ManualClock>());
        std::string pattern = std::filesystem::temp_directory_path().string() + "/veltaro-app-XXXXXX";
        // mkdtemp writes the chosen name into the string's own buffer, so pattern holds the real
        // path afterwards.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        m_home = pattern;
        core::Sandbox::setRoot(m_home);
        resetPlatform();
        // Port 0 lets the system choose a free port, so parallel test runs do not compete for a
        // fixed one. Tests that care about the port set their own.
        AppConfig::setPlaybackProxyPort(0);
        // Records the exit status instead of letting the application end the test process.
        ui::Application::shared().setExitHook([this](int status) { m_exitStatus = status; });

        m_server = std::make_unique<server::SchoolServer>();
        ASSERT_TRUE(m_server->start()) << m_server->lastError();
        useServer(m_server->baseUrl());
    }

    void TearDown() override {
        // Settles while the server and the delegate still exist, so requests under way can be
        // answered before either goes.
        core::RunLoop::main().settle();
        resetPlatform();
        core::RunLoop::main().reset();
        m_server.reset();
        AppConfig::reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    static void resetPlatform() {
        ui::Application::shared().reset();
        // The hook set in SetUp captures the fixture, so it must not outlive it. This also means
        // that launch() has to install it again after a relaunch.
        ui::Application::shared().setExitHook(nullptr);
        ui::AlertCenter::shared().reset();
        ui::ProgressHud::shared().reset();
        core::NotificationCenter::defaultCenter().reset();
        Reachability::reset();
        services::SocialClient::shared().reset();
        services::PaymentClient::shared().reset();
    }

    static void useServer(const std::string& baseUrl) {
        MHBaseManager::setServiceBaseAddress(baseUrl);
        AppConfig::setSiteBaseAddress(baseUrl);
    }

    // Launches a new run over the home (the previous run ends first, as a relaunch; then between the
    // runs whatever plants files in the home, or makes the new run's looks at them fail).
    std::shared_ptr<AppDelegate> launch(bool settleAfter = true,
                                        const std::function<void()>& betweenRuns = {}) {
        // A delegate left in the application marks a run in progress. The first launch of a test
        // has none and skips both the ending of the old run and the reload, so defaults set before
        // it stay as they are.
        const bool relaunch = ui::Application::shared().delegate() != nullptr;
        if (relaunch) {
            // Ending the old run writes its lists to the home, as going to the background does.
            // The settling lets that finish before the platform is reset under it.
            ui::Application::shared().resignActive();
            core::RunLoop::main().settle();
            resetPlatform();
            ui::Application::shared().setExitHook([this](int status) { m_exitStatus = status; });
        }
        // Placed after the old run's last write, which would otherwise replace the planted files,
        // and before the reload, so that planted read faults already hit the new run's first look
        // at the defaults.
        if (betweenRuns) betweenRuns();
        if (relaunch) core::UserDefaults::standard().reload();
        auto delegate = std::make_shared<AppDelegate>();
        ui::Application::shared().setDelegate(delegate);
        ui::Application::shared().launch();
        // Without settling, the caller sees the state before the first server reply, when the
        // window has no root screen yet.
        if (settleAfter) core::RunLoop::main().settle();
        return delegate;
    }

    int requestCount(const std::string& path) const {
        int count = 0;
        for (const auto& entry : m_server->requestLog())
            count += entry.path.find(path) != std::string::npos;
        return count;
    }

    static core::Value stored(const char* key) { return core::UserDefaults::standard().objectForKey(key); }
    static std::string topAlertText() {
        // Takes any kind of prompt, and gives "" when none is shown.
        auto top = ui::AlertCenter::shared().top();
        return top ? top->title() + "/" + top->message() : "";
    }

    // The tab bar the person sees: the window's root, or pushed on the welcome stack.
    static std::shared_ptr<ui::TabBarController> shownTabBar(const AppDelegate& app) {
        auto root = app.window()->rootViewController();
        if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(root)) return tabs;
        if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(root))
            return std::dynamic_pointer_cast<ui::TabBarController>(stack->topViewController());
        return nullptr;
    }

    // Writes a list file without going through the application, as an earlier run would have left
    // it. The states {4, 1} give item V0 titled 第1讲 in state 4 and V1 titled 第2讲 in state 1.
    static void writeList(const char* fileName, const std::vector<VideoDownloadStatus>& states) {
        DWDownloadItems list;
        auto items = std::make_shared<DWDownloadItems::ItemArray>();
        for (std::size_t i = 0; i < states.size(); ++i) {
            auto item = std::make_shared<DWDownloadItem>();
            item->setVideoId("V" + std::to_string(i));
            item->setTitleStr("第" + std::to_string(i + 1) + "讲");
            item->setSectionStr("会计-基础");
            item->setVideoDownloadStatus(states[i]);
            items->push_back(item);
        }
        list.setItems(items);
        ASSERT_TRUE(list.writeToPlistFile(fileName));
    }

    std::string m_home;
    std::unique_ptr<server::SchoolServer> m_server;
    // Empty until the exit hook runs, so that no exit can be told from an exit with status 0.
    std::optional<int> m_exitStatus;
};

TEST(AppDelegateVersion, ComparesTheDotSeparatedNumbers) {
    struct Case {
        const char* server;
        const char* local;
        bool newer;
    };
    // Parts compare as numbers: 1.2.10 beats 1.2.9 because 10 > 9, though as text it would lose. A
    // missing or empty part counts as 0, so 1.0 equals 1.0.0, and 1..9 beats 1.0.8 at the third
    // part. The twenty nines do not fit in 64 bits and must still come out larger than 1.
    const Case cases[] = {
        {"1.2.4", "1.2.3", true},  {"1.3.0", "1.2.9", true},
        {"0.9.9", "1.0.0", false}, {"1.2.10", "1.2.9", true},
        {"10.0.0", "9.9.9", true}, {"1.0.0", "1.0.0", false},
        {"1.0", "1.0.0", false},   {"2", "1.9.9", true},
        {"1.0.1", "1.0", true},    {"", "1.0.0", false},
        {"abc", "0.0.1", false},   {"1.2.3b", "1.2.3", false},
        {"1..9", "1.0.8", true},   {"99999999999999999999", "1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppDelegate::isNewerVersion(c.server, c.local), c.newer)
            << c.server << " against " << c.local;
}

TEST_F(AppDelegateTest, FirstLaunchShowsTheWelcomePagesWhoseButtonLeadsIntoTheTabs) {
    auto app = launch(false);
    EXPECT_FALSE(app->window()->rootViewController()) << "no screen before the switch reply";
    // Both flags are written during the launch itself, before a reply from the server.
    EXPECT_TRUE(stored("everLaunched").boolValue());
    EXPECT_TRUE(stored("firstLaunch").boolValue());
    core::RunLoop::main().settle();

    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(app->window()->rootViewController());
    ASSERT_TRUE(stack);
    auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(stack->topViewController());
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    EXPECT_EQ(stored("login").text(), "NO");
    EXPECT_EQ(stored("status").text(), "1");
    EXPECT_EQ(requestCount("CheckLoginTwo"), 0);

    // The enter button answers at the same screen point on both pages.
    ui::Point point = welcome->enterButton()->frameInWindow().center();
    // The pages scroll under a button that must stay put. Testing the second page first and then
    // the first shows that the hit does not depend on the order of scrolling.
    for (double page : {1.0, 0.0}) {
        welcome->scrollView()->setContentOffset({ui::Screen::width() * page, 0});
        auto hit = app->window()->hitTest(point);
        EXPECT_EQ(hit.get(), welcome->enterButton().get()) << "page " << page;
    }
    welcome->scrollView()->setContentOffset({ui::Screen::width(), 0});
    ASSERT_TRUE(ui::query::tapAt(app->window(), point));
    core::RunLoop::main().settle();

    auto tabs = shownTabBar(*app);
    ASSERT_TRUE(tabs) << "the tab bar is pushed on the welcome stack";
    // The tabs come on top of the welcome pages, so the window's root is unchanged. After a
    // relaunch the tab bar is the root itself, and shownTabBar copes with both.
    EXPECT_EQ(app->window()->rootViewController(), stack);
    ASSERT_EQ(tabs->viewControllers().size(), 2u);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_FALSE(tabs->tabBar()->isTranslucent());
    EXPECT_EQ(tabs->tabBar()->tintColor(), ui::Color::rgb(41, 204, 216));
    const char* titles[] = {"发现", "我的"};
    const char* images[][2] = {{"discover.png", "discover_f.png"}, {"my.png", "my_f.png"}};
    for (int i = 0; i < 2; ++i) {
        auto tabStack = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers()[i]);
        ASSERT_TRUE(tabStack);
        EXPECT_TRUE(tabStack->isNavigationBarHidden());
        auto item = tabStack->tabBarItem();
        EXPECT_EQ(item->title(), titles[i]);
        EXPECT_EQ(item->image()->name(), images[i][0]);
        EXPECT_EQ(item->selectedImage()->name(), images[i][1]);
        EXPECT_EQ(item->image()->renderingMode(), ui::Image::RenderingMode::AlwaysOriginal);
        EXPECT_EQ(item->selectedImage()->renderingMode(), ui::Image::RenderingMode::AlwaysOriginal);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<FoundViewController>(
        std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers()[0])
            ->topViewController()));

    // The next run is not a first launch: straight to the tabs.
    auto again = launch();
    EXPECT_FALSE(stored("firstLaunch").boolValue());
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::TabBarController>(again->window()->rootViewController()));
}

TEST_F(AppDelegateTest, ATemporaryFileLeftByAKilledWriteIsGoneAfterTheNextStart) {
    // What a kill between writing and renaming the download list leaves.
    const std::string left = core::Sandbox::documents() + "/downloadFinishItems.plist.tmp.Ab12Cd";
    ASSERT_TRUE(core::writeFileAtomically(left, "half a list"));
    // Makes the file five minutes old, like one left by an earlier run and not one being written
    // now.
    std::filesystem::last_write_time(left,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5));

    launch();

    EXPECT_FALSE(core::pathStatus(left).exists());
    // The count of 1 in the message shows that just the planted file was cleared.
    EXPECT_TRUE(core::logContains("已清除 1 个未完成的临时文件"));
}

// A start that cannot look at the defaults' file (a failing device's EIO) cannot tell whether it is
// there: it tries again, and when every look fails it runs without the file and writes nothing over it
// at its end. The next start finds the student signed in, with every key of his sign-in.
TEST_F(AppDelegateTest, AStartThatCannotLookAtTheDefaultsSignsNobodyOut) {
    launch();
    auto& defaults = core::UserDefaults::standard();
    const std::pair<const char*, const char*> signIn[] = {{"access_token", "10001"},
                                                          {"login", "YES"},
                                                          {"name", "张三"},
                                                          {"headImg", "http://127.0.0.1/head/10001.png"},
                                                          {"uuid", "10001"}};
    for (const auto& [key, value] : signIn)
        defaults.setObject(core::Value(value), key);
    // The sign-in must be on disk before the faults begin, since the later runs read it from
    // there.
    ASSERT_TRUE(defaults.synchronize());
    // One failure is made good by the next try. kReadAttempts failures use up the tries, and that
    // run has to do without the file.
    for (const int failures : {1, core::UserDefaults::kReadAttempts}) {
        SCOPED_TRACE(std::to_string(failures) + " looks fail");
        launch(true, [&] { core::failStatsForTesting(core::UserDefaults::kFileName, EIO, failures); });
        // When every look fails the run has no stored sign-in to show, so the check applies only
        // to the recovered run.
        if (failures < core::UserDefaults::kReadAttempts) {
            EXPECT_EQ(stored("login").text(), "YES") << "read on the next try";
        }
        core::clearReadFaultsForTesting();
        // This launch first ends the run that could not read the file. That is the moment at which
        // its nearly empty defaults could replace the sign-in, so finding the five keys afterwards
        // proves they were not written over.
        launch();
        for (const auto& [key, value] : signIn)
            EXPECT_EQ(stored(key).text(), value) << key;
    }
}

TEST_F(AppDelegateTest, PublicLoginSignsTheSharedAccountInUnlessAStudentSignedInHimself) {
    // The three values are the account, its password and the switch. They come back below as
    // userState, pwdState and status, with "0" choosing the shared account.
    m_server->setPublicLogin({"gongkaike", "gk123456", "0"});
    auto app = launch();
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::NavigationController>(app->window()->rootViewController()))
        << "the welcome stack replaced the tab bar";
    EXPECT_EQ(stored("status").text(), "0");
    // The shared account gets a token but login stays NO, which is how later starts tell it from a
    // student's own sign-in.
    EXPECT_EQ(stored("login").text(), "NO");
    EXPECT_EQ(stored("access_token").text(), "10005");
    EXPECT_EQ(stored("name").text(), "公开课学员");
    EXPECT_EQ(stored("userState").text(), "gongkaike");
    EXPECT_EQ(stored("pwdState").text(), "gk123456");
    // Neither a last account nor a date is kept for the shared account.
    EXPECT_TRUE(stored("uuid").isMissing());
    EXPECT_TRUE(stored("date").isMissing());

    // A student who signed in himself keeps the normal mode whatever the switch says.
    core::UserDefaults::standard().setObject(core::Value("YES"), "login");
    core::UserDefaults::standard().setObject(core::Value("20001"), "access_token");
    // The server still answers "0", so an unchanged count of sign-in requests shows that the
    // stored login decided, not the switch.
    int signIns = requestCount("CheckLoginTwo");
    auto later = launch();
    EXPECT_EQ(stored("status").text(), "1");
    EXPECT_EQ(requestCount("CheckLoginTwo"), signIns);
    EXPECT_EQ(stored("access_token").text(), "20001");
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::TabBarController>(later->window()->rootViewController()));
}

TEST_F(AppDelegateTest, ReachabilityChangesAlertRetryTheSwitchAndCheckTheVersion) {
    launch(false);
    // Losing the network before the first reply: the alert, and the switch asked twice more.
    Reachability::setNetworkStatus(Reachability::NotReachable);
    EXPECT_EQ(topAlertText(), "温馨提示/当前没有网络连接哦!");
    EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
    core::RunLoop::main().settle();
    // One request from the launch and two caused by the lost network make 3.
    EXPECT_EQ(requestCount("GetPublicLogin"), 3);
    ASSERT_TRUE(ui::AlertCenter::shared().answer("OK"));

    // Once a reply arrived, cellular warns and checks the version but does not ask again.
    m_server->setLastVersion("1.0.1");
    Reachability::setNetworkStatus(Reachability::ReachableViaWWAN);
    core::RunLoop::main().settle();
    EXPECT_EQ(requestCount("GetPublicLogin"), 3) << "a reply has arrived: no new request";
    // Losing the network did not check the version, so the single check belongs to the change to
    // cellular.
    EXPECT_EQ(requestCount("CheckIOSVersion"), 1);
    // The prompts are in the order they were shown: the network warning first, the update on top
    // of it. That is why "更新程序" can be answered before the warning's "OK".
    auto& prompts = ui::AlertCenter::shared().prompts();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0]->message(), "建议您在wifi下使用哦!");
    EXPECT_EQ(prompts[0]->tag(), AppDelegate::kNetworkAlertTag);
    EXPECT_EQ(prompts[1]->title(), "检查更新");
    EXPECT_EQ(prompts[1]->tag(), AppDelegate::kUpdateAlertTag);
    EXPECT_EQ(prompts[1]->buttonTitles(), (std::vector<std::string>{"关闭程序", "更新程序"}));

    ASSERT_TRUE(ui::AlertCenter::shared().answer("更新程序"));
    ASSERT_EQ(ui::Application::shared().openedURLs().size(), 1u);
    EXPECT_EQ(ui::Application::shared().openedURLs()[0], AppConfig::storePageAddress());
    ASSERT_TRUE(ui::AlertCenter::shared().answer("OK")) << "the update alert went, the cellular one stays";
    // Going to the store page leaves the application running; only the other button ends it.
    EXPECT_FALSE(m_exitStatus);
}

// Without a network the switch is asked again, but a reply after the first of the run leaves the
// screens as they are: a student who passed the welcome pages and signed in stays signed in on the
// screen he uses, and so after a relaunch, in whose run the same holds. Only the mode follows the
// switch: the normal one for a student signed in himself, the shared account for one who is not.
TEST_F(AppDelegateTest, ALaterSwitchReplyKeepsTheScreenInUseAndTheSignIn) {
    auto app = launch();
    auto welcomeStack =
        std::dynamic_pointer_cast<ui::NavigationController>(app->window()->rootViewController());
    ASSERT_TRUE(welcomeStack);
    // Leaves the welcome pages as their button does, which puts the tab bar in place for
    // loseTheNetworkOn.
    std::dynamic_pointer_cast<WelcomeViewController>(welcomeStack->topViewController())->goIn();
    // Signed in as the sign-in screen leaves it, on a screen pushed from the discovery tab.
    auto& defaults = core::UserDefaults::standard();
    defaults.setObject(core::Value("YES"), "login");
    defaults.setObject(core::Value("10001"), "access_token");
    // Set after the first reply of this run, so only a later reply can carry the new switch value.
    m_server->setPublicLogin({"gongkaike", "gk123456", "0"});
    const auto loseTheNetworkOn = [&](AppDelegate& run) {
        auto tabs = shownTabBar(run);
        EXPECT_TRUE(tabs);
        if (!tabs) return;
        auto inUse = std::make_shared<ui::ViewController>();
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers()[0]);
        // A screen of the test's own, so that finding the same object on top afterwards proves the
        // stack was not rebuilt.
        stack->pushViewController(inUse, false);
        auto root = run.window()->rootViewController();
        const int asked = requestCount("GetPublicLogin");
        Reachability::setNetworkStatus(Reachability::NotReachable);
        core::RunLoop::main().settle();
        ASSERT_TRUE(ui::AlertCenter::shared().answer("OK"));
        // Returning to Wi-Fi makes the next loss a real change again. It sends no switch request
        // itself, which the count of one more confirms.
        Reachability::setNetworkStatus(Reachability::ReachableViaWiFi);
        core::RunLoop::main().settle();
        EXPECT_EQ(requestCount("GetPublicLogin"), asked + 1) << "asked again without a network";
        EXPECT_EQ(run.window()->rootViewController(), root);
        EXPECT_EQ(shownTabBar(run), tabs);
        EXPECT_EQ(stack->topViewController(), inUse);
    };

    loseTheNetworkOn(*app);
    EXPECT_EQ(stored("login").text(), "YES");
    EXPECT_EQ(stored("access_token").text(), "10001");
    EXPECT_EQ(stored("status").text(), "1");
    EXPECT_EQ(requestCount("CheckLoginTwo"), 0);

    // The new run's first reply already carries "0", and the student's stored sign-in must survive
    // that as well as the later replies.
    auto later = launch();
    EXPECT_EQ(stored("login").text(), "YES");
    EXPECT_EQ(stored("access_token").text(), "10001");
    loseTheNetworkOn(*later);
    EXPECT_EQ(stored("access_token").text(), "10001");
    EXPECT_EQ(requestCount("CheckLoginTwo"), 0);

    // Signed out, the shared account signs in, still on the same screen.
    defaults.setObject(core::Value("NO"), "login");
    loseTheNetworkOn(*later);
    EXPECT_EQ(stored("status").text(), "0");
    EXPECT_EQ(stored("access_token").text(), "10005");
}

// A network change on a first launch in the public-login mode asks the switch again, and signs the
// shared account in again while the student is still signed out. The student signs in himself before
// that sign-in is answered: its late answer leaves his sign-in as it is.
TEST_F(AppDelegateTest, ASharedSignInAnsweredAfterTheStudentsOwnLeavesHisSignIn) {
    m_server->setPublicLogin({"gongkaike", "gk123456", "0"});
    launch();
    ASSERT_EQ(stored("access_token").text(), "10005");
    ASSERT_EQ(stored("login").text(), "NO");
    const int asked = requestCount("CheckLoginTwo");
    // Holds the sign-in that the next network change causes. The one from the launch has been
    // answered already and is part of the count taken above.
    m_server->setFault("StudentWebService.asmx/CheckLoginTwo", server::Fault::of(server::Fault::Kind::Delay));
    Reachability::setNetworkStatus(Reachability::NotReachable);
    // Waits until the server holds the request. Settling would wait for its answer, and the
    // student has to sign in before that comes.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return m_server->delayedCount() == 1; }, 10));
    ASSERT_EQ(requestCount("CheckLoginTwo"), asked + 1);
    ui::AlertCenter::shared().answer("OK");

    // Signed in as the sign-in screen leaves it.
    auto& defaults = core::UserDefaults::standard();
    defaults.setObject(core::Value("YES"), "login");
    defaults.setObject(core::Value("10001"), "access_token");
    defaults.setObject(core::Value("张三"), "name");
    // The late answer names account 10005. It must find login at YES and store neither its token
    // nor its name.
    m_server->releaseDelayed();
    core::RunLoop::main().settle();
    EXPECT_EQ(stored("access_token").text(), "10001");
    EXPECT_EQ(stored("name").text(), "张三");
}

TEST_F(AppDelegateTest, VersionReplyThatIsNotANewerTextShowsNoUpdate) {
    launch();
    // A number, a null and two texts that are not newer than the running version. Each must be
    // taken as no update, not as an error that is shown.
    for (nlohmann::json version :
         {nlohmann::json(2), nlohmann::json(nullptr), nlohmann::json("1.0"), nlohmann::json("0.9.99")}) {
        m_server->setLastVersion(version);
        Reachability::setNetworkStatus(Reachability::ReachableViaWWAN);
        Reachability::setNetworkStatus(Reachability::ReachableViaWiFi);
        // The one prompt is the cellular warning; an update alert from either of the two changes
        // would make it 2. The check runs within the change itself, so no settling is needed.
        EXPECT_TRUE(ui::AlertCenter::shared().prompts().size() == 1) << version.dump();
        ui::AlertCenter::shared().reset();
    }
    m_server->setFault("AppVersions.asmx/CheckIOSVersion",
                       server::Fault::of(server::Fault::Kind::Http500, true));
    // A failed check behaves like one without news: the warning is shown and nothing about the
    // server error.
    Reachability::setNetworkStatus(Reachability::ReachableViaWWAN);
    EXPECT_EQ(ui::AlertCenter::shared().prompts().size(), 1u);
}

// The check blocks the main thread: a server that holds the request costs the time-out, not the
// network's default minute, and the next check works again.
TEST_F(AppDelegateTest, VersionCheckThatGetsNoAnswerGivesUpAtItsTimeOut) {
    EXPECT_LE(AppConfig::versionCheckTimeout(), 5);
    launch();
    // Shortened so that the test does not wait out the real time-out. TearDown resets AppConfig
    // after the test.
    AppConfig::setVersionCheckTimeout(0.2);
    m_server->setLastVersion("9.0.0");
    m_server->setFault("AppVersions.asmx/CheckIOSVersion", server::Fault::delay(60));
    // The check waits in real time, which the manual clock cannot measure. The 10 s limit lies far
    // above the 0.2 s time-out and far below the 60 s for which the server holds the request.
    auto started = std::chrono::steady_clock::now();
    Reachability::setNetworkStatus(Reachability::ReachableViaWWAN);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    ASSERT_EQ(ui::AlertCenter::shared().prompts().size(), 1u) << "no update without an answer";
    EXPECT_EQ(ui::AlertCenter::shared().top()->message(), "建议您在wifi下使用哦!");
    m_server->releaseDelayed();

    // Version 9.0.0 is still on offer, so a check that works again must bring up the update alert.
    Reachability::setNetworkStatus(Reachability::ReachableViaWiFi);
    EXPECT_EQ(ui::AlertCenter::shared().top()->title(), "检查更新");
}

TEST_F(AppDelegateTest, ClosingForTheUpdateKeepsTheRunsStateThenEndsThroughTheExitHook) {
    // State 3 on the first item passes through activation unchanged, so the list to be written at
    // the end is the one planted here.
    writeList(DWDownloadItems::kDownloadingFileName, {3});
    auto app = launch();
    ASSERT_TRUE(app->drmServer() && app->drmServer()->isRunning());
    auto added = std::make_shared<DWDownloadItem>();
    added->setVideoId("NEW");
    added->setVideoDownloadStatus(5);
    // Changed in memory only. The item can reach the file solely through the writing done on
    // closing.
    app->downloadFinishItems()->items()->push_back(added);
    core::UserDefaults::standard().setObject(core::Value("3"), "pro");

    m_server->setLastVersion("9.0.0");
    Reachability::setNetworkStatus(Reachability::ReachableViaWWAN);
    ASSERT_EQ(ui::AlertCenter::shared().top()->title(), "检查更新");
    ASSERT_TRUE(ui::AlertCenter::shared().answer("关闭程序"));
    // Lists, defaults and proxy are dealt with at once when the button is answered, and the exit
    // itself waits for the animation. Settling below runs the animation to its end.
    EXPECT_FALSE(m_exitStatus) << "the process ends when the animation stops";
    EXPECT_FALSE(app->drmServer()->isRunning());
    EXPECT_FALSE(core::UserDefaults::standard().hasPendingChanges());
    core::RunLoop::main().settle();
    ASSERT_TRUE(m_exitStatus);
    EXPECT_EQ(*m_exitStatus, 0);

    // New list objects read the files, so the checks see what is on disk and not what the run
    // still holds.
    DWDownloadItems finished(DWDownloadItems::kFinishedFileName);
    ASSERT_EQ(finished.items()->size(), 1u);
    EXPECT_EQ((*finished.items())[0]->videoId().value_or(""), "NEW");
    EXPECT_EQ(DWDownloadItems(DWDownloadItems::kDownloadingFileName).items()->size(), 1u);
}

TEST_F(AppDelegateTest, ActivationResetsTheStatesOfTheUnfinishedList) {
    struct Case {
        std::vector<VideoDownloadStatus> stored;
        std::vector<VideoDownloadStatus> expected;
        bool busy;
    };
    // In these cases the first item keeps its state, except that 4 and 1 swap, and the items after
    // it end as 1. So {3, 4, 6} becomes {3, 1, 1}, while a single {1} becomes {4}.
    const Case cases[] = {
        {{3, 4, 6}, {3, 1, 1}, false},
        {{4, 1, 6}, {1, 1, 1}, false},
        {{1}, {4}, false},
        // Left starting by a killed run: no transfer holds the queue.
        {{2}, {2}, false},
        // Failed: a lesson queued after it is not held up.
        {{6}, {6}, false},
        {{5, 2}, {5, 1}, false},
        {{}, {}, false},
    };
    for (const auto& c : cases) {
        // The list is planted between the runs, because the ending of the previous case's run
        // writes its own list to the same file.
        auto app = launch(true, [&] { writeList(DWDownloadItems::kDownloadingFileName, c.stored); });
        const auto& items = *app->downloadingItems()->items();
        std::vector<VideoDownloadStatus> states;
        for (const auto& item : items)
            states.push_back(item->videoDownloadStatus());
        EXPECT_EQ(states, c.expected);
        EXPECT_EQ(app->downloadingItems()->isBusy(), c.busy);
    }
}

TEST_F(AppDelegateTest, ActivationKeepsTheListsItHoldsAndReadsFilesOnlyWhenItHoldsNone) {
    writeList(DWDownloadItems::kDownloadingFileName, {4, 1});
    auto app = launch();
    // These copies keep the old lists alive. The later check for a different list could otherwise
    // be fooled by a new object at a freed address.
    const auto downloading = app->downloadingItems();
    const auto finished = app->downloadFinishItems();
    auto added = std::make_shared<DWDownloadItem>();
    added->setVideoId("NEW");
    added->setVideoDownloadStatus(kVideoDownloadWaiting);
    downloading->items()->push_back(added);

    // Files changed behind its back are not read while it holds its lists: what a screen holds, the
    // application holds, and the next activation only puts the states in order.
    ui::Application::shared().resignActive();
    // Planted after resigning, which writes the held lists to this file. A wrong re-read on
    // activation would show up as one item instead of three.
    writeList(DWDownloadItems::kDownloadingFileName, {6});
    ui::Application::shared().becomeActive();
    EXPECT_EQ(app->downloadingItems(), downloading);
    EXPECT_EQ(app->downloadFinishItems(), finished);
    ASSERT_EQ(downloading->items()->size(), 3u);
    // The first item was planted as 4, became 1 at launch and now turns back, since activation
    // swaps the two each time.
    EXPECT_EQ((*downloading->items())[0]->videoDownloadStatus(), kVideoDownloadPaused)
        << "1 and 4 swap again";
    EXPECT_EQ(added->videoDownloadStatus(), kVideoDownloadWaiting);

    // After an account switch it holds none: the next activation reads the files.
    ui::Application::shared().resignActive();
    // Both lists are dropped, as confirming an account switch does. The file planted next holds a
    // single item, V0, which the new list must show.
    app->setDownloadingItems(nullptr);
    app->setDownloadFinishItems(nullptr);
    writeList(DWDownloadItems::kDownloadingFileName, {6});
    ui::Application::shared().becomeActive();
    ASSERT_TRUE(app->downloadingItems() && app->downloadFinishItems());
    EXPECT_NE(app->downloadingItems(), downloading);
    ASSERT_EQ(app->downloadingItems()->items()->size(), 1u);
    EXPECT_EQ((*app->downloadingItems()->items())[0]->videoId().value_or(""), "V0");
}

TEST_F(AppDelegateTest, ResigningWritesTheListsStopsTheProxyAndRemovesTheAnalysisCaches) {
    writeList(DWDownloadItems::kDownloadingFileName, {4, 1});
    auto app = launch();
    int port = app->drmServer()->listenPort();
    ASSERT_TRUE(app->drmServer()->isRunning());
    CleanClass::saveAll(core::Value(core::Value::Array{core::Value::object()}));
    CleanClass::saveError(core::Value(core::Value::Array{core::Value::object()}));
    // Makes sure both caches exist beforehand; otherwise their absence after resigning would prove
    // nothing.
    ASSERT_TRUE(CleanClass::fileManagerAll() && CleanClass::fileManagerError());
    // Shortens the list in memory from two items to one, so the size read back tells whether
    // resigning wrote the live list or left the old file.
    app->downloadingItems()->items()->pop_back();

    ui::Application::shared().resignActive();
    EXPECT_FALSE(app->drmServer()->isRunning());
    EXPECT_FALSE(CleanClass::fileManagerAll());
    EXPECT_FALSE(CleanClass::fileManagerError());
    // The test planted no finished list, so this file can only come from the run itself.
    EXPECT_TRUE(core::pathStatus(*core::Sandbox::documentPath(DWDownloadItems::kFinishedFileName)).exists());
    DWDownloadItems downloading(DWDownloadItems::kDownloadingFileName);
    ASSERT_EQ(downloading.items()->size(), 1u);
    EXPECT_EQ((*downloading.items())[0]->videoDownloadStatus(), 1) << "written as activation left it";

    // The next activation starts a new proxy on the same port.
    AppConfig::setPlaybackProxyPort(port);
    ui::Application::shared().becomeActive();
    EXPECT_TRUE(app->drmServer()->isRunning());
    EXPECT_EQ(app->drmServer()->listenPort(), port);

    // A port another program holds: the proxy takes a free one, kept for the rest of the run (an open
    // player keeps the port it read).
    services::PlaybackProxy squatter(0);
    ASSERT_TRUE(squatter.start());
    AppConfig::setPlaybackProxyPort(squatter.listenPort());
    // Resigning stops the running proxy; only the start on the next activation reads the port set
    // above.
    ui::Application::shared().resignActive();
    ui::Application::shared().becomeActive();
    ASSERT_TRUE(app->drmServer()->isRunning());
    EXPECT_NE(app->drmServer()->listenPort(), squatter.listenPort());
    // The port found instead is written back to AppConfig, so other readers of the setting reach
    // the proxy where it really listens.
    EXPECT_EQ(AppConfig::playbackProxyPort(), app->drmServer()->listenPort());
    // Taking another port is no failure and is not logged as one. This has to be checked before
    // the next step, which does log it.
    EXPECT_FALSE(core::logContains("ERROR drmServer 启动失败"));

    // A proxy that cannot start at all is logged and told on the terminal; the lists still load.
    AppConfig::setPlaybackProxyPort(70000);
    ui::Application::shared().resignActive();
    const std::string told = standardErrorOf([] { ui::Application::shared().becomeActive(); });
    EXPECT_FALSE(app->drmServer()->isRunning());
    EXPECT_TRUE(core::logContains("ERROR drmServer 启动失败"));
    EXPECT_NE(
        told.find("veltaro: the playback proxy cannot start (no such port 70000): no lesson can play\n"),
        std::string::npos)
        << told;
    EXPECT_EQ(app->downloadingItems()->items()->size(), 1u);
}

TEST_F(AppDelegateTest, ReturnedUrlsGoToThePaymentAndSocialClients) {
    launch();
    auto& payment = services::PaymentClient::shared();
    auto& social = services::SocialClient::shared();
    EXPECT_TRUE(
        ui::Application::shared().deliverURL("alisdkdemo://platformapi/startapp?resultStatus=9000", "pay"));
    // One returned URL is handed to the payment client twice, once as a payment result and once as
    // an authorisation result, and to the social client once.
    ASSERT_EQ(payment.handedUrls().size(), 2u);
    EXPECT_EQ(payment.handedUrls()[0].kind, services::PaymentClient::UrlKind::PaymentResult);
    EXPECT_EQ(payment.handedUrls()[1].kind, services::PaymentClient::UrlKind::AuthResult);
    ASSERT_EQ(social.handedUrls().size(), 1u);
    EXPECT_TRUE(social.handedUrls()[0].withWeChatDelegate);
    EXPECT_TRUE(core::logContains("result = "));

    EXPECT_TRUE(ui::Application::shared().deliverURL("alisdkdemo://safepay/?resultStatus=6001"));
    // The safepay address adds a single entry, from 2 to 3.
    EXPECT_EQ(payment.handedUrls().size(), 3u);

    EXPECT_TRUE(
        ui::Application::shared().deliverHandleURL(std::string("wb") + AppConfig::kWeiboAppKey + "://x"));
    EXPECT_FALSE(ui::Application::shared().deliverHandleURL("unknown://x"));
    // URLs delivered through the handle call do not reach the payment client, so the count stays
    // at 3.
    EXPECT_EQ(payment.handedUrls().size(), 3u);

    // The launch registered the sharing platforms in order.
    std::vector<services::SocialPlatform> order;
    for (const auto& connection : social.connections())
        order.push_back(connection.platform);
    using P = services::SocialPlatform;
    // The order is part of the check: two platforms registered the other way round would fail it.
    EXPECT_EQ(order, (std::vector<P>{P::SinaWeibo, P::QZone, P::QQ, P::WeChatSession, P::WeChatTimeline}));
    EXPECT_EQ(social.appKey(), AppConfig::kShareAppKey);
}

TEST_F(AppDelegateTest, TheQuestionBankTileRefusesASignedOutStudent) {
    auto app = launch();
    auto tabs = shownTabBar(*app);
    ASSERT_FALSE(tabs) << "a first launch shows the welcome pages";
    std::dynamic_pointer_cast<WelcomeViewController>(
        std::dynamic_pointer_cast<ui::NavigationController>(app->window()->rootViewController())
            ->topViewController())
        ->goIn();
    tabs = shownTabBar(*app);
    ASSERT_TRUE(tabs);
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tabs->viewControllers()[0]);
    // The home builds its tiles when its banner reply has come; the tile's caption lies on its button.
    core::RunLoop::main().settle();
    auto tile = ui::query::findByText(app->window(), "题库");
    ASSERT_TRUE(tile);
    ASSERT_TRUE(ui::query::tap(tile));
    EXPECT_EQ(topAlertText(), "温馨提示/你还没有登录");
    // The refusal leaves the home screen as the only one on the stack; nothing is pushed behind
    // the alert.
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    ASSERT_TRUE(ui::AlertCenter::shared().answer("确定"));

    // The tile refuses on a stored NO. With the key absent it opens the question bank.
    core::UserDefaults::standard().removeObjectForKey("login");
    ASSERT_TRUE(ui::query::tap(tile));
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(stack->topViewController()->className(), "TKHomePageViewController");
}

// The switch and sign-in replies as scripted bytes, for the shapes the stand-in server never sends.
class ScriptedRepliesTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        m_replies.server().Post("/AppActionName.asmx/GetPublicLogin", [this](const auto&, auto& response) {
            response.set_content(m_switchReply, "text/plain");
        });
        m_replies.server().Post("/StudentWebService.asmx/CheckLoginTwo", [this](const auto&, auto& response) {
            response.set_content(m_loginReply, "text/plain");
        });
        m_replies.start();
        // Has to come last: the base SetUp has already pointed the client at its own server, and
        // the scripted server's address is known once it has started.
        useServer(m_replies.baseUrl());
    }
    void TearDown() override {
        // The base class settles the loop first, while the scripted server can still answer; only
        // then is that server stopped.
        AppDelegateTest::TearDown();
        m_replies.stop();
    }

    std::string m_switchReply;
    std::string m_loginReply;
    // Declared after the replies and so destroyed before them, which keeps the handlers from
    // outliving the strings they read.
    support::LocalHttpServer m_replies;
};

TEST_F(ScriptedRepliesTest, NullSwitchValuesRemoveTheirKeys) {
    auto& defaults = core::UserDefaults::standard();
    // Gives each key an old value, so that a missing one afterwards shows it was removed and not
    // merely left unset.
    for (const char* key : {"userState", "pwdState", "status"})
        defaults.setObject(core::Value("0"), key);
    m_switchReply = R"({"user":null,"pwd":null,"status":null})";
    launch();
    for (const char* key : {"userState", "pwdState", "status"})
        EXPECT_TRUE(stored(key).isMissing()) << key;
    // The relaunch is no longer a first launch, and a null status does not bring up a navigation
    // stack as its root either.
    EXPECT_TRUE(std::dynamic_pointer_cast<ui::NavigationController>(
                    launch()->window()->rootViewController()) == nullptr);
}

TEST_F(ScriptedRepliesTest, AnArrayInPlaceOfTheSwitchObjectIsNoReply) {
    m_switchReply = R"([{"status":"0"}])";
    auto app = launch();
    // A reply of the wrong shape does not count as connected, and since the first screen waits for
    // a reply the window stays empty.
    EXPECT_FALSE(app->isConnect());
    EXPECT_FALSE(app->window()->rootViewController());
    m_switchReply = R"({"user":"u","pwd":"p","status":"1"})";
    // Cellular asks for the switch here because no usable reply has come yet. After one it would
    // only warn and check the version.
    Reachability::setNetworkStatus(Reachability::ReachableViaWWAN);
    core::RunLoop::main().settle();
    EXPECT_TRUE(app->isConnect()) << "the next reachability change asked again";
    EXPECT_TRUE(app->window()->rootViewController());
}

TEST_F(ScriptedRepliesTest, TheSharedAccountStoresOnlyARealStudentId) {
    struct Case {
        const char* reply;
        const char* accessToken; // nullptr: unchanged
        const char* name;        // nullptr: removed
        bool defaultHead;
    };
    // Negative, null, empty and missing ids are refused, and so is an object outside an array;
    // these keep the old account's values. An accepted row replaces them: 10007 with null fields
    // removes the name and takes the default avatar, and the numeric 10008 is stored as text.
    const Case cases[] = {
        {R"([{"S_ID":"-3","S_RealName":"","S_Head":""}])", nullptr, "旧名字", false},
        {R"([{"S_ID":"-4","S_RealName":"x","S_Head":"y"}])", nullptr, "旧名字", false},
        {R"([{"S_ID":null,"S_RealName":"x","S_Head":"y"}])", nullptr, "旧名字", false},
        {R"([{"S_ID":"","S_RealName":"x","S_Head":"y"}])", nullptr, "旧名字", false},
        {R"([{"S_RealName":"x"}])", nullptr, "旧名字", false},
        {R"({"S_ID":"10007"})", nullptr, "旧名字", false},
        {R"([{"S_ID":"10007","S_RealName":null,"S_Head":null}])", "10007", nullptr, true},
        {R"([{"S_ID":10008,"S_RealName":"公开课","S_Head":"http://h/1.png"}])", "10008", "公开课", false},
    };
    m_switchReply = R"({"user":"gongkaike","pwd":"gk123456","status":"0"})";
    auto& defaults = core::UserDefaults::standard();
    for (const auto& c : cases) {
        // The old values are set anew for each case, since an accepted row in the case before has
        // replaced them.
        defaults.setObject(core::Value("10001"), "access_token");
        defaults.setObject(core::Value("旧名字"), "name");
        defaults.setObject(core::Value("http://old/head.png"), "headImg");
        m_loginReply = c.reply;
        launch();
        EXPECT_EQ(stored("access_token").text(), c.accessToken ? c.accessToken : "10001") << c.reply;
        // A removed value reads as "(null)" when asked for its text, which is what a null name in
        // the table stands for.
        EXPECT_EQ(stored("name").text(), c.name ? c.name : "(null)") << c.reply;
        // Three outcomes: the default avatar for a null head, the new address when the id was
        // accepted, and the old one when the row was refused.
        std::string head = c.defaultHead   ? AppConfig::defaultAvatarAddress()
                           : c.accessToken ? std::string("http://h/1.png")
                                           : std::string("http://old/head.png");
        EXPECT_EQ(stored("headImg").text(), head) << c.reply;
    }
}

} // namespace
