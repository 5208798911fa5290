/*
 * Declares a display-only cell that reports no taps: the owner writes the five value labels
 * through the accessors, and the cell does no arithmetic, so the amount must be supplied already
 * worked out.
 */
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

// A product of an order under review or confirmation: its code, its name, and the line "price * count =
// amount".
class CustomResumeOrderTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "commodityTableCell";
    // The lowest line of labels ends at 62 + 22 = 84, which leaves 6 points below it.
    static constexpr double kRowHeight = 90;

    CustomResumeOrderTableViewCell();
    std::string className() const override { return "CustomResumeOrderTableViewCell"; }

    const std::shared_ptr<ui::Label>& productCode() const { return m_productCode; }
    const std::shared_ptr<ui::Label>& productName() const { return m_productName; }
    const std::shared_ptr<ui::Label>& productPrice() const { return m_productPrice; }
    const std::shared_ptr<ui::Label>& productNum() const { return m_productNum; }
    const std::shared_ptr<ui::Label>& productMoney() const { return m_productMoney; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_productCode;
    std::shared_ptr<ui::Label> m_productName;
    std::shared_ptr<ui::Label> m_productPrice;
    // This sign and m_equals have no accessor, since their text is fixed in the constructor.
    std::shared_ptr<ui::Label> m_times;
    std::shared_ptr<ui::Label> m_productNum;
    std::shared_ptr<ui::Label> m_equals;
    std::shared_ptr<ui::Label> m_productMoney;
};
