/*
 * Builds the fixed views of one paper row and places them relative to each other; the texts and
 * the mark come later, from GroupedPaperList::cellForPaper. Positions are worked out once, in the
 * constructor, from the screen's width and scale.
 */
#include "client/QuestionBank/Review/DayTextCell.h"

#include "client/QuestionBank/Review/PaperRowParts.h"
#include "platform/ui/Screen.h"

DayTextCell::DayTextCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    using namespace paperrow;
    setSelectionStyle(ui::CellSelectionStyle::None);
    // The anchor of the left column: the mark image hangs below its top edge, and the paper name
    // starts 40 unscaled points to its right, at x = 55.
    m_dayLab = label({15, ui::scaleWidth(15), ui::scaleWidth(40), 17}, 12, 0.5);
    m_isRightImg =
        std::make_shared<ui::ImageView>(ui::Rect(20, m_dayLab->frame().y() + ui::scaleWidth(23), 16, 16));
    m_tureExamLab = label({m_dayLab->frame().x() + 40, ui::scaleWidth(15), ui::scaleWidth(220), 20}, 15, 1);
    const double below = m_tureExamLab->frame().maxY();
    const double left = m_tureExamLab->frame().x();
    m_canYuLab = label({left, below + ui::scaleWidth(7), 65, 16}, 12, 0.5);
    m_line1 = divider({left + ui::scaleWidth(43.5), below + ui::scaleWidth(8), 1, 14});
    m_zhuangTaiLab = label({left + 60, below + ui::scaleWidth(7), ui::scaleWidth(200), 16}, 12, 0.5);
    // Kept 18 points from the right edge: on a screen 320 wide, x is 320 - 18 - 24 = 278.
    m_rightImage =
        std::make_shared<ui::ImageView>(ui::Rect(ui::Screen::width() - 18 - 24, ui::scaleWidth(23), 24, 24));
    m_rightImage->setImage(ui::Image::named("doing_exercise_icon@2x.png"));
    const auto& content = contentView();
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (const auto& view :
         {std::static_pointer_cast<ui::View>(m_dayLab), std::static_pointer_cast<ui::View>(m_isRightImg),
          std::static_pointer_cast<ui::View>(m_tureExamLab), std::static_pointer_cast<ui::View>(m_canYuLab),
          std::static_pointer_cast<ui::View>(m_line1), std::static_pointer_cast<ui::View>(m_zhuangTaiLab),
          std::static_pointer_cast<ui::View>(m_rightImage),
          std::static_pointer_cast<ui::View>(divider({0, ui::scaleWidth(69), ui::Screen::width(), 1}))})
        content->addSubview(view);
}
