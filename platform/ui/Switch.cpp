/*
 * Flips the state before sending the events, so handlers already read the new value.
 */
#include "platform/ui/Switch.h"

namespace ui {

bool Switch::tap() {
    if (!isEnabled() || isHidden()) return false;
    auto keep = shared_from_this();
    m_on = !m_on;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    sendActionsForControlEvents(ControlEvent::TouchUpInside);
    return true;
}

} // namespace ui
