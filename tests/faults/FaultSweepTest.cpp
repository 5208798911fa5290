// Every request of the start-up, sign-in and mine-tab roads meets every fault the stand-in server can
// play. The application must not crash or hang, must hide the progress indicator once the request has
// ended, must store nothing from a broken reply, and must work again as soon as the fault is lifted.
#include "tests/support/VeltaroTest.h"

#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ProgressHud.h"
#include "shell/AppHost.h"
#include "shell/Shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using server::Fault;

// Requests wait for a delayed reply this long; the delay fault holds the reply longer.
constexpr double kClientTimeout = 0.3;
constexpr double kServerDelay = 1.0;

const std::vector<const char*> kSignInKeys = {"access_token", "login", "name", "headImg", "uuid", "date"};

// One request of a road: the shell commands that lead up to it, those that send it, and those that
// send it again once the fault is lifted and show that it worked.
struct Road {
    const char* name;
    const char* path;
    std::vector<std::string> before;
    std::vector<std::string> send;
    std::vector<std::string> again;
    // The stored values its reply decides.
    std::vector<const char*> keys;
    // What shows once the request has succeeded (nothing: no text tells).
    const char* done = nullptr;
    // A first launch whose public-login switch answers "0".
    bool publicLogin = false;
    // Faults that still hand the answer over: the version check reads any body in its own time, and
    // the methods that answer bare text are read from the raw reply on the failure path.
    std::vector<Fault::Kind> delivered = {};
};

const std::vector<std::string> kToSignIn = {"tap 我的", "tap 点此登录", "wait 1"};

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<Road>& roads() {
    static const std::vector<std::string> kQQ = {"social qq uid=QQ-SWEEP-1 name=小芳"};
    static const std::vector<std::string> kBindForm =
        join(join(kToSignIn, kQQ),
             {"tap QQ登录", "wait 1", "tap @160,180", "type 13700001111", "tap @160,235", "type wf888888"});
    static const std::vector<std::string> kRegisterForm =
        join(kToSignIn,
             {"tap 立即注册", "wait 1", "tap @160,123", "type 孙七", "tap @160,171", "type 13600001234"});
    static const std::vector<std::string> kRecoverForm =
        join(kToSignIn, {"tap 忘记密码", "wait 1", "tap @160,123", "type 13800138000"});
    static const std::vector<Road> kRoads = {
        {"switch",
         "AppActionName.asmx/GetPublicLogin",
         {},
         {},
         {"net cellular", "expect 发现"},
         {"userState", "pwdState", "status", "login"},
         "发现"},
        {"shared_account",
         "StudentWebService.asmx/CheckLoginTwo",
         {},
         {},
         {"relaunch", "defaults access_token", "expect 发现"},
         {"access_token", "name", "headImg"},
         nullptr,
         true},
        {"version",
         "AppVersions.asmx/CheckIOSVersion",
         {},
         {"net cellular", "alert 0"},
         {"net wifi", "expect 检查更新"},
         {},
         "检查更新",
         false,
         {Fault::Kind::Delay, Fault::Kind::WrongContentType}},
        {"mine_switches",
         "AppActionName.asmx/GetButtonStatus",
         {},
         {"tap 我的"},
         {"tap 发现", "tap 我的", "expect 点此登录"},
         {},
         "点此登录"},
        {"sign_in",
         "StudentWebService.asmx/CheckLoginTwo",
         join(kToSignIn, {"tap @160,123", "type zhangsan", "tap @160,171", "type 123456"}),
         {"tap 登录", "wait 1"},
         {"tap 登录", "wait 1", "expect 张三"},
         kSignInKeys,
         "张三"},
        {"qq_sign_in",
         "StudentWebService.asmx/CheckThirdAccountLogin",
         join(kToSignIn, kQQ),
         {"tap QQ登录", "wait 1"},
         join(kQQ, {"tap QQ登录", "wait 1", "expect 绑定账号"}),
         kSignInKeys,
         "绑定账号"},
        {"qq_binding",
         "StudentWebService.asmx/BindUserThirdAccount",
         kBindForm,
         {"tap 立即绑定", "wait 1"},
         {"tap 立即绑定", "wait 1", "expect 王芳"},
         kSignInKeys,
         "王芳"},
        {"register_code",
         "StudentWebService.asmx/SendRegCheckMsg",
         kRegisterForm,
         {"tap 获取短信验证码", "wait 1"},
         {"wait 61", "tap 获取短信验证码", "wait 1", "expect 重新发送"},
         {},
         "重新发送",
         false,
         {Fault::Kind::BareText, Fault::Kind::NonJson, Fault::Kind::WrongContentType}},
        {"register",
         "StudentWebService.asmx/CheckRegisterTwo",
         join(kRegisterForm, {"tap 获取短信验证码", "wait 1", "tap @80,219", "type 135790", "tap @160,267",
                              "type sun123456"}),
         {"tap 立即注册", "wait 1"},
         {"tap 立即注册", "wait 1", "expect 注册成功|您的账号已被注册"},
         kSignInKeys,
         "注册成功"},
        {"recover_code",
         "StudentWebService.asmx/SNameOrSTelephoneExistence",
         kRecoverForm,
         {"tap 发送验证码", "wait 1"},
         {"wait 61", "tap 发送验证码", "wait 1", "expect 重新发送"},
         {},
         "重新发送"},
        {"recover_password",
         "StudentWebService.asmx/ChangeUserPass",
         join(kRecoverForm, {"tap 发送验证码", "wait 1", "tap @80,171", "type 135790", "tap 下一步", "wait 1",
                             "tap @160,123", "type newpass88", "tap @160,171", "type newpass88"}),
         {"tap 提交密码", "wait 1"},
         {"tap 提交密码", "wait 1", "expect 重置成功，请登录"},
         {},
         "重置成功，请登录",
         false,
         {Fault::Kind::WrongContentType}},
        // The discovery home asks for its banners and its news once, when it loads: a relaunch sends
        // them again. The home is built whatever the banner reply was.
        {"home_banners", "NewsWebService.asmx/GetIndexBanner", {}, {}, {"relaunch", "expect 证劵从业"}, {}},
        {"home_news",
         "NewsWebService.asmx/SetNews",
         {},
         {},
         {"relaunch", "drag 160,450 160,100", "expect 暑期课程表 发布"},
         {},
         nullptr,
         false,
         {Fault::Kind::Delay}},
        {"category_chain",
         "NewsWebService.asmx/GetProBanner",
         {},
         {"tap #1", "wait 1"},
         {"back", "tap #1", "wait 1", "expect 最新公开课"},
         {},
         "最新公开课"},
        {"news_article",
         "NewsWebService.asmx/GetNewsContent",
         {"drag 160,450 160,100"},
         {"tap Veltaro教育2024暑期课程全面开课", "wait 1"},
         {"back", "tap Veltaro教育2024暑期课程全面开课", "wait 1", "expect 相关资讯"},
         {},
         "相关资讯"},
    };
    return kRoads;
}

struct FaultCase {
    const char* name;
    Fault fault;
};

const std::vector<FaultCase>& faults() {
    static const std::vector<FaultCase> kFaults = {
        {"delay", Fault::delay(kServerDelay, true)},
        {"empty_body", Fault::of(Fault::Kind::EmptyBody, true)},
        {"one_space", Fault::of(Fault::Kind::OneSpace, true)},
        {"bare_text", Fault::bareText("服务器忙", true)},
        {"non_json", Fault::of(Fault::Kind::NonJson, true)},
        {"http_500", Fault::of(Fault::Kind::Http500, true)},
        {"wrong_content_type", Fault::of(Fault::Kind::WrongContentType, true)},
        {"dropped_connection", Fault::of(Fault::Kind::DropConnection, true)},
        {"null_fields", Fault::of(Fault::Kind::NullFields, true)},
        {"object_for_array", Fault::of(Fault::Kind::ObjectForArray, true)},
    };
    return kFaults;
}

// Whether the road's request gets no answer at all under the fault.
bool answerIsLost(const Road& road, Fault::Kind kind) {
    if (kind == Fault::Kind::NullFields || kind == Fault::Kind::ObjectForArray) return false;
    return std::find(road.delivered.begin(), road.delivered.end(), kind) == road.delivered.end();
}

class FaultSweepTest : public support::VeltaroTest,
                       public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
protected:
    void SetUp() override {
        support::VeltaroTest::SetUp();
        server().setVerificationCode(std::string("135790"));
        // A newer version is announced, so a version check that got through shows its alert.
        server().setLastVersion("99.0.0");
        net::Reachability::setNetworkStatus(net::Reachability::ReachableViaWiFi);
        shell::ShellOptions options;
        options.baseUrl = server().baseUrl();
        options.home = home();
        options.proxyPort = 0;
        m_host = std::make_unique<shell::AppHost>(options);
        std::string error;
        ASSERT_TRUE(m_host->prepare(error)) << error;
        m_shell = std::make_unique<shell::Shell>(*m_host, m_out);
        // Requests give up soon, so a delayed reply is one past the time-out without a long wait.
        VTHTTPManager::sharedInstance()->setTimeoutInterval(kClientTimeout);
        HMHTTPManager::sharedInstance()->setTimeoutInterval(kClientTimeout);
    }
    void TearDown() override {
        server().clearFaults();
        server().releaseDelayed();
        m_shell.reset();
        m_host.reset();
        VTHTTPManager::sharedInstance()->setTimeoutInterval(net::kDefaultTimeout);
        HMHTTPManager::sharedInstance()->setTimeoutInterval(net::kDefaultTimeout);
        support::VeltaroTest::TearDown();
    }

    // One shell command; "expect A|B" passes when either text shows.
    bool run(const std::string& line) {
        if (line.rfind("expect ", 0) == 0 && line.find('|') != std::string::npos) {
            std::istringstream texts(line.substr(7));
            for (std::string text; std::getline(texts, text, '|');)
                if (run("expect " + text)) return true;
            return false;
        }
        std::istringstream script(line + "\n");
        return m_shell->runScript(script) == 0;
    }
    // The shell's output so far, ending with the screen as it is now.
    std::string transcript() {
        run("screen");
        return m_out.str();
    }

    std::ostringstream m_out;
    std::unique_ptr<shell::AppHost> m_host;
    std::unique_ptr<shell::Shell> m_shell;
};

core::Value stored(const char* key) {
    return core::UserDefaults::standard().objectForKey(key);
}

} // namespace

TEST_P(FaultSweepTest, TheApplicationSurvivesAndRecovers) {
    const Road& road = roads()[std::get<0>(GetParam())];
    const FaultCase& fault = faults()[std::get<1>(GetParam())];

    if (road.publicLogin) {
        auto login = server().publicLogin();
        login.status = "0";
        server().setPublicLogin(login);
    } else {
        // A later launch: the tab bar comes straight after the switch reply.
        core::UserDefaults::standard().setBool(true, "everLaunched");
    }
    bool launchIsFaulted = road.before.empty() && road.send.empty();
    if (!launchIsFaulted) {
        m_host->launch();
        for (const auto& line : road.before)
            ASSERT_TRUE(run(line)) << "before the fault, at '" << line << "':\n" << transcript();
    }

    std::map<std::string, core::Value> before;
    for (const char* key : road.keys)
        before[key] = stored(key);
    const int sentBefore = requestCount(road.path);

    injectFault(road.path, fault.fault);
    if (launchIsFaulted) m_host->launch();
    for (const auto& line : road.send)
        run(line); // a step may fail under the fault; what counts is checked below
    ASSERT_TRUE(core::RunLoop::main().settle(kServerDelay + 5)) << "the application hangs";
    ASSERT_GT(requestCount(road.path), sentBefore) << "the road did not send " << road.path;

    EXPECT_FALSE(ui::ProgressHud::shared().isVisible()) << "the indicator outlives the request";
    for (const char* key : road.keys) {
        core::Value now = stored(key);
        if (answerIsLost(road, fault.fault.kind)) {
            EXPECT_EQ(now, before[key]) << key << " changed by a reply that never came";
        } else if (std::string(key) != "date") {
            EXPECT_TRUE(now.isMissing() || now.isString()) << key << " holds " << now.text();
            EXPECT_NE(now.text(), "<null>") << key;
        }
    }

    // A reply that never came is no success; a reply of an odd shape may still have carried the road on.
    bool done = road.done && run(std::string("expect ") + road.done);
    if (answerIsLost(road, fault.fault.kind)) {
        EXPECT_FALSE(done) << "a failure shown as success:\n" << transcript();
    }

    server().clearFaults();
    server().releaseDelayed();
    if (done) return;
    run("alert 0"); // whatever the failure showed, if anything
    for (const auto& line : road.again)
        ASSERT_TRUE(run(line)) << "after the fault was lifted, at '" << line << "':\n" << transcript();
    EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
}

INSTANTIATE_TEST_SUITE_P(EveryRequestEveryFault, FaultSweepTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, roads().size()),
                                            ::testing::Range<std::size_t>(0, faults().size())),
                         [](const ::testing::TestParamInfo<FaultSweepTest::ParamType>& info) {
                             return std::string(roads()[std::get<0>(info.param)].name) + "__" +
                                    faults()[std::get<1>(info.param)].name;
                         });
