/*
 * Drives the sign-in screen by typing, tapping and answering alerts, then checks the stored
 * defaults, the alert texts and the screen left showing. A fault or a scripted social identity is
 * set before the tap that needs it, and held replies let a test act between a request and its
 * answer. What one sign-in stores stays in the defaults for the next one in the same test, and
 * some tests rely on that to tell a removed value from one that was not written.
 */
#include "AccountTestFixture.h"

#include "client/App/AppDelegate.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/BindingViewController.h"
#include "client/App/PersonViewController.h"
#include "client/App/SignInRecord.h"
#include "client/Personal/Controllers/PersonMainController.h"
#include "client/Video/DWDownloadItems.h"

#include <algorithm>
#include <fstream>

namespace {

const char* kLogin = "StudentWebService.asmx/CheckLoginTwo";
const char* kThirdLogin = "StudentWebService.asmx/CheckThirdAccountLogin";

class SignInTest : public AccountTest {
protected:
    // A screen that presents the sign-in stack, as the mine tab does.
    std::shared_ptr<PersonViewController> presentSignIn() {
        m_presenter = std::make_shared<ui::ViewController>();
        show(m_presenter);
        auto signIn = std::make_shared<PersonViewController>();
        m_presenter->presentViewController(ui::NavigationController::make(signIn), true);
        settle();
        return signIn;
    }
    // tapButton waits out the debounce and settles the loop, so the reply has been handled when
    // this returns. A missing field or button ends only the helper that asserts it; the calling
    // test runs on.
    void signInWith(const std::shared_ptr<PersonViewController>& screen, const std::string& account,
                    const std::string& password) {
        typeInto(screen, "手机号/用户名", account);
        typeInto(screen, "密码", password);
        tapButton(screen, "登录");
    }
    // Asks the window's root, which is the navigation stack that show() put around m_presenter,
    // not m_presenter itself. Once the sign-in is closed the root has nothing presented.
    bool dismissed() const { return !m_window->rootViewController()->presentedViewController(); }

    std::shared_ptr<ui::ViewController> m_presenter;
};

} // namespace

// The roads differ in where uuid goes: last for Password, straight after date once a switch was
// confirmed, before login for Social, and not at all for Binding.
TEST_F(SignInTest, EachRoadWritesItsKeysInItsOwnOrder) {
    const auto record = SignInRecord::fromRow(
        core::Value::parseReply(R"({"S_ID":880101,"S_RealName":"张三","S_Head":null})").value());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->studentId(), "880101");
    EXPECT_EQ(record->head().text(), AppConfig::defaultAvatarAddress());

    using Road = SignInRecord::Road;
    const std::vector<std::pair<Road, std::vector<std::string>>> orders = {
        {Road::Password, {"access_token", "date", "name", "headImg", "login", "uuid"}},
        {Road::PasswordAfterSwitch, {"access_token", "date", "uuid", "name", "headImg", "login"}},
        {Road::Social, {"access_token", "date", "name", "headImg", "uuid", "login"}},
        {Road::Binding, {"access_token", "date", "name", "headImg", "login"}},
    };
    for (const auto& [road, keys] : orders) {
        std::vector<std::string> written;
        for (const auto& [key, value] : record->writes(road, 1000)) {
            written.push_back(key);
            // The date is one day after the time passed in: 1000 + 86400 = 87400. A road that left
            // the date out would skip this check but fail the order comparison below.
            if (std::string(key) == "date") {
                EXPECT_EQ(value.date().seconds, 1000 + 86400);
            }
        }
        EXPECT_EQ(written, keys);
    }
}

TEST_F(SignInTest, RowsThatNameNobodySignNobodyIn) {
    for (const char* row : {R"({"S_RealName":"x"})", R"({"S_ID":null})", R"({"S_ID":""})", R"({"S_ID":[1]})"})
        EXPECT_FALSE(SignInRecord::fromRow(core::Value::parseReply(row).value())) << row;

    auto screen = presentSignIn();
    // The account and password are the right ones, so only the null id in the replaced reply can
    // stop this sign-in.
    m_server->setFault(kLogin,
                       server::Fault::bareText(R"([{"S_ID":null,"S_RealName":"某人","S_Head":null}])"));
    signInWith(screen, "zhangsan", "123456");
    EXPECT_FALSE(dismissed());
    EXPECT_TRUE(stored("access_token").isMissing());
    EXPECT_TRUE(stored("login").isMissing());
    EXPECT_EQ(topAlert(), "");
}

TEST_F(SignInTest, RightPasswordStoresTheStudentOnDiskAndDismisses) {
    auto screen = presentSignIn();
    signInWith(screen, "zhangsan", "123456");
    EXPECT_TRUE(dismissed());
    EXPECT_EQ(stored("access_token").text(), "10001");
    EXPECT_EQ(stored("uuid").text(), "10001");
    EXPECT_EQ(stored("name").text(), "张三");
    EXPECT_EQ(stored("login").text(), "YES");
    EXPECT_EQ(stored("headImg").text(), m_server->baseUrl() + "images/avatar/10001.png");
    // The clock is manual, so the date can be foretold as now plus one day. The margin of 0.1 s
    // covers a clock that moved a little between the storing and this line.
    EXPECT_NEAR(stored("date").date().seconds, m_clock->now() + 86400, 0.1);
    EXPECT_FALSE(core::UserDefaults::standard().hasPendingChanges());
}

TEST_F(SignInTest, RefusalsShowTheirAlertAndKeepTheScreen) {
    auto screen = presentSignIn();
    signInWith(screen, "zhangsan", "wrong");
    EXPECT_EQ(topAlert(), "友情提示/请输入正确的密码");
    answerAlert("确定");
    field(screen, "手机号/用户名")->setText("nobody");
    tapButton(screen, "登录");
    EXPECT_EQ(topAlert(), "友情提示/帐号不存在");
    EXPECT_FALSE(dismissed());
    EXPECT_TRUE(stored("access_token").isMissing());
}

TEST_F(SignInTest, NullHeadStoresTheDefaultAvatarAndAMissingOneStoresNothing) {
    auto screen = presentSignIn();
    signInWith(screen, "wangfang", "wf888888"); // seeded without a picture
    EXPECT_EQ(stored("headImg").text(), AppConfig::defaultAvatarAddress());

    // With a uuid left from the first sign-in, a differing S_ID would bring up the account-switch
    // prompt. Removing it lets the second sign-in go straight through.
    core::UserDefaults::standard().removeObjectForKey("uuid");
    screen = presentSignIn();
    m_server->setFault(kLogin, server::Fault::bareText(R"([{"S_ID":"10003","S_RealName":null}])"));
    signInWith(screen, "wangfang", "wf888888");
    EXPECT_TRUE(dismissed());
    // The first sign-in stored the default avatar here, so a missing value means the old one was
    // removed, not just that nothing new was written.
    EXPECT_TRUE(stored("headImg").isMissing());
    EXPECT_TRUE(stored("name").isMissing());
}

TEST_F(SignInTest, AnotherAccountAsksFirstAndConfirmingClearsTheDownloadLists) {
    // The last account on this device is 10002 and zhangsan is 10001; the difference is what
    // raises the prompt.
    core::UserDefaults::standard().setObject(core::Value("10002"), "uuid");
    auto app = std::make_shared<AppDelegate>();
    ui::Application::shared().setDelegate(app);
    app->setDownloadingItems(std::make_shared<DWDownloadItems>());
    app->setDownloadFinishItems(std::make_shared<DWDownloadItems>());
    for (const char* name : {DWDownloadItems::kDownloadingFileName, DWDownloadItems::kFinishedFileName})
        std::ofstream(*core::Sandbox::documentPath(name)) << "list";

    auto screen = presentSignIn();
    signInWith(screen, "zhangsan", "123456");
    EXPECT_EQ(topAlert(), std::string("温馨提示/") + PersonViewController::kSwitchPromptMessage);
    answerAlert("取消");
    settle();
    EXPECT_FALSE(dismissed());
    EXPECT_EQ(stored("uuid").text(), "10002");
    EXPECT_TRUE(std::filesystem::exists(*core::Sandbox::documentPath(DWDownloadItems::kDownloadingFileName)));
    EXPECT_TRUE(app->downloadingItems());

    tapButton(screen, "登录");
    // Read after the second tap, whose own request may have shown the indicator, so that the
    // comparison below covers just the request sent on confirming.
    const int hudShows = ui::ProgressHud::shared().showCount();
    answerAlert("确定");
    settle();
    EXPECT_TRUE(dismissed());
    EXPECT_EQ(ui::ProgressHud::shared().showCount(), hudShows); // the second request shows no indicator
    EXPECT_EQ(stored("uuid").text(), "10001");
    EXPECT_EQ(stored("access_token").text(), "10001");
    EXPECT_FALSE(
        std::filesystem::exists(*core::Sandbox::documentPath(DWDownloadItems::kDownloadingFileName)));
    EXPECT_FALSE(std::filesystem::exists(*core::Sandbox::documentPath(DWDownloadItems::kFinishedFileName)));
    EXPECT_FALSE(app->downloadingItems());
    EXPECT_FALSE(app->downloadFinishItems());
    // The fixture's TearDown does not reset the application, so the test itself drops the delegate
    // it installed.
    ui::Application::shared().reset();
}

TEST_F(SignInTest, QuickTapsOnLoginSendOneRequest) {
    auto screen = presentSignIn();
    typeInto(screen, "手机号/用户名", "zhangsan");
    typeInto(screen, "密码", "wrong");
    auto login = button(screen, "登录");
    login->tap();
    advance(0.1);
    // Only 0.1 s after the first tap, this one falls inside the debounce; if it were sent too, the
    // count would be 2.
    login->tap();
    advance(0.25);
    settle();
    EXPECT_EQ(requestCount(kLogin), 1);
}

TEST_F(SignInTest, BoundQQIdentitySignsInWithoutPromptAndAnUnboundOneOpensBinding) {
    // The stored uuid is 10001 while the QQ identity belongs to 10002. The password road asks
    // before such a switch; this road goes through without asking.
    core::UserDefaults::standard().setObject(core::Value("10001"), "uuid");
    auto& social = services::SocialClient::shared();
    social.scriptUser(services::SocialPlatform::QZone, {"6F1A2B3C4D5E6F708192A3B4C5D6E7F8", "李四", ""});
    auto screen = presentSignIn();
    button(screen, "       QQ登录")->tap();
    settle();
    EXPECT_TRUE(dismissed());
    EXPECT_EQ(stored("uuid").text(), "10002");
    EXPECT_EQ(stored("access_token").text(), "10002");
    EXPECT_TRUE(core::UserDefaults::standard().hasPendingChanges()); // this road does not synchronise

    social.scriptUser(services::SocialPlatform::SinaWeibo, {"weibo-new-person", "新人", ""});
    screen = presentSignIn();
    button(screen, "        微博登录")->tap();
    settle();
    auto binding =
        std::dynamic_pointer_cast<BindingViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->uid(), "weibo-new-person");
    EXPECT_EQ(binding->ThirdType(), "SINA");
    EXPECT_EQ(stored("access_token").text(), "10002");
}

// QQ and Weibo tapped again while the server is asked about an identity: one question, and one binding
// screen, for the identity asked about; once the answer came, the buttons ask again.
TEST_F(SignInTest, SocialTapsWhileAnIdentityIsAskedAboutAskOnce) {
    auto& social = services::SocialClient::shared();
    auto screen = presentSignIn();
    // A social answer arrives on a later loop pass; the loop is not settled while the server holds.
    const auto tapAs = [&](services::SocialPlatform platform, const std::string& uid, const char* title) {
        social.scriptUser(platform, {uid, "新人", ""});
        button(screen, title)->tap();
        core::RunLoop::main().settle(0);
    };
    // Counts over the whole stack, because a second binding screen would hide the first from a
    // look at the top alone.
    const auto bindings = [&] {
        const auto& stack = screen->navigationController()->viewControllers();
        return std::count_if(stack.begin(), stack.end(), [](const auto& shown) {
            return std::dynamic_pointer_cast<BindingViewController>(shown) != nullptr;
        });
    };
    m_server->setFault(kThirdLogin, server::Fault::of(server::Fault::Kind::Delay, true));
    // Three taps with three identities, so the uid on the binding screen tells which tap was asked
    // about: the first.
    tapAs(services::SocialPlatform::QZone, "qq-new-person", "       QQ登录");
    tapAs(services::SocialPlatform::SinaWeibo, "weibo-new-person", "        微博登录");
    tapAs(services::SocialPlatform::QZone, "qq-other-person", "       QQ登录");
    core::RunLoop::main().runUntil([&] { return requestCount(kThirdLogin) >= 1; }, 5);
    // The faults are cleared before the held request is released, so that later requests are
    // answered normally.
    m_server->clearFaults();
    m_server->releaseDelayed();
    settle();
    EXPECT_EQ(requestCount(kThirdLogin), 1);
    ASSERT_EQ(bindings(), 1);
    auto binding =
        std::dynamic_pointer_cast<BindingViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->uid() + " " + binding->ThirdType(), "qq-new-person QQ");
    EXPECT_EQ(alertHistory(), std::vector<std::string>{});

    // Back on the sign-in screen a new tap must be asked about again. The count going from 1 to 2
    // shows that the block ended with the first answer.
    screen->navigationController()->popViewController(false);
    settle();
    tapAs(services::SocialPlatform::SinaWeibo, "weibo-new-person", "        微博登录");
    settle();
    EXPECT_EQ(requestCount(kThirdLogin), 2);
    binding =
        std::dynamic_pointer_cast<BindingViewController>(screen->navigationController()->topViewController());
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->uid() + " " + binding->ThirdType(), "weibo-new-person SINA");
}

// An unknown QQ identity answered once the student has gone on to 立即注册, or has closed the sign-in:
// no binding screen opens over the screen he is on, nor in the stack he closed.
TEST_F(SignInTest, AnIdentityAnsweredAfterTheSignInWasLeftOpensNoBinding) {
    auto& social = services::SocialClient::shared();
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "the sign-in closed" : "立即注册 opened");
        auto screen = presentSignIn();
        // Held here because closing the sign-in takes the stack off the window, and the test still
        // has to look into it afterwards.
        auto stack = screen->navigationController();
        m_server->setFault(kThirdLogin, server::Fault::of(server::Fault::Kind::Delay, true));
        social.scriptUser(services::SocialPlatform::QZone, {"qq-new-person", "新人", ""});
        button(screen, "       QQ登录")->tap();
        // The screen may be left only once the request is held at the server; leaving earlier
        // would not prove that a late answer is ignored.
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return m_server->delayedCount() > 0; }, 5));
        if (closed) {
            screen->goBack();
        } else {
            // The link acts once its debounce is over; settling would wait for the held request.
            button(screen, "立即注册")->tap();
            m_clock->set(m_clock->now() + 0.25);
            core::RunLoop::main().settle(0);
        }
        const auto shown = stack->topViewController();
        // Confirms the starting position. With the sign-in closed its own screen is still on top
        // of the stack; otherwise the registration screen lies above it.
        ASSERT_EQ(shown != screen, !closed);

        m_server->clearFaults();
        m_server->releaseDelayed();
        settle();
        EXPECT_EQ(stack->topViewController(), shown);
        EXPECT_EQ(dismissed(), closed);
    }
}

TEST_F(SignInTest, SocialFailuresTellWhy) {
    auto& social = services::SocialClient::shared();
    social.scriptError(services::SocialPlatform::QZone, 103);
    social.scriptError(services::SocialPlatform::SinaWeibo, 103);
    auto screen = presentSignIn();
    button(screen, "       QQ登录")->tap();
    settle();
    button(screen, "        微博登录")->tap();
    settle();
    // Two taps leave three alerts, in this order. No identity came back, so the server is asked
    // nothing.
    EXPECT_EQ(alertHistory(),
              (std::vector<std::string>{"温馨提示/没有授权", "很遗憾/登录失败!", "很遗憾/登录失败!"}));
    EXPECT_EQ(requestCount(kThirdLogin), 0);
}

TEST_F(SignInTest, SignOutForgetsTheStudentButKeepsTheLastSignInForThePrompt) {
    auto screen = presentSignIn();
    signInWith(screen, "zhangsan", "123456");
    core::UserDefaults::standard().setObject(core::Value("3"), "pro");

    auto hub = std::make_shared<PersonMainController>();
    show(hub);
    button(hub, "退出登录")->tap();
    EXPECT_EQ(topAlert(), "温馨提示/你确定要退出吗？");
    answerAlert("确定");
    EXPECT_EQ(stored("login").text(), "NO");
    EXPECT_TRUE(stored("access_token").isMissing());
    EXPECT_TRUE(stored("pro").isMissing());
    // The uuid outlives the sign-out, since the next password sign-in compares it with the new
    // account to decide on the switch prompt.
    EXPECT_EQ(stored("uuid").text(), "10001");
}
