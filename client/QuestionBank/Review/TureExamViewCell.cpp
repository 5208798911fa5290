/*
 * Lays out a paper row once, at construction; afterwards the screens change just texts and images.
 * The lower parts are placed from the bottom edge of the name label, so moving that label moves
 * them along, except for the icon and the bottom rule, which have fixed heights.
 */
#include "client/QuestionBank/Review/TureExamViewCell.h"

#include "client/QuestionBank/Review/PaperRowParts.h"
#include "platform/ui/Screen.h"

TureExamViewCell::TureExamViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    using namespace paperrow;
    const auto& content = contentView();
    m_tureExamLab = label({18, ui::scaleWidth(15), ui::scaleWidth(220), 20}, 15, 1);
    const double below = m_tureExamLab->frame().maxY();
    m_canYuLab = label({18, below + ui::scaleWidth(7), 65, 16}, 12, 0.5);
    // Filler text that both list screens replace when they fill a row.
    m_canYuLab->setText("参与:88888");
    m_line1 = divider({ui::scaleWidth(70), below + ui::scaleWidth(8), 1, 14});
    m_zhuangTaiLab =
        label({m_line1->frame().x() + 7, below + ui::scaleWidth(7), ui::scaleWidth(200), 16}, 12, 0.5);
    // Keeps 18 units free at the right edge: on a screen 375 wide the icon starts at 333.
    m_rightImage =
        std::make_shared<ui::ImageView>(ui::Rect(ui::Screen::width() - 18 - 24, ui::scaleWidth(23), 24, 24));
    m_rightImage->setImage(ui::Image::named("doing_exercise_icon@2x.png"));
    // The casts give the list a single element type. The last entry, the bottom rule, has no
    // member and is kept by the content view.
    for (const auto& view :
         {std::static_pointer_cast<ui::View>(m_tureExamLab), std::static_pointer_cast<ui::View>(m_canYuLab),
          std::static_pointer_cast<ui::View>(m_line1), std::static_pointer_cast<ui::View>(m_zhuangTaiLab),
          std::static_pointer_cast<ui::View>(m_rightImage),
          std::static_pointer_cast<ui::View>(divider({0, ui::scaleWidth(69), ui::Screen::width(), 1}))})
        content->addSubview(view);
}
