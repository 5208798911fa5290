/*
 * Lays out a hub row with a grey title, a value and the arrow on a white background. The texts are
 * set from outside; the arrow's picture and place come from PersonRowArrow.
 */
#include "client/Personal/View/PersonFirtViewCell.h"

#include "client/Personal/View/PersonRowArrow.h"
#include "platform/ui/Screen.h"

PersonFirtViewCell::PersonFirtViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_postView(std::make_shared<ui::View>()), m_setName(std::make_shared<ui::Label>()),
      m_content(std::make_shared<ui::Label>()), m_rightImg(PersonRowArrow::make()) {
    m_postView->setBackgroundColor(ui::Color::white());
    m_setName->setFont(ui::Font::system(15));
    m_setName->setTextColor(ui::Color::rgb(202, 202, 202));
    m_content->setFont(ui::Font::system(14));
}

void PersonFirtViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Attaches the parts on the first layout only.
    if (!m_postView->superview()) {
        contentView()->addSubview(m_postView);
        // The casts give the three pointers one common type, which a braced list in a loop needs.
        for (const auto& part :
             {std::static_pointer_cast<ui::View>(m_setName), std::static_pointer_cast<ui::View>(m_content),
              std::static_pointer_cast<ui::View>(m_rightImg)})
            m_postView->addSubview(part);
    }
    m_postView->setFrame(bounds());
    m_setName->setFrame({10, 5, 80, ui::scaleHeight(25)});
    // With a screen 320 wide and a scale of 1, the value runs from 100 to 280 and stays clear of
    // the arrow, which starts at 295.
    m_content->setFrame(
        {m_setName->frame().maxX() + 10, 5, ui::Screen::width() - ui::scaleHeight(140), ui::scaleHeight(25)});
    PersonRowArrow::place(*m_rightImg, bounds());
}
