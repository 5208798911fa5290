/*
 * Fills a navigation bar with a centred title and a back button, both refreshed through update.
 */
#include "platform/ui/NavigationBar.h"

namespace ui {

NavigationBar::NavigationBar()
    : m_title(std::make_shared<Label>()), m_back(std::make_shared<Button>(Button::Type::System)) {
    setBackgroundColor(m_barTint);
    m_title->setFont(Font::boldSystem(17));
    m_title->setTextAlignment(TextAlignment::Center);
    addSubview(m_title);
    addSubview(m_back);
}

void NavigationBar::update(const std::string& title, bool showsBack, const std::string& backTitle) {
    m_title->setText(title);
    m_back->setHidden(!showsBack);
    m_back->setTitle(backTitle.empty() ? "返回" : backTitle);
}

void NavigationBar::layoutSubviews() {
    double w = bounds().width();
    // At a width of 320 the title spans x 80 to 240. Both frames start at y 20, below the status
    // bar.
    m_title->setFrame({w / 4, 20, w / 2, 44});
    m_back->setFrame({8, 20, 80, 44});
}

} // namespace ui
