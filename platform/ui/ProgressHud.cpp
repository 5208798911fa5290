/*
 * Tracks the visibility, status and call counts of one shared indicator; a dismissal is counted
 * even when nothing is shown.
 */
#include "platform/ui/ProgressHud.h"

namespace ui {

ProgressHud& ProgressHud::shared() {
    static ProgressHud hud;
    return hud;
}

void ProgressHud::showWithStatus(const std::string& status) {
    m_visible = true;
    m_status = status;
    ++m_showCount;
}

void ProgressHud::dismiss() {
    m_visible = false;
    ++m_dismissCount;
}

void ProgressHud::reset() {
    *this = ProgressHud();
}

} // namespace ui
