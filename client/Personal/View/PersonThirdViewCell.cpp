/*
 * Lays out the plainest hub row, a title and the arrow on white, with the title's text set from
 * outside.
 */
#include "client/Personal/View/PersonThirdViewCell.h"

#include "client/Personal/View/PersonRowArrow.h"
#include "platform/ui/Screen.h"

PersonThirdViewCell::PersonThirdViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_postView(std::make_shared<ui::View>()), m_setName(std::make_shared<ui::Label>()),
      m_rightImg(PersonRowArrow::make()) {
    m_postView->setBackgroundColor(ui::Color::white());
    m_setName->setFont(ui::Font::system(15));
}

void PersonThirdViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Guards against attaching the parts again when layout repeats.
    if (!m_postView->superview()) {
        contentView()->addSubview(m_postView);
        m_postView->addSubview(m_setName);
        m_postView->addSubview(m_rightImg);
    }
    // Set from the current bounds at each layout, so the background and the arrow follow a change
    // of the row's size.
    m_postView->setFrame(bounds());
    m_setName->setFrame({10, 5, 80, ui::scaleHeight(25)});
    PersonRowArrow::place(*m_rightImg, bounds());
}
