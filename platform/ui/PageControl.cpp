/*
 * Keeps the current page within the page count, at 0 when there are no pages, and moves it by
 * taps.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace ui {

void PageControl::setNumberOfPages(int pages) {
    m_pages = std::max(0, pages);
    setCurrentPage(m_current);
}

void PageControl::setCurrentPage(int page) {
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
}

bool PageControl::step(bool forward) {
    if (!isEnabled() || isHidden()) return false;
    int next = std::clamp(m_current + (forward ? 1 : -1), 0, std::max(0, m_pages - 1));
    // At either end the tap counts as handled but sends no event.
    if (next == m_current) return true;
    // A handler may release the control's last owner.
    auto keep = shared_from_this();
    m_current = next;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    return true;
}

} // namespace ui
