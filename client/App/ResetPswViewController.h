#pragma once

#include "client/App/TitleBar.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

// Password recovery, step two ("重置密码"): the new password twice, set for the account whose mobile
// number step one proved.
class ResetPswViewController : public ui::ViewController,
                               public ui::TextFieldDelegate,
                               public ui::AlertViewDelegate {
public:
    ResetPswViewController() = default;
    ~ResetPswViewController() override;
    std::string className() const override { return "ResetPswViewController"; }

    const std::string& phone2() const { return m_phone2; }
    void setPhone2(std::string phone) { m_phone2 = std::move(phone); }

    void viewDidLoad() override;
    void initNav();
    void initText();

    void sureBtnClick(ui::Control& sender);
    void getSureBtn();
    void getCheckRegister();
    void goBack();
    // A touch beside the controls ends the editing in the whole view.
    void touchesBegan(const std::vector<ui::Point>& touches) override;

    // "确定" of "重置成功，请登录" returns to the sign-in screen below the recovery screens.
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& psw() const { return m_psw; }
    const std::shared_ptr<ui::TextField>& resetPsw() const { return m_resetPsw; }

private:
    std::shared_ptr<ui::TextField> m_psw;
    std::shared_ptr<ui::TextField> m_resetPsw;
    std::string m_phone2;
    TitleBar m_bar;
};
