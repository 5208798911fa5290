/*
 * Builds the registration form and runs its two requests. A tap on the code button passes through
 * a debounce to getCheckMsg, which keeps the number in m_pho and, when readCodeReply yields a
 * code, keeps that in m_yzStr and starts the countdown. A tap on the register button goes to
 * getRegisterBtn, which lets getRedister send the account only if both fields still equal the kept
 * pair. The success alert reports back through the alert delegate, which pushes the sign-in
 * screen.
 */
#include "client/App/RegisterViewController.h"

#include "client/App/AccountForm.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "client/App/PersonViewController.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Debounce.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

// Empty text counts as blank too, because the search finds nothing in it.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

} // namespace

RegisterViewController::~RegisterViewController() {
    core::RunLoop::main().cancelPerforms(this);
}

// The status is checked before the text, so an error page is not taken for a code. A 200 reply
// reading "4821" yields "4821" just as it came, untrimmed; a 200 reply reading "0" yields nothing.
std::optional<std::string> RegisterViewController::sentCode(const net::RequestOperation& operation) {
    if (operation.statusCode() < 200 || operation.statusCode() > 299) return std::nullopt;
    const auto& text = operation.responseString();
    if (isBlank(text) || codeRefusalMessage(text)) return std::nullopt;
    return text;
}

const char* RegisterViewController::codeRefusalMessage(const std::string& replyText) {
    if (replyText == "-2") return "请输入正确的手机号码";
    if (replyText == "-1") return "该手机号码已经注册过";
    if (replyText == "0") return "服务出错";
    return nullptr;
}

std::optional<std::string>
RegisterViewController::readCodeReply(const net::RequestOperation& operation, const net::Error& error,
                                      const std::shared_ptr<ui::AlertViewDelegate>& delegate) {
    core::log(error.description);
    core::log(operation.responseString());
    // A refusal counts only in a 2xx reply: a 500 with the body "0" shows no alert and still
    // yields nothing, because sentCode checks the status again.
    const bool answered = operation.statusCode() >= 200 && operation.statusCode() <= 299;
    if (const char* refusal = codeRefusalMessage(operation.responseString()); answered && refusal) {
        ui::AlertView::make("温馨提示", refusal, delegate, "确定")->show();
        return std::nullopt;
    }
    return sentCode(operation);
}

// The fields come before the buttons because the code button lies over the code field's row (208
// to 235 within 196 to 243, unscaled) and must be added later to sit in front.
void RegisterViewController::viewDidLoad() {
    initNav();
    initText();
    initBtn();
}

void RegisterViewController::viewWillAppear(bool animated) {
    ScreenFrames::hideTabBar(*this);
}

void RegisterViewController::viewWillDisappear(bool animated) {
    ScreenFrames::restoreTabBar(*this);
}

void RegisterViewController::initNav() {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    view()->setBackgroundColor(AccountForm::kBackground);
    m_bar = TitleBar::build(*view(), "注册", weakStep(*this, &RegisterViewController::goBack));
}

void RegisterViewController::initText() {
    const double width = ui::Screen::width();
    auto delegate = sharedAs<ui::TextFieldDelegate>();
    // Only the vertical position is scaled; the height stays 47. At a scale of 1 the 48-point
    // steps leave a one-point gap between fields.
    m_name = AccountForm::textField({0, ui::scaleHeight(100), width, 47}, "真实姓名", delegate);
    m_name->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_phone = AccountForm::textField({0, ui::scaleHeight(148), width, 47}, "请输入11位手机号码", delegate);
    m_phone->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_yanZheng = AccountForm::textField({0, ui::scaleHeight(196), width, 47}, "短信验证码", delegate);
    m_psw = AccountForm::textField({0, ui::scaleHeight(244), width, 47}, "密码", delegate);
    m_psw->setSecureTextEntry(true);
    for (const auto& field : {m_name, m_phone, m_yanZheng, m_psw})
        view()->addSubview(field);
}

void RegisterViewController::initBtn() {
    // The height goes through scaleWidth as well, so a button keeps its proportions on a taller
    // screen; only y follows the screen height.
    const auto frame = [](double x, double y, double w, double h) {
        return ui::Rect(ui::scaleWidth(x), ui::scaleHeight(y), ui::scaleWidth(w), ui::scaleWidth(h));
    };
    m_registerBtn = AccountForm::accentButton(frame(10, 306, 300, 42), "立即注册", 17);
    onTap(*m_registerBtn, this, weakAction(*this, &RegisterViewController::registerBtnClick));
    view()->addSubview(m_registerBtn);

    m_yanzhengBtn = AccountForm::accentButton(frame(200, 208, 110, 27), SmsCountdown::kIdleTitle, 12);
    onTap(*m_yanzhengBtn, this, weakAction(*this, &RegisterViewController::yanZhengClick));
    view()->addSubview(m_yanzhengBtn);
    // The countdown can only disable and retitle a button it has been given, so this follows the
    // button's creation.
    m_countdown.setButton(m_yanzhengBtn);
}

void RegisterViewController::yanZhengClick(ui::Control& sender) {
    ui::debounce(this, "getYanZheng:", &sender, weakStep(*this, &RegisterViewController::getYanZheng));
}

void RegisterViewController::getYanZheng() {
    getCheckMsg();
}

void RegisterViewController::getCheckMsg() {
    // The number is kept as it stood at the tap; getRegisterBtn compares the field with it, so a
    // number edited afterwards is refused.
    m_pho = m_phone->text();
    auto self = sharedSelf(*this);
    VTHTTPManager::sharedInstance()->getMobileVerifyCodeWithMobile(
        m_pho, false, [](const net::RequestOperation&, const core::Value& reply) { core::log(reply.text()); },
        [self](const net::RequestOperation& operation, const net::Error& error) {
            // Only a code that was really sent starts the countdown and replaces the kept one.
            if (auto code = readCodeReply(operation, error, self->sharedAs<ui::AlertViewDelegate>())) {
                self->m_yzStr = code;
                self->m_countdown.start();
            }
        });
}

void RegisterViewController::registerBtnClick(ui::Control& sender) {
    ui::debounce(this, "getRegisterBtn:", &sender, weakStep(*this, &RegisterViewController::getRegisterBtn));
}

void RegisterViewController::getRegisterBtn() {
    // Both optionals are tested before they are dereferenced: until a code has been requested and
    // received, the tap ends in the alert below.
    if (m_yzStr && m_pho && m_yanZheng->text() == *m_yzStr && m_phone->text() == *m_pho) {
        getRedister();
        return;
    }
    ui::AlertView::make("温馨提示", "手机号或者验证码错误", nullptr, "确定")->show();
}

void RegisterViewController::getRedister() {
    // One account however often 立即注册 is tapped while it is being made: a second request would
    // answer the success with "您的账号已被注册".
    if (m_registering) return;
    m_registering = true;
    auto self = sharedSelf(*this);
    VTHTTPManager::sharedInstance()->customerRegisterWithSRealName(
        m_name->text(), m_phone->text(), m_psw->text(), false,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // Cleared in both callbacks before anything else, so a refused or failed attempt can
            // be repeated.
            self->m_registering = false;
            for (const auto& row : reply.items()) {
                // Read as text so that the number 1 and the string "1" compare alike.
                const std::string code = row["Code"].text();
                core::log(code);
                if (code == "1") {
                    ui::AlertView::make("注册成功", "请登录", self->sharedAs<ui::AlertViewDelegate>(), "取消",
                                        {"确定"})
                        ->show();
                    continue;
                }
                // A code outside the list leaves message null and shows no alert.
                const char* message = nullptr;
                if (code == "-1") message = "手机号码格式错误";
                if (code == "-2") message = "真实姓名不能为空";
                if (code == "-3") message = "密码由6-20位字符组成";
                if (code == "-4" || code == "-5" || code == "-6" || code == "-7")
                    message = "您的账号已被注册";
                if (message) ui::AlertView::make("温馨提示", message, nullptr, "确定")->show();
            }
        },
        [self](const net::RequestOperation& operation, const net::Error& error) {
            self->m_registering = false;
            core::log(operation.responseString());
            core::log(error.description);
        });
}

// Refusal alerts from readCodeReply report here as well, but their single button does not have
// index 1.
void RegisterViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // Only the success alert has a second button: "确定" leads to a new sign-in screen.
    if (index != 1) return;
    if (auto nav = navigationController())
        nav->pushViewController(std::make_shared<PersonViewController>(), true);
}

void RegisterViewController::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void RegisterViewController::touchesBegan(const std::vector<ui::Point>&) {
    view()->endEditing();
}

bool RegisterViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
