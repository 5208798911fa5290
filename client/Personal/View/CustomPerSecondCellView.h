#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// One interest chip of the hub's interests row: a "#" sign and the interest's name on grey.
class CustomPerSecondCellView : public ui::View {
public:
    CustomPerSecondCellView();
    std::string className() const override { return "CustomPerSecondCellView"; }

    const std::shared_ptr<ui::Label>& imgLabel() const { return m_imgLabel; }
    const std::shared_ptr<ui::Label>& labName() const { return m_labName; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> m_imgLabel;
    std::shared_ptr<ui::Label> m_labName;
};
