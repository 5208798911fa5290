#pragma once

#include "client/App/BarScreen.h"
#include "platform/core/Value.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Label;
}

// "新增收货地址": the form of a delivery address, empty for a new one, filled by the address list to
// change a stored one. Saving checks the five inputs in a fixed order, stops at the first refusal
// with its alert, and sends the texts as typed; the form returns when the server answers "1" and
// stays with the student's input otherwise. A single-line input that the keyboard would cover moves
// the form up while it is edited, just enough to lie wholly above the keyboard.
class OrderInputAdressViewController : public BarScreen, public ui::TextFieldDelegate {
public:
    OrderInputAdressViewController() : BarScreen("新增收货地址") {}
    ~OrderInputAdressViewController() override;
    std::string className() const override { return "OrderInputAdressViewController"; }

    // Set by the address list to change a stored address; a new address sets none of them.
    bool isAddressed() const { return m_isAddressed; }
    void setIsAddressed(bool addressed) { m_isAddressed = addressed; }
    const std::string& addressID() const { return m_addressID; }
    void setAddressID(std::string id) { m_addressID = std::move(id); }
    const std::string& nametext() const { return m_nametext; }
    void setNametext(std::string text) { m_nametext = std::move(text); }
    const std::string& teltext() const { return m_teltext; }
    void setTeltext(std::string text) { m_teltext = std::move(text); }
    const std::string& addresstext() const { return m_addresstext; }
    void setAddresstext(std::string text) { m_addresstext = std::move(text); }
    const std::string& codetext() const { return m_codetext; }
    void setCodetext(std::string text) { m_codetext = std::move(text); }
    const std::string& emailtext() const { return m_emailtext; }
    void setEmailtext(std::string text) { m_emailtext = std::move(text); }
    // The stored address's default flag as the server gave it, sent back unchanged.
    const std::string& addressDefault() const { return m_addressDefault; }
    void setAddressDefault(std::string flag) { m_addressDefault = std::move(flag); }

    const core::Value& userID() const { return m_userID; }
    double kbHeight() const { return m_kbHeight; }
    const std::shared_ptr<ui::TextField>& inputName() const { return m_inputName; }
    const std::shared_ptr<ui::TextField>& inputTel() const { return m_inputTel; }
    const std::shared_ptr<ui::TextView>& inputAddress() const { return m_inputAddress; }
    const std::shared_ptr<ui::TextField>& inputPostCode() const { return m_inputPostCode; }
    const std::shared_ptr<ui::TextField>& inputEmail() const { return m_inputEmail; }
    const std::shared_ptr<ui::Button>& manger() const { return m_manger; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The save button.
    void mangerAdress();
    void addAddressWithName(const std::string& name, const std::string& tel, const std::string& mail,
                            const std::string& address, const std::string& postCode,
                            const std::string& isdefault);
    void editAddressWithName(const std::string& name, const std::string& tel, const std::string& mail,
                             const std::string& address, const std::string& postCode,
                             const std::string& isdefault);
    // A tap on the form outside the inputs ends the editing.
    void touchesBegan(const std::vector<ui::Point>& touches) override;

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void buildRows();
    void keyboardWillShow(const core::Value& userInfo);
    // Moves the form up just enough that the input lies wholly above the keyboard, or back to its
    // place when it needs no room.
    void liftAbove(const ui::TextField& field);
    // The server's answer to a save: "1" returns to the opener.
    void saved(const core::Value& reply);

    bool m_isAddressed = false;
    std::string m_addressID;
    std::string m_nametext;
    std::string m_teltext;
    std::string m_addresstext;
    std::string m_codetext;
    std::string m_emailtext;
    std::string m_addressDefault;
    // A save is on its way: taps meanwhile send nothing.
    bool m_saving = false;

    core::Value m_userID;
    double m_kbHeight = 0;
    // The single-line input being edited, placed again when the keyboard says its height.
    std::weak_ptr<ui::TextField> m_editing;
    std::shared_ptr<ui::TextField> m_inputName;
    std::shared_ptr<ui::TextField> m_inputTel;
    std::shared_ptr<ui::TextView> m_inputAddress;
    std::shared_ptr<ui::TextField> m_inputPostCode;
    std::shared_ptr<ui::TextField> m_inputEmail;
    std::shared_ptr<ui::Label> m_name;
    std::shared_ptr<ui::Label> m_tel;
    std::shared_ptr<ui::Label> m_address;
    std::shared_ptr<ui::Label> m_postCode;
    std::shared_ptr<ui::Label> m_email;
    std::shared_ptr<ui::Button> m_manger;
};
