/*
 * Drives the account screens for registration, password recovery and third-party binding by typing
 * and tapping, against a test server whose replies can be replaced by planted faults. CodeTest
 * opens each screen above the sign-in screen on a presented stack, so a test can tell from the
 * stack where a form led. The checks compare the alert shown, the number of requests per path, and
 * the stored sign-in values. Alerts and faults carry over from step to step, so tests answer or
 * reset an alert before expecting the next.
 */
#include "AccountTestFixture.h"

#include "client/App/BindingViewController.h"
#include "client/App/MissPswViewController.h"
#include "client/App/PersonViewController.h"
#include "client/App/RegisterViewController.h"
#include "client/App/ResetPswViewController.h"
#include "client/App/SmsCountdown.h"
#include "platform/ui/ViewQuery.h"

#include <functional>
#include <optional>

namespace {

// These paths both plant faults and count requests, so they must match what the screens call: with
// a wrong path a fault would have no effect and an expected count of 0 would prove nothing.
const char* kSendCode = "StudentWebService.asmx/SendRegCheckMsg";
const char* kRegister = "StudentWebService.asmx/CheckRegisterTwo";
const char* kLookup = "StudentWebService.asmx/SNameOrSTelephoneExistence";
const char* kChangePass = "StudentWebService.asmx/ChangeUserPass";
const char* kBind = "StudentWebService.asmx/BindUserThirdAccount";
const char* kBindNew = "StudentWebService.asmx/BindNewUserThirdAccount";

class CodeTest : public AccountTest {
protected:
    // The sign-in screen on a presented stack, and a screen pushed above it.
    template <class Screen> std::shared_ptr<Screen> openFromSignIn() {
        // The stack is presented over this plain controller instead of being shown directly, so
        // that a completed sign-in has something to dismiss.
        auto presenter = std::make_shared<ui::ViewController>();
        show(presenter);
        m_signIn = std::make_shared<PersonViewController>();
        m_stack = ui::NavigationController::make(m_signIn);
        presenter->presentViewController(m_stack, false);
        auto screen = std::make_shared<Screen>();
        m_stack->pushViewController(screen, false);
        settle();
        return screen;
    }
    // It only asks whether the root presents anything, so it says something about the sign-in
    // stack only after openFromSignIn has presented one.
    bool dismissed() const { return !m_window->rootViewController()->presentedViewController(); }
    // A point of the window where a finger touches the screen itself: on none of its controls, and
    // above the keyboard.
    std::optional<ui::Point> bareSpot(const std::shared_ptr<ui::ViewController>& screen) const {
        // Tries points 10 apart, row by row from the top left: (5, 5), (15, 5) and so on. The
        // first bare one is returned, and nothing at all if every point is taken.
        for (double y = 5; y < ui::Keyboard::frame().minY(); y += 10)
            for (double x = 5; x < ui::Screen::width(); x += 10) {
                auto hit = m_window->hitTest({x, y});
                // A point over another controller's view, such as one belonging to the stack
                // around the screen, does not count as the screen itself.
                if (!hit || hit->owningViewController() != screen) continue;
                bool control = false;
                // The hit view may be a plain part of a control, so the walk goes up through its
                // ancestors: one that is tappable or has a gesture recognizer rules the point out.
                for (auto v = hit; v; v = v->superview())
                    control = control || v->isTappable() || !v->gestureRecognizers().empty();
                if (!control) return ui::Point{x, y};
            }
        return std::nullopt;
    }
    std::shared_ptr<BindingViewController> openBinding() {
        auto binding = openFromSignIn<BindingViewController>();
        binding->setUid("qq-openid-new");
        binding->setThirdType("QQ");
        return binding;
    }

    // Both are null until openFromSignIn runs, and each call replaces them, so a test that opens
    // several screens sees the latest stack here.
    std::shared_ptr<PersonViewController> m_signIn;
    std::shared_ptr<ui::NavigationController> m_stack;
};

} // namespace

TEST_F(CodeTest, CheckTelTakesWholeNumbersOfTheSchoolsRangesOnly) {
    // The refused numbers cover neighbouring prefixes (128, 154, 146, 181), lengths of 10 and 12,
    // and a comma as third character in an otherwise right length of 11. The last four, with a
    // full-width digit, an Arabic-Indic digit, a leading space and a trailing newline, catch a
    // check that takes any Unicode digit or matches only part of the text.
    const std::vector<std::pair<std::string, bool>> numbers = {
        {"13800138000", true},   {"13012345678", true},   {"14712345678", true},   {"15012345678", true},
        {"15912345678", true},   {"18012345678", true},   {"18512345678", true},   {"18912345678", true},
        {"12812345678", false},  {"15412345678", false},  {"14612345678", false},  {"18112345678", false},
        {"1381234567", false},   {"138123456789", false}, {"15,12345678", false},  {"18,12345678", false},
        {"１3812345678", false}, {"1381234567٣", false},  {" 13812345678", false}, {"13812345678\n", false},
    };
    auto binding = openBinding();
    for (const auto& [number, valid] : numbers) {
        // Without the reset, an alert left by a refused number would still be on top when the next
        // number is checked.
        ui::AlertCenter::shared().reset();
        EXPECT_EQ(binding->checkTel(number), valid) << number;
        EXPECT_EQ(topAlert(), valid ? "" : "温馨提示/请输入正确的手机号码") << number;
    }
    ui::AlertCenter::shared().reset();
    // An empty number has its own message, asking for a number instead of calling it wrong.
    EXPECT_FALSE(binding->checkTel(""));
    EXPECT_EQ(topAlert(), "温馨提示/请输入手机号");
}

TEST_F(CodeTest, TheCountdownRunsFrom59DownToTheIdleTitleOnBothScreens) {
    struct Screen {
        // Brings a screen to the moment just after a code was asked for, and returns the button
        // that counts down.
        std::function<std::shared_ptr<ui::Button>()> open;
    };
    const std::vector<Screen> screens = {
        {[this] {
            auto screen = openFromSignIn<RegisterViewController>();
            // Registration needs a number that has no account yet, or no code is sent and no
            // countdown starts. Recovery below needs the reverse, a number already registered.
            typeInto(screen, "请输入11位手机号码", "13600001234");
            tapButton(screen, "获取短信验证码");
            return screen->yanzhengBtn();
        }},
        {[this] {
            auto screen = openFromSignIn<MissPswViewController>();
            typeInto(screen, "请输入注册使用的手机号码", "13800138000");
            tapButton(screen, "发送验证码");
            return screen->yanzhengBtn();
        }},
    };
    for (const auto& screen : screens) {
        auto code = screen.open();
        EXPECT_EQ(code->currentTitle(), "重新发送 （59）");
        EXPECT_FALSE(code->isEnabled());
        EXPECT_FALSE(code->tap()); // no new code while it runs
        // From 59, 57 seconds lead to 2 and one more to 1. The next second brings back the idle
        // title, so 0 is never shown and the button is blocked for 59 seconds in all.
        advance(57);
        EXPECT_EQ(code->currentTitle(), "重新发送 （2）");
        advance(1);
        EXPECT_EQ(code->currentTitle(), "重新发送 （1）");
        EXPECT_FALSE(code->isEnabled());
        advance(1);
        EXPECT_EQ(code->currentTitle(), SmsCountdown::kIdleTitle);
        EXPECT_TRUE(code->isEnabled());
        EXPECT_EQ(code->backgroundColor(), ui::Color::rgb(41, 204, 216));
        // Five more seconds show that the timer has ended and does not go on writing titles.
        advance(5);
        EXPECT_EQ(code->currentTitle(), SmsCountdown::kIdleTitle);
    }
}

TEST_F(CodeTest, OnlyACodeReallySentStartsTheCountdown) {
    auto screen = openFromSignIn<RegisterViewController>();
    typeInto(screen, "请输入11位手机号码", "13800138000"); // registered already
    tapButton(screen, "获取短信验证码");
    EXPECT_EQ(topAlert(), "温馨提示/该手机号码已经注册过");
    answerAlert("确定");
    EXPECT_TRUE(screen->yanzhengBtn()->isEnabled());
    // No code has been stored, so there is nothing yet that a typed code could match.
    EXPECT_FALSE(screen->yzStr());

    // A real code, kept after its countdown; then failures that send nothing leave it valid.
    field(screen, "请输入11位手机号码")->setText("13600001234");
    tapButton(screen, "获取短信验证码");
    EXPECT_EQ(screen->yzStr(), std::optional<std::string>("246810"));
    // Outlasts the 59 seconds; with the button still disabled the taps below would send nothing,
    // and the faults would go untested.
    advance(60);
    for (auto fault : {server::Fault::of(server::Fault::Kind::DropConnection),
                       server::Fault::of(server::Fault::Kind::Http500), server::Fault::bareText(" ")}) {
        m_server->setFault(kSendCode, fault);
        tapButton(screen, "获取短信验证码");
        EXPECT_TRUE(screen->yanzhengBtn()->isEnabled());
        EXPECT_EQ(screen->yzStr(), std::optional<std::string>("246810"));
        EXPECT_EQ(topAlert(), "");
    }
    typeInto(screen, "真实姓名", "孙七");
    typeInto(screen, "短信验证码", "246810");
    typeInto(screen, "密码", "sun123456");
    tapButton(screen, "立即注册");
    // One request shows that the code kept from before the three failures still passed the form's
    // own check.
    EXPECT_EQ(requestCount(kRegister), 1);
    EXPECT_EQ(topAlert(), "注册成功/请登录");
}

TEST_F(CodeTest, RegistrationNeedsTheCodeForTheNumberItWasSentTo) {
    auto screen = openFromSignIn<RegisterViewController>();
    typeInto(screen, "真实姓名", "孙七");
    typeInto(screen, "请输入11位手机号码", "13600001234");
    // This is the very code the server will send, but none has been asked for yet, so the form
    // must refuse it.
    typeInto(screen, "短信验证码", "246810");
    typeInto(screen, "密码", "sun123456");
    EXPECT_TRUE(screen->psw()->isSecureTextEntry());
    tapButton(screen, "立即注册");
    EXPECT_EQ(topAlert(), "温馨提示/手机号或者验证码错误");
    answerAlert("确定");

    tapButton(screen, "获取短信验证码");
    // Only the last digit of the number changes after the code was sent. The code is still right,
    // so the refusal comes from the number alone.
    field(screen, "请输入11位手机号码")->setText("13600001235");
    tapButton(screen, "立即注册");
    EXPECT_EQ(topAlert(), "温馨提示/手机号或者验证码错误");
    answerAlert("确定");
    // Both refusals were made by the form itself, before anything went to the server.
    EXPECT_EQ(requestCount(kRegister), 0);

    // With the first number back, the same code is accepted: a refused attempt does not use it up.
    field(screen, "请输入11位手机号码")->setText("13600001234");
    tapButton(screen, "立即注册");
    EXPECT_EQ(topAlert(), "注册成功/请登录");
    answerAlert("确定");
    settle();
    // The three are the first sign-in screen, the registration form and a second sign-in screen
    // pushed on top. Recovery differs: it goes back to the first one.
    EXPECT_EQ(m_stack->viewControllers().size(), 3u);
    EXPECT_EQ(m_stack->topViewController()->className(), "PersonViewController");
    EXPECT_NE(m_stack->topViewController(), m_signIn);
}

TEST_F(CodeTest, RegistrationRefusalsShowTheirMessage) {
    const std::vector<std::pair<std::string, std::string>> codes = {
        {"-1", "温馨提示/手机号码格式错误"},
        {"-2", "温馨提示/真实姓名不能为空"},
        {"-3", "温馨提示/密码由6-20位字符组成"},
        {"-4", "温馨提示/您的账号已被注册"},
        {"-6", "温馨提示/您的账号已被注册"},
        {"-7", "温馨提示/您的账号已被注册"},
        {"2", ""},
    };
    auto screen = openFromSignIn<RegisterViewController>();
    typeInto(screen, "请输入11位手机号码", "13600001234");
    tapButton(screen, "获取短信验证码");
    // Name and password stay empty and the form is sent all the same, so the alerts below come
    // from the planted reply codes.
    typeInto(screen, "短信验证码", "246810");
    for (const auto& [code, alert] : codes) {
        // Needed because -4, -6 and -7 share one text: an alert left from -4 would let the next
        // two pass without showing anything.
        ui::AlertCenter::shared().reset();
        m_server->setFault(kRegister, server::Fault::bareText(R"([{"Code":")" + code + R"("}])"));
        tapButton(screen, "立即注册");
        EXPECT_EQ(topAlert(), alert) << code;
    }
}

TEST_F(CodeTest, RecoveryNeedsAnnouncedCodeAndReturnsToSignIn) {
    auto miss = openFromSignIn<MissPswViewController>();
    typeInto(miss, "请输入注册使用的手机号码", "13800138000");
    tapButton(miss, "下一步");
    EXPECT_EQ(topAlert(), "温馨提示/手机号或者验证码错误");
    answerAlert("确定");

    // A lookup without Msg announces no code: "(null)" does not pass.
    m_server->setFault(kLookup, server::Fault::bareText(R"({"Type":"1"})"));
    tapButton(miss, "发送验证码");
    EXPECT_EQ(topAlert(), "温馨提示/请输入正确的手机号");
    answerAlert("确定");
    // The button is still enabled, so no countdown has begun and the code can be asked for again
    // below.
    EXPECT_TRUE(miss->yanzhengBtn()->isEnabled());
    typeInto(miss, "短信验证码", "(null)");
    tapButton(miss, "下一步");
    EXPECT_EQ(topAlert(), "温馨提示/手机号或者验证码错误");
    answerAlert("确定");

    // The planted reply was spent on the first lookup, so this one gets the server's real answer
    // and with it a code.
    tapButton(miss, "发送验证码");
    field(miss, "短信验证码")->setText("246810");
    tapButton(miss, "下一步");
    // The cast gives null if another screen is on top, and the assertion then ends the test before
    // the pointer is used.
    auto reset = std::dynamic_pointer_cast<ResetPswViewController>(m_stack->topViewController());
    ASSERT_TRUE(reset);
    EXPECT_EQ(reset->phone2(), "13800138000");
    // Both passwords show dots, as every password field of the account screens does.
    EXPECT_TRUE(reset->psw()->isSecureTextEntry());
    EXPECT_TRUE(reset->resetPsw()->isSecureTextEntry());

    typeInto(reset, "新密码", "newpass88");
    // One character shorter than the first password. The form catches the difference itself, so no
    // change request is counted below.
    typeInto(reset, "确认新密码", "newpass8");
    tapButton(reset, "提交密码");
    EXPECT_EQ(topAlert(), "温馨提示/前后密码不一致");
    answerAlert("确定");
    EXPECT_EQ(requestCount(kChangePass), 0);

    field(reset, "确认新密码")->setText("newpass88");
    tapButton(reset, "提交密码");
    EXPECT_EQ(topAlert(), "温馨提示/重置成功，请登录");
    answerAlert("确定");
    settle();
    // The same object as at the start, so the recovery screens were taken off the stack and no new
    // sign-in screen was pushed.
    EXPECT_EQ(m_stack->topViewController(), m_signIn);
}

TEST_F(CodeTest, APasswordChangeTellsAMissingNetworkFromARefusal) {
    // Only the dropped connection gives the network message. An HTTP 500 did reach a server, so it
    // is shown with the same text as the refusal -2.
    const std::vector<std::pair<server::Fault, std::string>> replies = {
        {server::Fault::of(server::Fault::Kind::DropConnection), "温馨提示/当前没有网络连接哦!"},
        {server::Fault::bareText("-2"), "温馨提示/新密码长度没在8-20位之间"},
        {server::Fault::of(server::Fault::Kind::Http500), "温馨提示/新密码长度没在8-20位之间"},
        {server::Fault::bareText("1"), "温馨提示/重置成功，请登录"},
    };
    auto reset = openFromSignIn<ResetPswViewController>();
    // Recovery would hand this number over. Both password fields stay empty and so match each
    // other, which leaves the planted reply to decide the alert.
    reset->setPhone2("13800138000");
    for (const auto& [fault, alert] : replies) {
        ui::AlertCenter::shared().reset();
        m_server->setFault(kChangePass, fault);
        tapButton(reset, "提交密码");
        EXPECT_EQ(topAlert(), alert);
    }
    // "取消" only closes the alert.
    answerAlert("取消");
    // The alert here is the one for success, so staying on the form shows that only the other
    // button leads back to sign-in.
    EXPECT_EQ(m_stack->topViewController(), reset);
}

TEST_F(CodeTest, BindingAnExistingAccountChecksItFirstAndStoresNoUuid) {
    auto binding = openBinding();
    tapButton(binding, "立即绑定");
    EXPECT_EQ(topAlert(), "温馨提示/手机号不能为空");
    answerAlert("确定");
    typeInto(binding, "手机号", "13800138000");
    typeInto(binding, "请输入密码", "wrong");
    tapButton(binding, "立即绑定");
    EXPECT_EQ(topAlert(), "温馨提示/请输入正确的密码");
    answerAlert("确定");
    // The wrong password was turned away before any bind request. The 2 counted at the end are the
    // reply without data and the successful one.
    EXPECT_EQ(requestCount(kBind), 0);

    // A bind reply that names nobody signs nobody in.
    field(binding, "请输入密码")->setText("123456");
    m_server->setFault(kBind, server::Fault::bareText(R"({"ResultState":"1","ResultData":null})"));
    tapButton(binding, "立即绑定");
    EXPECT_FALSE(dismissed());
    EXPECT_TRUE(stored("access_token").isMissing());

    // The fault is not cleared first: a planted reply answers one request, so this tap reaches the
    // real server.
    tapButton(binding, "立即绑定");
    EXPECT_TRUE(dismissed());
    EXPECT_EQ(stored("access_token").text(), "10001");
    EXPECT_EQ(stored("login").text(), "YES");
    EXPECT_TRUE(stored("uuid").isMissing());
    EXPECT_EQ(requestCount(kBind), 2);
}

TEST_F(CodeTest, BindingANewAccountChecksTheFormInOrder) {
    auto binding = openBinding();
    EXPECT_TRUE(binding->psw()->isSecureTextEntry());
    // Switches to the form for a new account, which has a password field of its own, bdpsw instead
    // of psw.
    binding->rightBindingButtonA();
    EXPECT_TRUE(binding->bdpsw()->isSecureTextEntry());
    // Each call taps the same button with one more field filled in, so the expected alert moves on
    // to the next check and the order of the checks is fixed.
    const auto check = [&](const std::string& alert) {
        ui::AlertCenter::shared().reset();
        tapButton(binding, "立即绑定");
        EXPECT_EQ(topAlert(), alert);
    };
    check("/请输入姓名");
    typeInto(binding, "姓名", "周八");
    check("/请输入手机号");
    // The prefix 154 is refused and 155, set after the alert, is accepted; the rest of the number
    // stays the same.
    typeInto(binding, "请输入11位手机号码", "15400001234");
    check("温馨提示/请输入正确的手机号码");
    field(binding, "请输入11位手机号码")->setText("15500001234");
    check("/请输入验证码");
    typeInto(binding, "短信验证码", "246810");
    check("/请输入密码");
    typeInto(binding, "密码", "zhou123456");
    check("温馨提示/请遵守Veltaro用户协议");
    binding->agreementBox()->tap();
    EXPECT_EQ(binding->agreementBox()->backgroundImageForState(ui::ControlState::Normal)->name(), "勾框.png");
    // The form is now complete, but no code has been sent to this number, so even the right digits
    // do not pass.
    check("温馨提示/手机号或者验证码错误");

    binding->getCheckMsg();
    settle();
    EXPECT_EQ(binding->yanzhengBtn()->currentTitle(), "重新发送 （59）");
    // Leaving the form and coming back gives an empty form that still shows the flag and the countdown.
    binding->leftBindingButtonA();
    binding->rightBindingButtonA();
    EXPECT_EQ(field(binding, "姓名")->text(), "");
    // No time has passed, so still 59: the countdown belongs to the screen and not to the form
    // that was rebuilt.
    EXPECT_EQ(binding->yanzhengBtn()->currentTitle(), "重新发送 （59）");
    EXPECT_EQ(binding->agreementBox()->backgroundImageForState(ui::ControlState::Normal)->name(), "勾框.png");
    typeInto(binding, "姓名", "周八");
    typeInto(binding, "请输入11位手机号码", "15500001234");
    typeInto(binding, "短信验证码", "246810");
    typeInto(binding, "密码", "zhou123456");
    // A refusal, and an answer of success that names nobody, sign nobody in.
    m_server->setFault(kBindNew, server::Fault::bareText(R"({"ResultState":"-1"})"));
    check("温馨提示/服务出错");
    m_server->setFault(kBindNew, server::Fault::bareText(R"({"ResultState":"1","ResultData":{"S_ID":""}})"));
    check("");
    EXPECT_FALSE(dismissed());
    EXPECT_TRUE(stored("login").isMissing());

    tapButton(binding, "立即绑定");
    // The refusal, the answer with an empty S_ID and this last tap make 3, so none of the earlier
    // form checks sent a request.
    EXPECT_EQ(requestCount(kBindNew), 3);
    EXPECT_TRUE(dismissed());
    EXPECT_EQ(stored("name").text(), "周八");
    EXPECT_EQ(stored("login").text(), "YES");
}

// A form that makes an account, its button tapped again while the server holds the account: one
// account made, and one answer (no "already registered" after the success). A form that stays sends
// again once answered.
TEST_F(CodeTest, AnAccountTappedWhileItIsHeldIsMadeOnce) {
    // One form with the path whose requests are held and counted, the complete list of alerts
    // expected, and whether success closes the sign-in stack.
    struct Case {
        const char* form;
        const char* path;
        std::function<std::shared_ptr<ui::ViewController>()> open;
        const char* button;
        std::vector<std::string> shown;
        bool dismisses;
    };
    const Case cases[] = {
        {"registration",
         kRegister,
         [&] {
             auto screen = openFromSignIn<RegisterViewController>();
             typeInto(screen, "真实姓名", "孙七");
             typeInto(screen, "请输入11位手机号码", "13600001234");
             tapButton(screen, "获取短信验证码");
             typeInto(screen, "短信验证码", "246810");
             typeInto(screen, "密码", "sun123456");
             return std::static_pointer_cast<ui::ViewController>(screen);
         },
         "立即注册",
         {"注册成功/请登录"},
         false},
        {"binding a new account",
         kBindNew,
         [&] {
             auto binding = openBinding();
             binding->rightBindingButtonA();
             binding->agreementBox()->tap();
             typeInto(binding, "姓名", "周八");
             typeInto(binding, "请输入11位手机号码", "15500001234");
             binding->getCheckMsg();
             settle();
             typeInto(binding, "短信验证码", "246810");
             typeInto(binding, "密码", "zhou123456");
             return std::static_pointer_cast<ui::ViewController>(binding);
         },
         "立即绑定",
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const auto screen = c.open();
        // The visible one: the binding screen holds a 立即绑定 of each form.
        const auto tapForm = [&] {
            // A failed assertion inside a lambda leaves only the lambda, so the test would go on
            // to the counts below.
            ASSERT_TRUE(ui::query::tap(ui::query::findTappableByText(m_window, c.button)));
            // The debounce runs out without settling, which would wait for a held request.
            m_clock->set(m_clock->now() + 0.25);
            core::RunLoop::main().settle(0);
        };
        // Opening the form has already sent requests of its own; the alert history and the request
        // log both start afresh here.
        ui::AlertCenter::shared().reset();
        m_server->clearRequestLog();
        // The reply is held until releaseDelayed, so the second and third taps come while the
        // first request is unanswered.
        m_server->setFault(c.path, server::Fault::of(server::Fault::Kind::Delay, true));
        for (int tap = 0; tap < 3; ++tap)
            tapForm();
        // The server must have logged the request before the release, or there might be nothing
        // held to let go.
        core::RunLoop::main().runUntil([&] { return requestCount(c.path) >= 1; }, 5);
        // Clearing the fault before the release means that the later tap on a form that stays is
        // answered at once.
        m_server->clearFaults();
        m_server->releaseDelayed();
        settle();
        EXPECT_EQ(requestCount(c.path), 1);
        // The whole history is compared, so a second alert after the right one fails the test too.
        EXPECT_EQ(alertHistory(), c.shown);
        EXPECT_EQ(dismissed(), c.dismisses);
        if (c.dismisses) continue;
        answerAlert("取消");
        // The form must accept a tap again once its answer has come; a guard that never lifted
        // would leave the count at 1.
        tapForm();
        settle();
        EXPECT_EQ(requestCount(c.path), 2);
    }
}

// Whichever field of either form the student taps, first or after another, it lies wholly on screen
// above the keyboard; a low field lifts the screen a quarter of its height until the keyboard goes.
TEST_F(CodeTest, TheKeyboardLiftsTheBindingScreenForLowFields) {
    using Field = const std::shared_ptr<ui::TextField>& (BindingViewController::*)() const;
    // Pointers to the getters let the table name fields before a screen exists, and each road then
    // applies them to its own new screen.
    const Field phone = &BindingViewController::bindPhone, password = &BindingViewController::psw;
    const Field name = &BindingViewController::name, newPhone = &BindingViewController::newPhone;
    const Field code = &BindingViewController::yanZheng, newPassword = &BindingViewController::bdpsw;
    struct Road {
        bool newAccount;
        std::vector<Field> taps;
    };
    // Each field is tapped first on a new screen, then as part of a sequence. The new-account form
    // is run through in both directions, since moving from a low field to a higher one differs
    // from the reverse.
    const std::vector<Road> roads = {
        {false, {phone}},
        {false, {password}},
        {false, {phone, password}},
        {true, {name}},
        {true, {newPhone}},
        {true, {code}},
        {true, {newPassword}},
        {true, {name, newPhone, code, newPassword}},
        {true, {newPassword, code, newPhone, name}},
    };
    for (const ui::Size size : {ui::Size{320, 568}, ui::Size{375, 667}, ui::Size{320, 480}})
        for (std::size_t r = 0; r < roads.size(); ++r) {
            // The size is set before the screen is opened, so that its views are built for it.
            ui::Screen::setSize(size);
            auto binding = openBinding();
            if (roads[r].newAccount) binding->rightBindingButtonA();
            for (std::size_t t = 0; t < roads[r].taps.size(); ++t) {
                // shared_ptr has no ->* operator, hence the dereference, and the outer parentheses
                // are needed because a call binds tighter than .* does.
                const auto& field = ((*binding).*roads[r].taps[t])();
                const std::string where = std::to_string(int(size.height)) + " high, road " +
                                          std::to_string(r) + ", tap " + std::to_string(t);
                ASSERT_TRUE(ui::query::tap(field)) << where;
                settle();
                const ui::Rect seen = field->frameInWindow();
                EXPECT_GE(seen.minY(), 0) << where;
                EXPECT_LE(seen.maxY(), ui::Keyboard::frame().minY()) << where;
                const double y = binding->view()->frame().y();
                // Either no lift or exactly a quarter: -142 on a height of 568, -166.75 on 667 and
                // -120 on 480. A second low field must not add another lift, such as -284 on 568.
                EXPECT_TRUE(y == 0 || y == -size.height / 4) << where << ": " << y;
            }
            binding->view()->endEditing();
            settle();
            EXPECT_EQ(binding->view()->frame().y(), 0);
        }
    // The screen size is shared by the whole process, so tests that run later would otherwise
    // inherit 320 by 480.
    ui::Screen::reset();
}

// On every screen of the sign-in road a tap beside the fields ends the editing: the keyboard goes, and
// the binding form lifted for a low field comes back down.
TEST_F(CodeTest, ATapBesideTheFieldsEndsTheEditing) {
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<ui::ViewController>()>>> screens =
        {
            {"sign-in",
             [this] {
                 // The sign-in screen lies below whatever the helper pushes, so a plain controller
                 // is pushed and popped again to bring it to the top.
                 openFromSignIn<ui::ViewController>();
                 m_stack->popViewController(false);
                 settle();
                 return m_signIn;
             }},
            {"binding",
             [this] {
                 auto binding = openBinding();
                 binding->rightBindingButtonA();
                 return binding;
             }},
            {"registration", [this] { return openFromSignIn<RegisterViewController>(); }},
            {"recovery", [this] { return openFromSignIn<MissPswViewController>(); }},
            {"reset", [this] { return openFromSignIn<ResetPswViewController>(); }},
        };
    for (const auto& [name, open] : screens) {
        auto screen = open();
        auto editable = std::dynamic_pointer_cast<ui::TextField>(
            find(screen->view(), [](ui::View& view) { return dynamic_cast<ui::TextField*>(&view); }));
        ASSERT_TRUE(editable) << name;
        // The lowest field: on the binding form it lifts the screen.
        find(screen->view(), [&](ui::View& view) {
            auto* field = dynamic_cast<ui::TextField*>(&view);
            // Hidden fields are passed over, because one could lie lower than the lowest field a
            // student can see.
            if (field && !field->isHidden() &&
                field->frameInWindow().minY() > editable->frameInWindow().minY())
                editable = std::static_pointer_cast<ui::TextField>(field->shared_from_this());
            // Answering false for each view keeps the search going to the end, which turns it into
            // a walk over all the fields.
            return false;
        });
        ASSERT_TRUE(editable->becomeFirstResponder()) << name;
        settle();
        ASSERT_TRUE(ui::Keyboard::shared().isVisible()) << name;
        // Shows that the form really was lifted, without which the final check for 0 would prove
        // nothing.
        if (name == "binding") {
            EXPECT_LT(screen->view()->frame().y(), 0);
        }
        // Looked for only now, because the keyboard and the lifted form both change which points
        // are free.
        const auto spot = bareSpot(screen);
        ASSERT_TRUE(spot) << name;
        // False because no control takes the tap; the editing must end all the same.
        EXPECT_FALSE(ui::query::tapAt(m_window, *spot)) << name;
        settle();
        EXPECT_FALSE(editable->isFirstResponder()) << name;
        EXPECT_FALSE(ui::Keyboard::shared().isVisible()) << name;
        EXPECT_EQ(screen->view()->frame().y(), 0) << name;
    }
}
