/*
 * Declares a course row whose parts all exist from construction on, so texts and pictures can be
 * set before the first layout, which attaches and places them.
 */
#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// A course row of the course list (100 points high): picture, name, teacher line, and a third line
// of lesson hours, price and learner count separated by grey dividers.
class ClassRecomViewCell : public ui::TableViewCell {
public:
    // ClassChooseViewCell uses the same text, so the two kinds of cell must not share one table's
    // reuse queue, where this identifier could not tell them apart.
    static constexpr const char* kReuseIdentifier = "cell1";
    // Matches the 80-point picture with 10 points above and below. The layout moves only the
    // container and bottom line with the actual height.
    static constexpr double kRowHeight = 100;

    ClassRecomViewCell();
    std::string className() const override { return "ClassRecomViewCell"; }

    // The accessors keep the pointer itself from being replaced, but the part behind it stays
    // changeable, so a caller fills the row through them.
    const std::shared_ptr<ui::View>& posView() const { return m_posView; }
    const std::shared_ptr<ui::ImageView>& classImg() const { return m_classImg; }
    const std::shared_ptr<ui::Label>& titleH() const { return m_titleH; }
    const std::shared_ptr<ui::Label>& teacher() const { return m_teacher; }
    const std::shared_ptr<ui::Label>& time() const { return m_time; }
    const std::shared_ptr<ui::Label>& lab() const { return m_lab; }
    const std::shared_ptr<ui::Label>& monney() const { return m_monney; }
    const std::shared_ptr<ui::Label>& lab1() const { return m_lab1; }
    const std::shared_ptr<ui::ImageView>& zanImg() const { return m_zanImg; }
    const std::shared_ptr<ui::Label>& peo() const { return m_peo; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> m_posView;
    std::shared_ptr<ui::ImageView> m_classImg;
    std::shared_ptr<ui::Label> m_titleH;
    std::shared_ptr<ui::Label> m_teacher;
    std::shared_ptr<ui::Label> m_time;
    std::shared_ptr<ui::Label> m_lab;
    std::shared_ptr<ui::Label> m_monney;
    std::shared_ptr<ui::Label> m_lab1;
    std::shared_ptr<ui::ImageView> m_zanImg;
    std::shared_ptr<ui::Label> m_peo;
    std::shared_ptr<ui::View> m_bottomLine;
};
