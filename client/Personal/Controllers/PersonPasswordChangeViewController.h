#pragma once

#include "client/App/TitleBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <string>

// Changes the password: the current one once, the new one twice. An accepted change signs the
// student out of the mine tab (login "NO") and returns to the tab's root.
class PersonPasswordChangeViewController : public ui::ViewController {
public:
    PersonPasswordChangeViewController() = default;
    std::string className() const override { return "PersonPasswordChangeViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setPassword();
    void submitPassword();
    void showTheSecuertPassword();
    void textFieldDidChange();
    void leftbutton();

    const std::string& userID() const { return m_userID; }
    const std::shared_ptr<ui::TextField>& currentPasswordText() const { return m_current; }
    const std::shared_ptr<ui::TextField>& inputPasswordText() const { return m_input; }
    const std::shared_ptr<ui::TextField>& repeatPasswordText() const { return m_repeat; }
    const std::shared_ptr<ui::Button>& setButton() const { return m_setButton; }

private:
    void buildForm();

    std::string m_userID;
    std::shared_ptr<ui::View> m_form;
    std::shared_ptr<ui::TextField> m_current;
    std::shared_ptr<ui::TextField> m_input;
    std::shared_ptr<ui::TextField> m_repeat;
    std::shared_ptr<ui::Button> m_setButton;
    // A change is on its way: taps meanwhile send no other.
    bool m_submitting = false;
};
