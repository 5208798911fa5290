/*
 * Builds one button per item, spreads them evenly across the bar and reports a touched button to
 * the selection handler by its index.
 */
#include "platform/ui/TabBar.h"

namespace ui {

void TabBar::setItems(const std::vector<std::shared_ptr<TabBarItem>>& items) {
    for (auto& b : m_buttons)
        b->removeFromSuperview();
    m_buttons.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto button = std::make_shared<TabBarButton>(items[i], static_cast<int>(i));
        int index = static_cast<int>(i);
        // The callback holds the bar weakly because the bar owns the buttons, and a strong pointer
        // would keep both alive.
        button->addTarget(
            this,
            [weak = weak_from_this(), index](Control&) {
                auto self = std::static_pointer_cast<TabBar>(weak.lock());
                if (self && self->m_onSelect) self->m_onSelect(index);
            },
            ControlEvent::TouchUpInside);
        m_buttons.push_back(button);
        addSubview(button);
    }
    setNeedsLayout();
    layoutSubviews();
}

std::shared_ptr<TabBarButton> TabBar::buttonWithTitle(const std::string& title) const {
    for (const auto& b : m_buttons)
        if (b->title() == title) return b;
    return nullptr;
}

void TabBar::layoutSubviews() {
    if (m_buttons.empty()) return;
    // In a bar 300 wide, three buttons get 100 each, at x 0, 100 and 200.
    double w = bounds().width() / static_cast<double>(m_buttons.size());
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setFrame({w * static_cast<double>(i), 0, w, bounds().height()});
}

} // namespace ui
