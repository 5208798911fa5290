#pragma once

#include "client/App/SmsCountdown.h"
#include "client/App/TitleBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>

// Password recovery, step one ("忘记密码"): the mobile number of the account and the SMS code the
// server sends to it. The code is compared here before the new password can be set.
class MissPswViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    MissPswViewController() = default;
    ~MissPswViewController() override;
    std::string className() const override { return "MissPswViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initNav();
    void initText();
    void initBtn();

    void yanZhengClick(ui::Control& sender);
    void getYanZheng();
    void getFindPsw();
    void nextBtnClick(ui::Control& sender);
    void getNextBtn();
    void changeLabeltext() { m_countdown.tick(); }
    void goBack();
    // A touch beside the controls ends the editing in the whole view.
    void touchesBegan(const std::vector<ui::Point>& touches) override;

    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& phone() const { return m_phone; }
    const std::shared_ptr<ui::TextField>& yanzheng() const { return m_yanzheng; }
    const std::shared_ptr<ui::Button>& yanzhengBtn() const { return m_yanzhengBtn; }
    // The code the last lookup announced; nothing before it, or when the lookup refused.
    const std::optional<std::string>& Msg() const { return m_msg; }
    const std::optional<std::string>& Pho() const { return m_pho; }
    const SmsCountdown& countdown() const { return m_countdown; }

private:
    std::shared_ptr<ui::TextField> m_phone;
    std::shared_ptr<ui::TextField> m_yanzheng;
    std::shared_ptr<ui::Button> m_yanzhengBtn;
    SmsCountdown m_countdown;
    std::optional<std::string> m_msg;
    std::optional<std::string> m_pho;
    TitleBar m_bar;
};
