#pragma once

#include "client/App/BarScreen.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"

// The personal-centre hub, titled "设置". In its least form it offers the sign-out.
class PersonMainController : public BarScreen, public ui::AlertViewDelegate {
public:
    PersonMainController() : BarScreen("设置") {}
    std::string className() const override { return "PersonMainController"; }

    void viewDidLoad() override;

    // The red "退出登录" button: asks for confirmation.
    void backAction(ui::Control& sender);
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Signs the student out: login "NO", no project and no student id stored, so nothing sends the
    // last student's id any more. The name and avatar stay but are shown only while login is "YES".
    static void signOut();

    std::shared_ptr<ui::Button> backLoginButton() const { return m_backLogin; }

private:
    std::shared_ptr<ui::Button> m_backLogin;
};
