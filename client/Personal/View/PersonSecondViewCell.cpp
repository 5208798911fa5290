/*
 * Lays out a row with a title, a count below it, a 2 x 2 grid of chips and the arrow. The
 * constructor creates all the chips up front; their texts and the count are set from outside, and
 * layout places all four whether or not they are filled.
 */
#include "client/Personal/View/PersonSecondViewCell.h"

#include "client/Personal/View/PersonRowArrow.h"
#include "platform/ui/Screen.h"

PersonSecondViewCell::PersonSecondViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_postView(std::make_shared<ui::View>()), m_setName(std::make_shared<ui::Label>()),
      m_numLabel(std::make_shared<ui::Label>()), m_rightImg(PersonRowArrow::make()) {
    m_postView->setBackgroundColor(ui::Color::white());
    m_setName->setFont(ui::Font::system(15));
    m_setName->setTextColor(ui::Color::rgb(202, 202, 202));
    m_numLabel->setFont(ui::Font::system(17));
    m_numLabel->setTextColor(ui::Color::rgb(202, 202, 202));
    m_numLabel->setTextAlignment(ui::TextAlignment::Center);
    // The array starts with null pointers, and both customView and layoutSubviews rely on each
    // being set.
    for (auto& chip : m_chips)
        chip = std::make_shared<CustomPerSecondCellView>();
}

void PersonSecondViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The first layout attaches the parts; later ones find a superview and only move them.
    if (!m_postView->superview()) {
        contentView()->addSubview(m_postView);
        m_postView->addSubview(m_setName);
        m_postView->addSubview(m_numLabel);
        for (const auto& chip : m_chips)
            m_postView->addSubview(chip);
        m_postView->addSubview(m_rightImg);
    }
    m_postView->setFrame(bounds());
    m_setName->setFrame({10, 5, 80, 20});
    m_numLabel->setFrame({10, m_setName->frame().maxY() + 3, 30, 30});
    // Half of what the title column and the arrow leave. At 320 wide and a scale of 1 it is (320 -
    // 140) / 2 = 90, so the columns start at 93 and 186 and end at 276, before the arrow at 295.
    const double chipWidth = (ui::Screen::width() - ui::scaleHeight(140)) / 2;
    const double chipHeight = ui::scaleHeight(25);
    const double left = m_setName->frame().maxX() + 3;
    const double right = left + chipWidth + 3;
    // The second row starts 5 points below the first: 8 + 25 + 5 = 38 at a scale of 1.
    const double lower = 8 + chipHeight + 5;
    m_chips[0]->setFrame({left, 8, chipWidth, chipHeight});
    m_chips[1]->setFrame({right, 8, chipWidth, chipHeight});
    m_chips[2]->setFrame({left, lower, chipWidth, chipHeight});
    m_chips[3]->setFrame({right, lower, chipWidth, chipHeight});
    PersonRowArrow::place(*m_rightImg, bounds());
}
