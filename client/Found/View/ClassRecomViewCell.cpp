/*
 * Builds and lays out a course row. The constructor creates the parts and sets the colours, the
 * first layout pass attaches them to one container, and each pass places the third line from left
 * to right, every part starting from the right edge of the one before.
 */
#include "client/Found/View/ClassRecomViewCell.h"

#include "platform/ui/Screen.h"

#include <vector>

ClassRecomViewCell::ClassRecomViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_posView(std::make_shared<ui::View>()), m_classImg(std::make_shared<ui::ImageView>()),
      m_titleH(std::make_shared<ui::Label>()), m_teacher(std::make_shared<ui::Label>()),
      m_time(std::make_shared<ui::Label>()), m_lab(std::make_shared<ui::Label>()),
      m_monney(std::make_shared<ui::Label>()), m_lab1(std::make_shared<ui::Label>()),
      m_zanImg(std::make_shared<ui::ImageView>()), m_peo(std::make_shared<ui::Label>()),
      m_bottomLine(std::make_shared<ui::View>()) {
    m_teacher->setFont(ui::Font::system(13));
    for (const auto& divider : {m_lab, m_lab1})
        divider->setBackgroundColor(ui::Color::rgb(200, 200, 200));
    m_bottomLine->setBackgroundColor(ui::Color::rgb(200, 200, 200));
}

void ClassRecomViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!m_posView->superview()) {
        contentView()->addSubview(m_posView);
        // The element type is spelled out because the list mixes label, image and plain view
        // pointers, from which no common type could be deduced.
        for (const auto& part :
             std::vector<std::shared_ptr<ui::View>>{m_classImg, m_titleH, m_teacher, m_time, m_lab, m_monney,
                                                    m_lab1, m_zanImg, m_peo, m_bottomLine})
            m_posView->addSubview(part);
    }
    const double w = bounds().width();
    const double h = bounds().height();
    m_posView->setFrame({0, 0, w, h});
    m_classImg->setFrame({10, 10, 80, 80});
    const double left = 10 + 80 + 5;
    // The text starts at x = 95, so a width of 105 less than the screen leaves a right margin of
    // 10.
    m_titleH->setFrame({left, 10, ui::Screen::width() - 105, 25});
    m_teacher->setFrame({left, 10 + 25 + 5, ui::Screen::width() - 105, 22});
    const double teacherBottom = 10 + 25 + 5 + 22;
    // 62 + 8 puts the third line at y = 70. From x = 95 the hours end at 155, the first divider
    // stands at 160 and the price runs from 166 to 231.
    const double line = teacherBottom + 8;
    m_time->setFrame({left, line, 60, 15});
    m_lab->setFrame({m_time->frame().maxX() + 5, line, 1, 15});
    m_monney->setFrame({m_lab->frame().maxX() + 5, line, 65, 14});
    m_lab1->setFrame({m_monney->frame().maxX() + 5, line, 1, 15});
    // Three points below the line's top, so the 10-point icon sits about midway in the 15-point
    // labels.
    m_zanImg->setFrame({m_lab1->frame().maxX() + 5, teacherBottom + 11, 10, 10});
    m_peo->setFrame({m_zanImg->frame().maxX() + 5, line, 100, 15});
    m_bottomLine->setFrame({0, h - 1, w, 1});
}
