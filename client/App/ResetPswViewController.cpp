/*
 * Takes a new password twice and submits it for the number in m_phone2, which has to be set before
 * the submit button is tapped. The tap goes through a debounce and getSureBtn to getCheckRegister,
 * which compares the fields, sends the request and turns the reply into an alert. The success
 * alert alone carries the delegate, and its second button takes the navigation stack back to a
 * sign-in screen.
 */
#include "client/App/ResetPswViewController.h"

#include "client/App/AccountForm.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "client/App/PersonViewController.h"
#include "client/App/WeakAction.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Debounce.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

// Performs queued on the main run loop under this object's address are dropped, as the address
// means nothing once the object is gone.
ResetPswViewController::~ResetPswViewController() {
    core::RunLoop::main().cancelPerforms(this);
}

void ResetPswViewController::viewDidLoad() {
    initNav();
    initText();
    core::log(m_phone2);
}

void ResetPswViewController::initNav() {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    view()->setBackgroundColor(AccountForm::kBackground);
    m_bar = TitleBar::build(*view(), "重置密码", weakStep(*this, &ResetPswViewController::goBack));
}

void ResetPswViewController::initText() {
    const double width = ui::Screen::width();
    auto delegate = sharedAs<ui::TextFieldDelegate>();
    m_psw = AccountForm::textField({0, ui::scaleHeight(100), width, 47}, "新密码", delegate);
    m_psw->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_psw->setSecureTextEntry(true);
    m_resetPsw = AccountForm::textField({0, ui::scaleHeight(148), width, 47}, "确认新密码", delegate);
    m_resetPsw->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    m_resetPsw->setSecureTextEntry(true);
    view()->addSubview(m_psw);
    view()->addSubview(m_resetPsw);

    // The button needs no member: the view it is added to holds it, and nothing changes it later.
    auto sure = AccountForm::accentButton(
        {ui::scaleWidth(10), ui::scaleHeight(212), ui::scaleWidth(300), ui::scaleWidth(42)}, "提交密码", 17);
    onTap(*sure, this, weakAction(*this, &ResetPswViewController::sureBtnClick));
    view()->addSubview(sure);
}

void ResetPswViewController::sureBtnClick(ui::Control& sender) {
    ui::debounce(this, "getSureBtn:", &sender, weakStep(*this, &ResetPswViewController::getSureBtn));
}

void ResetPswViewController::getSureBtn() {
    getCheckRegister();
}

void ResetPswViewController::getCheckRegister() {
    // A mismatch ends here without a request; the length is judged by the server.
    if (m_psw->text() != m_resetPsw->text()) {
        ui::AlertView::make("温馨提示", "前后密码不一致", nullptr, "确定")->show();
        return;
    }
    auto self = sharedSelf(*this);
    // The result is read in the second callback, where the bare text "1" means success; the first
    // only logs.
    VTHTTPManager::sharedInstance()->checkPswWithType(
        std::string("S_Telephone"), m_phone2, m_psw->text(), false,
        [](const net::RequestOperation&, const core::Value& reply) { core::log(reply.text()); },
        [self](const net::RequestOperation& operation, const net::Error& error) {
            core::log(error.description);
            core::log(operation.responseString());
            // No HTTP answer at all: the password was not changed for want of a network, not for
            // its length.
            if (!operation.response().answered()) {
                ui::AlertView::make("温馨提示", "当前没有网络连接哦!", nullptr, "确定")->show();
                return;
            }
            if (operation.responseString() == "1") {
                ui::AlertView::make("温馨提示", "重置成功，请登录", self->sharedAs<ui::AlertViewDelegate>(),
                                    "取消", {"确定"})
                    ->show();
                return;
            }
            ui::AlertView::make("温馨提示", "新密码长度没在8-20位之间", nullptr, "确定")->show();
        });
}

void ResetPswViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    if (index != 1) return;
    auto nav = navigationController();
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    // The search runs from the top down, so with several sign-in screens on the stack the nearest
    // wins: from sign-in, registration, sign-in, reset it returns to the third. Without one the
    // screen stays.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (std::dynamic_pointer_cast<PersonViewController>(*it)) {
            // A copy of the pointer, because popping changes the stack that the iterator walks;
            // the return keeps the iterator from being used afterwards.
            const auto signIn = *it;
            nav->popToViewController(signIn, true);
            return;
        }
    }
}

void ResetPswViewController::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void ResetPswViewController::touchesBegan(const std::vector<ui::Point>&) {
    view()->endEditing();
}

bool ResetPswViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
