#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// What a course row and a book row of the cart share: the check box, the name, two lines of label and
// value, the price line and the bottom line. The box reports its taps with the row's section and row,
// which the cart sets every time it fills the row.
class CartRowCell : public ui::TableViewCell {
public:
    explicit CartRowCell(const char* reuseIdentifier);

    long long section() const { return m_section; }
    void setSection(long long section) { m_section = section; }
    long long row() const { return m_row; }
    void setRow(long long row) { m_row = row; }

    const std::shared_ptr<ui::View>& posiView() const { return m_posiView; }
    const std::shared_ptr<ui::Button>& selecteButton() const { return m_selecteButton; }
    const std::shared_ptr<ui::Label>& labelName() const { return m_labelName; }
    const std::shared_ptr<ui::Label>& labelType() const { return m_labelType; }
    const std::shared_ptr<ui::Label>& classType() const { return m_classType; }
    const std::shared_ptr<ui::Label>& labelPlace() const { return m_labelPlace; }
    const std::shared_ptr<ui::Label>& classPlace() const { return m_classPlace; }
    const std::shared_ptr<ui::Label>& labelPrice() const { return m_labelPrice; }
    const std::shared_ptr<ui::Label>& unitPrice() const { return m_unitPrice; }
    const std::shared_ptr<ui::Label>& realPayment() const { return m_realPayment; }
    const std::shared_ptr<ui::Label>& labelPayment() const { return m_labelPayment; }

    void layoutSubviews() override;

protected:
    // Tells the delegate of a tap on the box.
    virtual void selecteButtonAction() = 0;
    // Lays out the lines between the name and the "类型" line; answers where that line starts.
    virtual double layoutMiddle(double left, double nameBottom) = 0;
    static std::shared_ptr<ui::Label> smallLabel();

private:
    long long m_section = 0;
    long long m_row = 0;
    std::shared_ptr<ui::View> m_posiView;
    std::shared_ptr<ui::Button> m_selecteButton;
    std::shared_ptr<ui::Label> m_labelName;
    std::shared_ptr<ui::Label> m_labelType;
    std::shared_ptr<ui::Label> m_classType;
    std::shared_ptr<ui::Label> m_labelPlace;
    std::shared_ptr<ui::Label> m_classPlace;
    std::shared_ptr<ui::Label> m_labelPrice;
    std::shared_ptr<ui::Label> m_unitPrice;
    std::shared_ptr<ui::Label> m_realPayment;
    std::shared_ptr<ui::Label> m_labelPayment;
    std::shared_ptr<ui::View> m_heidi;
};
