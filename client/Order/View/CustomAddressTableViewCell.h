#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// The address list hears of the buttons of a row: 0 the default choice, 1 edit, 2 delete, 3 pick.
class CustomAddressTableViewCellDelegate {
public:
    virtual ~CustomAddressTableViewCellDelegate() = default;
    virtual void buttonActionreturnWithSection(int section, int row, int number) = 0;
};

// A stored delivery address: name, mobile number, the address, the e-mail line, the mark of the
// order's address and the "默认地址" label; in manage mode a strip below with the default choice,
// "编辑" and "删除". The upper part of the row and the address text pick the address.
class CustomAddressTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "orderAddress";
    static constexpr double kRowHeight = 110;
    static constexpr double kManagedRowHeight = 150;

    enum Action { kDefault = 0, kEdit = 1, kDelete = 2, kPick = 3 };

    CustomAddressTableViewCell();
    std::string className() const override { return "CustomAddressTableViewCell"; }

    const std::shared_ptr<ui::Button>& backButton() const { return m_backButton; }
    const std::shared_ptr<ui::Label>& name() const { return m_name; }
    const std::shared_ptr<ui::Label>& phone() const { return m_phone; }
    const std::shared_ptr<ui::Button>& address() const { return m_address; }
    const std::shared_ptr<ui::Label>& email() const { return m_email; }
    const std::shared_ptr<ui::ImageView>& orderMark() const { return m_orderMark; }
    const std::shared_ptr<ui::Label>& defaultLabel() const { return m_defaultLabel; }
    const std::shared_ptr<ui::View>& manageLine() const { return m_manageLine; }
    const std::shared_ptr<ui::View>& manageStrip() const { return m_manageStrip; }
    const std::shared_ptr<ui::Button>& defaultImage() const { return m_defaultImage; }
    const std::shared_ptr<ui::Button>& defaultButton() const { return m_defaultButton; }
    const std::shared_ptr<ui::Button>& editImage() const { return m_editImage; }
    const std::shared_ptr<ui::Button>& editButton() const { return m_editButton; }
    const std::shared_ptr<ui::Button>& deleteImage() const { return m_deleteImage; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return m_deleteButton; }

    int section() const { return m_section; }
    void setSection(int section) { m_section = section; }
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    void setDelegate(const std::shared_ptr<CustomAddressTableViewCellDelegate>& delegate) {
        m_delegate = delegate;
    }

    // Manage mode shows the strip and its line.
    void setManaged(bool managed);

    void layoutSubviews() override;

private:
    void report(int number);
    void onAction(ui::Button& button, int number);

    std::shared_ptr<ui::Button> m_backButton;
    std::shared_ptr<ui::Label> m_name;
    std::shared_ptr<ui::Label> m_phone;
    std::shared_ptr<ui::Button> m_address;
    std::shared_ptr<ui::Label> m_email;
    std::shared_ptr<ui::ImageView> m_orderMark;
    std::shared_ptr<ui::Label> m_defaultLabel;
    std::shared_ptr<ui::View> m_manageLine;
    std::shared_ptr<ui::View> m_manageStrip;
    std::shared_ptr<ui::Button> m_defaultImage;
    std::shared_ptr<ui::Button> m_defaultButton;
    std::shared_ptr<ui::Button> m_editImage;
    std::shared_ptr<ui::Button> m_editButton;
    std::shared_ptr<ui::Button> m_deleteImage;
    std::shared_ptr<ui::Button> m_deleteButton;
    int m_section = 0;
    int m_row = 0;
    std::weak_ptr<CustomAddressTableViewCellDelegate> m_delegate;
};
