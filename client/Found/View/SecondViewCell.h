#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// An open-class row of a category page: the heading "最新公开课", two class pictures with their names
// inside them, and the arrow to the category's course list.
class SecondViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell2";

    SecondViewCell();
    std::string className() const override { return "SecondViewCell"; }

    const std::shared_ptr<ui::View>& bigView() const { return m_bigView; }
    const std::shared_ptr<ui::Label>& titleH() const { return m_titleH; }
    const std::shared_ptr<ui::Button>& leftButton() const { return m_leftButton; }
    const std::shared_ptr<ui::Button>& reightButton() const { return m_reightButton; }
    const std::shared_ptr<ui::Label>& leftLabel() const { return m_leftLabel; }
    const std::shared_ptr<ui::Label>& reightLabel() const { return m_reightLabel; }
    // Made with the cell but never shown.
    const std::shared_ptr<ui::ImageView>& moreImg() const { return m_moreImg; }
    const std::shared_ptr<ui::Label>& moreLabel() const { return m_moreLabel; }
    const std::shared_ptr<ui::Button>& moreButton() const { return m_moreButton; }

    // The page sets the name labels' heights to their measured text.
    void setLabelHeights(double left, double right);
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_bigView;
    std::shared_ptr<ui::Label> m_titleH;
    std::shared_ptr<ui::Button> m_leftButton;
    std::shared_ptr<ui::Button> m_reightButton;
    std::shared_ptr<ui::Label> m_leftLabel;
    std::shared_ptr<ui::Label> m_reightLabel;
    std::shared_ptr<ui::ImageView> m_moreImg;
    std::shared_ptr<ui::Label> m_moreLabel;
    std::shared_ptr<ui::Button> m_moreButton;
    std::shared_ptr<ui::View> m_bottomLine;
    double m_leftHeight = 30;
    double m_rightHeight = 30;
};
