#include "platform/ui/TapView.h"

namespace ui {

bool TapView::tap() {
    if (!m_action) return false;
    // The action may remove this view; it must outlive the call.
    auto keep = shared_from_this();
    auto action = m_action;
    action();
    return true;
}

} // namespace ui
