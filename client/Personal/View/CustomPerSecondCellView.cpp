/*
 * Draws a chip from two labels whose texts are set from outside through the accessors. The
 * constructor styles them, and layout attaches and places them.
 */
#include "client/Personal/View/CustomPerSecondCellView.h"

CustomPerSecondCellView::CustomPerSecondCellView()
    : m_imgLabel(std::make_shared<ui::Label>()), m_labName(std::make_shared<ui::Label>()) {
    setBackgroundColor(ui::Color::rgb(235, 235, 235));
    m_imgLabel->setFont(ui::Font::system(15));
    m_imgLabel->setTextAlignment(ui::TextAlignment::Center);
    m_imgLabel->setTextColor(ui::Color::rgb(40, 185, 185));
    m_labName->setFont(ui::Font::system(13));
}

void CustomPerSecondCellView::layoutSubviews() {
    if (!m_imgLabel->superview()) {
        addSubview(m_imgLabel);
        addSubview(m_labName);
    }
    m_imgLabel->setFrame({5, 4.5, 16, 16});
    const double left = m_imgLabel->frame().maxX();
    // The name takes what is left after a 5 point right margin: a chip 100 wide gives 100 - 5 - 21
    // = 74. Below 26 the width stays at 0 instead of turning negative.
    m_labName->setFrame({left, 2.5, std::max(0.0, bounds().width() - 5 - left), 20});
}
