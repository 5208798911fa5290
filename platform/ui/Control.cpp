/*
 * Keeps a list of actions with their event masks and runs the matching ones when an event is sent.
 * A tap drives that list twice, for touch down and touch up, with the highlight on only during the
 * first. The enabled flag gates both the tap and hits on the control itself.
 */
#include "platform/ui/Control.h"

namespace ui {

void Control::addTarget(const void* target, Action action, ControlEvent events) {
    if (!action) return;
    m_entries.push_back({target, std::move(action), events});
}

void Control::removeTarget(const void* target, ControlEvent events) {
    auto mask = static_cast<unsigned>(events);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (target == nullptr || it->target == target) {
            // Only the given bits go: an entry for TouchDown and TouchUpInside (0x41) that loses
            // TouchDown (0x01) stays with 0x40.
            it->events = static_cast<ControlEvent>(static_cast<unsigned>(it->events) & ~mask);
            if (static_cast<unsigned>(it->events) == 0) {
                it = m_entries.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void Control::sendActionsForControlEvents(ControlEvent events) {
    // Actions may remove targets or release the screen that holds this control: run from a copy and
    // keep the control alive meanwhile.
    auto keep = shared_from_this();
    std::vector<Action> actions;
    for (const auto& e : m_entries)
        if (hasEvent(e.events, events)) actions.push_back(e.action);
    // An action removed by an earlier one still runs in this send, and one added meanwhile waits
    // for the next.
    for (auto& a : actions)
        a(*this);
}

std::size_t Control::actionCount(ControlEvent events) const {
    std::size_t n = 0;
    for (const auto& e : m_entries)
        if (hasEvent(e.events, events)) ++n;
    return n;
}

ControlState Control::state() const {
    unsigned s = 0;
    if (m_highlighted) s |= static_cast<unsigned>(ControlState::Highlighted);
    if (!m_enabled) s |= static_cast<unsigned>(ControlState::Disabled);
    if (m_selected) s |= static_cast<unsigned>(ControlState::Selected);
    return static_cast<ControlState>(s);
}

std::shared_ptr<View> Control::hitTest(Point point) {
    auto hit = View::hitTest(point);
    if (hit.get() == this && !m_enabled) return nullptr;
    return hit;
}

bool Control::tap() {
    if (!m_enabled || isHidden() || !isUserInteractionEnabled()) return false;
    // A TouchDown action may drop the last owner, yet the steps after it still use this object.
    auto keep = shared_from_this();
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchUpInside);
    return true;
}

} // namespace ui
