#pragma once

#include "client/Personal/View/PersonChangeContactTableViewCell.h"
#include "platform/core/Timer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <optional>
#include <string>

// Changes one profile field: the mobile number and the e-mail address with the current password and a
// code the server sends to the new one; QQ, address, post code, full name and certificate number
// after a local check.
class PersonContactChangeViewController : public ui::ViewController, public ui::TableViewDataSource {
public:
    enum Kind { kPhone = 0, kEmail, kQQ, kAddress, kMailCode, kRealName, kPapersNumber };
    static constexpr int kCountdown = 120;

    PersonContactChangeViewController() = default;
    ~PersonContactChangeViewController() override;
    std::string className() const override { return "PersonContactChangeViewController"; }

    int changeType() const { return m_changeType; }
    void setChangeType(int type) { m_changeType = type; }
    const std::string& changeName() const { return m_changeName; }
    void setChangeName(std::string name) { m_changeName = std::move(name); }
    const std::string& addressName() const { return m_addressName; }
    void setAddressName(std::string name) { m_addressName = std::move(name); }
    bool isIdentify() const { return m_isIdentify; }
    void setIsIdentify(bool identify) { m_isIdentify = identify; }
    const std::string& idNum() const { return m_idNum; }
    void setIdNum(std::string id) { m_idNum = std::move(id); }
    const std::string& userID() const { return m_userID; }
    int disTime() const { return m_disTime; }
    const std::shared_ptr<core::Timer>& timer() const { return m_timer; }
    const std::optional<std::string>& checkPhoneCode() const { return m_checkPhoneCode; }
    const std::optional<std::string>& checkMailCode() const { return m_checkMailCode; }

    // The row cells of the mobile and e-mail change (0 password, 1 new value, 2 code).
    const std::shared_ptr<PersonChangeContactTableViewCell>& row(int index) const { return m_rows.at(index); }
    const std::shared_ptr<ui::TextField>& nickText() const { return m_nickText; }
    const std::shared_ptr<ui::TextView>& addressText() const { return m_addressText; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void sendIdentifyCode();
    void sendDisTime();
    void changeTheInfo();
    void leftbutton();

    // 15 or 18 characters: digits, the last one may be "x" or "X".
    static bool isIdCode(const std::string& text);
    // Whether text is an identity card number; otherwise shows why.
    static bool checkIdCode(const std::string& text);

    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&,
                                                             const ui::IndexPath& path) override;

private:
    bool hasCodeRows() const { return m_changeType == kPhone || m_changeType == kEmail; }
    void requestCode(const std::string& target);
    void saveWithCode();
    void saveText(const std::string& text);
    void setIdentifyType();
    // After a contact change: back to the contact list in the stack.
    void backToContacts();

    int m_changeType = kPhone;
    std::string m_changeName;
    std::string m_addressName;
    bool m_isIdentify = false;
    std::string m_idNum;
    std::string m_userID;
    std::array<std::shared_ptr<PersonChangeContactTableViewCell>, 3> m_rows;
    std::shared_ptr<ui::TableView> m_changeTable;
    std::shared_ptr<ui::TextField> m_nickText;
    std::shared_ptr<ui::TextView> m_addressText;
    std::shared_ptr<core::Timer> m_timer;
    int m_disTime = 0;
    // A code counts only for the number or address it was sent to.
    std::optional<std::string> m_checkPhoneCode;
    std::optional<std::string> m_checkMailCode;
    std::string m_phoneCodeTarget;
    std::string m_mailCodeTarget;
};
