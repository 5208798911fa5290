#pragma once

#include "client/App/SignInRecord.h"
#include "client/App/TitleBar.h"
#include "platform/core/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

// The sign-in screen: account and password, or a QQ or Sina Weibo identity. It lives on a presented
// navigation stack and dismisses that stack once a student is signed in.
class PersonViewController : public ui::ViewController,
                             public ui::TextFieldDelegate,
                             public ui::AlertViewDelegate {
public:
    static constexpr const char* kSwitchPromptMessage =
        "登录账号和上一次不一致，确定登录将清空上一次缓存视频。";

    PersonViewController() = default;
    ~PersonViewController() override;
    std::string className() const override { return "PersonViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initNav();
    void initText();
    void initBtn();
    void initLine();

    void loginbuttonClick(ui::Control& sender);
    void loginbuttonToView();
    void getLoginRequest();
    void getLoginRequest2();
    void registerBtnClick(ui::Control& sender);
    void registerBtnToView();
    void missPswBtnClick(ui::Control& sender);
    void missPswBtnToView();
    void qqBtnClick();
    void xinlBtnClick();
    void connect();
    void goBack();
    // A touch beside the controls ends the editing in the whole view.
    void touchesBegan(const std::vector<ui::Point>& touches) override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& phone() const { return m_phone; }
    const std::shared_ptr<ui::TextField>& psw() const { return m_psw; }
    const std::string& uid() const { return m_uid; }
    void setUid(std::string uid) { m_uid = std::move(uid); }
    const std::string& ThirdType() const { return m_thirdType; }
    void setThirdType(std::string type) { m_thirdType = std::move(type); }

private:
    // Handles the rows of a CheckLoginTwo reply; the first request compares with the stored uuid.
    void handleLoginReply(const core::Value& reply, bool compareUuid);
    void signInAndDismiss(const SignInRecord& record, SignInRecord::Road road);
    void showSwitchPrompt();

    std::shared_ptr<ui::TextField> m_phone;
    std::shared_ptr<ui::TextField> m_psw;
    core::Value m_accessToken;
    core::Value m_name;
    std::string m_headImg;
    std::string m_uid;
    std::string m_thirdType;
    // The server is being asked about the identity in m_uid: QQ and Weibo taps meanwhile do nothing.
    bool m_connecting = false;
    TitleBar m_bar;
};
