/*
 * Asks the server about a phone number, remembers the code in its reply, and lets the user go on
 * once the typed number and code equal the remembered ones. Between the two taps the state lives
 * in m_pho, set when the request goes out, and m_msg, set or cleared by the reply. A match pushes
 * ResetPswViewController with the number.
 */
#include "client/App/MissPswViewController.h"

#include "client/App/AccountForm.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "client/App/ResetPswViewController.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Debounce.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

// Calls still scheduled for this object on the main run loop must not fire once it is gone.
MissPswViewController::~MissPswViewController() {
    core::RunLoop::main().cancelPerforms(this);
}

// The fields come before the buttons: the send button's frame lies within the code field, so it is
// added to the view after it.
void MissPswViewController::viewDidLoad() {
    initNav();
    initText();
    initBtn();
}

void MissPswViewController::viewWillAppear(bool animated) {
    ScreenFrames::hideTabBar(*this);
}

void MissPswViewController::viewWillDisappear(bool animated) {
    ScreenFrames::restoreTabBar(*this);
}

void MissPswViewController::initNav() {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    view()->setBackgroundColor(AccountForm::kBackground);
    m_bar = TitleBar::build(*view(), "忘记密码", weakStep(*this, &MissPswViewController::goBack));
}

void MissPswViewController::initText() {
    const double width = ui::Screen::width();
    auto delegate = sharedAs<ui::TextFieldDelegate>();
    // The tops scale with the screen height but the 47 stays fixed. At design size this field ends
    // at 147 and the next begins at 148.
    m_phone =
        AccountForm::textField({0, ui::scaleHeight(100), width, 47}, "请输入注册使用的手机号码", delegate);
    m_yanzheng = AccountForm::textField({0, ui::scaleHeight(148), width, 47}, "短信验证码", delegate);
    m_phone->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_yanzheng->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    view()->addSubview(m_phone);
    view()->addSubview(m_yanzheng);
}

void MissPswViewController::initBtn() {
    const auto frame = [](double x, double y, double w, double h) {
        // The height follows the screen width, as the width does, so a button keeps its
        // proportions on screens of another shape.
        return ui::Rect(ui::scaleWidth(x), ui::scaleHeight(y), ui::scaleWidth(w), ui::scaleWidth(h));
    };
    m_yanzhengBtn = AccountForm::accentButton(frame(200, 160, 110, 27), "发送验证码", 12);
    onTap(*m_yanzhengBtn, this, weakAction(*this, &MissPswViewController::yanZhengClick));
    view()->addSubview(m_yanzhengBtn);
    // The countdown needs its button before a reply can call start().
    m_countdown.setButton(m_yanzhengBtn);

    auto next = AccountForm::accentButton(frame(10, 212, 300, 42), "下一步", 17);
    onTap(*next, this, weakAction(*this, &MissPswViewController::nextBtnClick));
    view()->addSubview(next);
}

void MissPswViewController::yanZhengClick(ui::Control& sender) {
    ui::debounce(this, "getYanZheng:", &sender, weakStep(*this, &MissPswViewController::getYanZheng));
}

void MissPswViewController::getYanZheng() {
    getFindPsw();
}

void MissPswViewController::getFindPsw() {
    // Keeps the number the code is asked for. The field stays editable, and getNextBtn compares
    // the two later.
    m_pho = m_phone->text();
    // The reply arrives after this method has returned, so the callback holds self rather than a
    // bare this.
    auto self = sharedSelf(*this);
    VTHTTPManager::sharedInstance()->findPswWithType(
        std::string("S_Telephone"), m_pho, false,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // A reply without a usable Msg announces no code: it counts as "0", so "(null)" can never
            // pass as a code.
            const auto& msgValue = reply["Msg"];
            const std::string msg = msgValue.isNothing() ? std::string("0") : msgValue.text();
            if (reply["Type"].text() == "-1")
                ui::AlertView::make("温馨提示", "此号码尚未注册", nullptr, "确定")->show();
            if (msg == "0" || msg.empty()) {
                // Forgets the code of an earlier lookup, so getNextBtn refuses until a new one
                // succeeds.
                self->m_msg.reset();
                ui::AlertView::make("温馨提示", "请输入正确的手机号", nullptr, "确定")->show();
                return;
            }
            self->m_msg = msg;
            // Starts after a usable code alone; a refused lookup returns above and leaves the
            // button as it was.
            self->m_countdown.start();
        },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

void MissPswViewController::nextBtnClick(ui::Control& sender) {
    ui::debounce(this, "getNextBtn:", &sender, weakStep(*this, &MissPswViewController::getNextBtn));
}

void MissPswViewController::getNextBtn() {
    // Both optionals are tested before they are dereferenced, as they are empty until a lookup. If
    // the code was asked for "111" and the field now says "112", the right code still ends in the
    // alert.
    if (m_msg && m_pho && m_yanzheng->text() == *m_msg && m_phone->text() == *m_pho) {
        auto reset = std::make_shared<ResetPswViewController>();
        reset->setPhone2(m_phone->text());
        if (auto nav = navigationController()) nav->pushViewController(reset, true);
        return;
    }
    ui::AlertView::make("温馨提示", "手机号或者验证码错误", nullptr, "确定")->show();
}

void MissPswViewController::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void MissPswViewController::touchesBegan(const std::vector<ui::Point>&) {
    view()->endEditing();
}

bool MissPswViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
