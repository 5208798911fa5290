/*
 * Declares a cell that shows what its owner writes through the accessors and arranges it in
 * layoutSubviews. The parts exist from construction on but join the cell only at the first layout.
 */
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// A news row of a category page: picture, title, summary and age.
class ThirdViewCell : public ui::TableViewCell {
public:
    // The constructor hands this to the base cell, so a lookup by identifier must use the same
    // string.
    static constexpr const char* kReuseIdentifier = "cell3";

    ThirdViewCell();
    std::string className() const override { return "ThirdViewCell"; }

    const std::shared_ptr<ui::View>& bigView() const { return m_bigView; }
    const std::shared_ptr<ui::ImageView>& userImg() const { return m_userImg; }
    const std::shared_ptr<ui::Label>& titleH() const { return m_titleH; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return m_contentLabel; }
    const std::shared_ptr<ui::Label>& rightLabel() const { return m_rightLabel; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_bigView;
    std::shared_ptr<ui::ImageView> m_userImg;
    std::shared_ptr<ui::Label> m_titleH;
    std::shared_ptr<ui::Label> m_contentLabel;
    std::shared_ptr<ui::Label> m_rightLabel;
    // Has no accessor, as its look and place are set entirely by the cell.
    std::shared_ptr<ui::View> m_bottomLine;
};
