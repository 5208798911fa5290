#pragma once

#include "client/App/SmsCountdown.h"
#include "client/App/TitleBar.h"
#include "platform/net/Error.h"
#include "platform/net/RequestOperation.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

// Registration: full name, a mobile number proved with an SMS code, and a password. The code the
// server hands back is compared here; the registration request itself carries no code.
class RegisterViewController : public ui::ViewController,
                               public ui::TextFieldDelegate,
                               public ui::AlertViewDelegate {
public:
    RegisterViewController() = default;
    ~RegisterViewController() override;
    std::string className() const override { return "RegisterViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initNav();
    void initText();
    void initBtn();

    void yanZhengClick(ui::Control& sender);
    void getYanZheng();
    void getCheckMsg();
    void registerBtnClick(ui::Control& sender);
    void getRegisterBtn();
    void getRedister();
    void changeLabeltext() { m_countdown.tick(); }
    void goBack();
    // A touch beside the controls ends the editing in the whole view.
    void touchesBegan(const std::vector<ui::Point>& touches) override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // The code a verification-message reply carries, when the message was really sent: a 2xx reply
    // whose text is not blank and is none of the refusals "-2", "-1" and "0".
    static std::optional<std::string> sentCode(const net::RequestOperation& operation);
    // The alert message of a refusal of the verification message, nothing for other texts.
    static const char* codeRefusalMessage(const std::string& replyText);
    // Reads the bare-text reply of a verification-message request (it reaches the failure callback):
    // logs it, shows the alert of a refusal, and answers the code when one was really sent.
    static std::optional<std::string> readCodeReply(const net::RequestOperation& operation,
                                                    const net::Error& error,
                                                    const std::shared_ptr<ui::AlertViewDelegate>& delegate);

    const std::shared_ptr<ui::TextField>& name() const { return m_name; }
    const std::shared_ptr<ui::TextField>& phone() const { return m_phone; }
    const std::shared_ptr<ui::TextField>& yanZheng() const { return m_yanZheng; }
    const std::shared_ptr<ui::TextField>& psw() const { return m_psw; }
    const std::shared_ptr<ui::Button>& yanzhengBtn() const { return m_yanzhengBtn; }
    const std::shared_ptr<ui::Button>& registerBtn() const { return m_registerBtn; }
    const std::optional<std::string>& yzStr() const { return m_yzStr; }
    const std::optional<std::string>& pho() const { return m_pho; }
    const SmsCountdown& countdown() const { return m_countdown; }

private:
    std::shared_ptr<ui::TextField> m_name;
    std::shared_ptr<ui::TextField> m_phone;
    std::shared_ptr<ui::TextField> m_yanZheng;
    std::shared_ptr<ui::TextField> m_psw;
    std::shared_ptr<ui::Button> m_yanzhengBtn;
    std::shared_ptr<ui::Button> m_registerBtn;
    SmsCountdown m_countdown;
    std::optional<std::string> m_yzStr;
    std::optional<std::string> m_pho;
    // An account is being made: taps meanwhile make no other.
    bool m_registering = false;
    TitleBar m_bar;
};
