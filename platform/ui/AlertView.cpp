/*
 * Builds an alert's button list from its cancel title and other titles, and passes the prompt's
 * click and dismiss events on to the delegate, if it is still alive.
 */
#include "platform/ui/AlertView.h"

namespace ui {

AlertView::AlertView(std::string title, std::string message,
                     const std::shared_ptr<AlertViewDelegate>& delegate, std::string cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles)
    : m_message(std::move(message)), m_cancel(std::move(cancelButtonTitle)),
      m_others(std::move(otherButtonTitles)), m_delegate(delegate) {
    setTitle(std::move(title));
}

std::vector<std::string> AlertView::buttonTitles() const {
    std::vector<std::string> titles;
    if (!m_cancel.empty()) titles.push_back(m_cancel);
    titles.insert(titles.end(), m_others.begin(), m_others.end());
    return titles;
}

// The new title goes last, so its index is the count less one: with a cancel button and one other,
// this returns 2.
int AlertView::addButtonWithTitle(const std::string& title) {
    m_others.push_back(title);
    return numberOfButtons() - 1;
}

void AlertView::deliverClick(int index) {
    if (auto d = delegate()) d->alertViewClickedButtonAtIndex(*this, index);
}

void AlertView::deliverDismiss(int index) {
    if (auto d = delegate()) d->alertViewDidDismissWithButtonIndex(*this, index);
}

} // namespace ui
