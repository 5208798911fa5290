#pragma once

#include "client/App/SmsCountdown.h"
#include "client/App/TitleBar.h"
#include "platform/core/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

// Ties a QQ or Sina Weibo identity the server does not know yet to an account: an existing one
// (mobile number and password) or a new one (name, mobile number proved by SMS, password, the user
// agreement), then signs the student in and dismisses the presented sign-in stack.
class BindingViewController : public ui::ViewController,
                              public ui::TextFieldDelegate,
                              public ui::AlertViewDelegate {
public:
    BindingViewController() = default;
    ~BindingViewController() override;
    std::string className() const override { return "BindingViewController"; }

    const std::string& uid() const { return m_uid; }
    void setUid(std::string uid) { m_uid = std::move(uid); }
    const std::string& ThirdType() const { return m_thirdType; }
    void setThirdType(std::string type) { m_thirdType = std::move(type); }
    // Off: the existing-account form is on show; on: the new-account form.
    bool Click() const { return m_click; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initNav();
    void createView();
    void legft();
    void right();

    void leftbutton();
    void leftBindingButtonA();
    void rightBindingButtonA();
    void bindingButton();
    void verficationLogin();
    void successLogin();
    void bindingButtonR();
    void getRedister();
    void getCheckMsg();
    void changeLabeltext() { m_countdown.tick(); }
    void veltaro();
    void keyboardWillShow(const core::Value& userInfo);
    void keyboardWillHide();
    // A touch beside the controls ends the editing in the whole view.
    void touchesBegan(const std::vector<ui::Point>& touches) override;

    // Whether text is a mobile number of the school's ranges; otherwise shows why and answers no
    // (the shared check).
    bool checkTel(const std::string& text);

    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::View>& leftView() const { return m_leftView; }
    const std::shared_ptr<ui::View>& rigetView() const { return m_rigetView; }
    const std::shared_ptr<ui::TextField>& bindPhone() const { return m_bindPhone; }
    const std::shared_ptr<ui::TextField>& psw() const { return m_psw; }
    const std::shared_ptr<ui::TextField>& name() const { return m_name; }
    const std::shared_ptr<ui::TextField>& newPhone() const { return m_newPhone; }
    const std::shared_ptr<ui::TextField>& yanZheng() const { return m_yanZheng; }
    const std::shared_ptr<ui::TextField>& bdpsw() const { return m_bdpsw; }
    const std::shared_ptr<ui::Button>& yanzhengBtn() const { return m_yanzhengBtn; }
    const std::shared_ptr<ui::Button>& agreementBox() const { return m_agreementBox; }
    bool agreed() const { return m_agreed; }
    const std::optional<std::string>& yzStr() const { return m_yzStr; }
    const std::optional<std::string>& pho() const { return m_pho; }
    const SmsCountdown& countdown() const { return m_countdown; }

private:
    std::shared_ptr<ui::View> makeForm();
    void paintSegments();
    void untitledAlert(const char* message);

    std::string m_uid;
    std::string m_thirdType;
    bool m_click = false;
    bool m_agreed = false;
    // A new account is being made: taps meanwhile make no other.
    bool m_registering = false;
    std::optional<std::string> m_yzStr;
    std::optional<std::string> m_pho;
    SmsCountdown m_countdown;
    TitleBar m_bar;

    std::shared_ptr<ui::View> m_segments;
    std::shared_ptr<ui::Button> m_leftSegment;
    std::shared_ptr<ui::Button> m_rightSegment;
    std::shared_ptr<ui::View> m_leftView;
    std::shared_ptr<ui::View> m_rigetView;
    std::shared_ptr<ui::TextField> m_bindPhone;
    std::shared_ptr<ui::TextField> m_psw;
    std::shared_ptr<ui::TextField> m_name;
    std::shared_ptr<ui::TextField> m_newPhone;
    std::shared_ptr<ui::TextField> m_yanZheng;
    std::shared_ptr<ui::TextField> m_bdpsw;
    std::shared_ptr<ui::Button> m_yanzhengBtn;
    std::shared_ptr<ui::Button> m_agreementBox;
    std::weak_ptr<ui::TextField> m_editing;
};
