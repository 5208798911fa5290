/*
 * Lays out a teacher row in which the constructor sets the fixed styles and layoutSubviews does
 * the rest. The first layout pass attaches the parts, and each pass recomputes the frames. Widths
 * of the introduction and the rule come from the screen, while the grey box is placed from the
 * cell's own width.
 */
#include "client/Found/View/DetailRecomFirstTableViewCell.h"

#include "platform/ui/Screen.h"

DetailRecomFirstTableViewCell::DetailRecomFirstTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_posiView(std::make_shared<ui::View>()), m_ClassTypeTeacherName(std::make_shared<ui::Label>()),
      m_ClassTypeTeacherPic(std::make_shared<ui::ImageView>()),
      m_ClassTypeTeacherInfo(std::make_shared<ui::Label>()), m_zucheng(std::make_shared<ui::View>()),
      m_ClassTypeTeachingCSAT(std::make_shared<ui::Label>()),
      m_ClassTypeTeachingClass(std::make_shared<ui::Label>()), m_rule(std::make_shared<ui::View>()) {
    m_zucheng->setBackgroundColor(ui::Color::rgb(230, 230, 230));
    // Zero means no line limit, so the introduction wraps within its frame.
    m_ClassTypeTeacherInfo->setNumberOfLines(0);
    m_ClassTypeTeachingClass->setTextAlignment(ui::TextAlignment::Center);
    m_rule->setBackgroundColor(ui::Color::rgb(235, 235, 235));
}

void DetailRecomFirstTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Layout can run many times; having a superview shows that the parts are already joined, so
    // they are added once.
    if (!m_posiView->superview()) {
        contentView()->addSubview(m_posiView);
        m_posiView->addSubview(m_ClassTypeTeacherPic);
        m_posiView->addSubview(m_ClassTypeTeacherName);
        m_posiView->addSubview(m_ClassTypeTeacherInfo);
        m_posiView->addSubview(m_zucheng);
        m_zucheng->addSubview(m_ClassTypeTeachingCSAT);
        m_zucheng->addSubview(m_ClassTypeTeachingClass);
        m_posiView->addSubview(m_rule);
    }
    const double screenWidth = ui::Screen::width();
    m_posiView->setFrame(bounds());
    const ui::Rect box = m_posiView->bounds();
    m_ClassTypeTeacherPic->setFrame({10, 20, 60, 60});
    // Half of the 60-point side, which with clipping turns the square photo into a circle.
    m_ClassTypeTeacherPic->setCornerRadius(30);
    m_ClassTypeTeacherPic->setClipsToBounds(true);
    const double textLeft = m_ClassTypeTeacherPic->frame().maxX() + 10;
    m_ClassTypeTeacherName->setFrame({textLeft, 15, 150, 20});
    // The text starts at 80 and ends at screen width − 70. With cell and screen both 320 wide it
    // ends at 250, exactly where the box begins; the two overlap only when the cell is narrower
    // than the screen.
    m_ClassTypeTeacherInfo->setFrame(
        {textLeft, m_ClassTypeTeacherName->frame().maxY() + 5, screenWidth - 150, 50});
    // The box keeps its place 10 from the right edge; the introduction may run under its left side
    // (the two rules of the layout cannot both hold).
    m_zucheng->setFrame({box.width() - 10 - 60, m_ClassTypeTeacherName->frame().maxY(), 60, 60});
    m_ClassTypeTeachingCSAT->setFrame({10, 4, 40, 25});
    // The rating fills 4 to 29 and the class count 34 to 59, which just fits the 60-point box.
    m_ClassTypeTeachingClass->setFrame({0, m_ClassTypeTeachingCSAT->frame().maxY() + 5, 60, 25});
    m_rule->setFrame({10, box.height() - 1, screenWidth - 20, 1});
}
