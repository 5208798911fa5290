/*
 * Turns the titles given at construction into one indexed button list and passes the chosen index
 * on to the delegate, if it still lives.
 */
#include "platform/ui/ActionSheet.h"

namespace ui {

ActionSheet::ActionSheet(std::string title, const std::shared_ptr<ActionSheetDelegate>& delegate,
                         std::string cancelButtonTitle, std::string destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : m_cancel(std::move(cancelButtonTitle)), m_destructive(std::move(destructiveButtonTitle)),
      m_others(std::move(otherButtonTitles)), m_delegate(delegate) {
    setTitle(std::move(title));
}

std::vector<std::string> ActionSheet::buttonTitles() const {
    std::vector<std::string> titles;
    // An empty title makes no button, so later ones move up: "Delete", {"A", "B"}, "Cancel" gives
    // Cancel index 3, and without "Delete" index 2.
    if (!m_destructive.empty()) titles.push_back(m_destructive);
    titles.insert(titles.end(), m_others.begin(), m_others.end());
    if (!m_cancel.empty()) titles.push_back(m_cancel);
    return titles;
}

void ActionSheet::deliverClick(int index) {
    // The locked pointer keeps the delegate alive until its callback returns.
    if (auto d = delegate()) d->actionSheetClickedButtonAtIndex(*this, index);
}

void ActionSheet::deliverDismiss(int index) {
    if (auto d = delegate()) d->actionSheetDidDismissWithButtonIndex(*this, index);
}

} // namespace ui
