#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace ui {

// Events a control sends to its targets; they combine as flags.
enum class ControlEvent : unsigned {
    TouchDown = 1u << 0,
    TouchDownRepeat = 1u << 1,
    TouchDragInside = 1u << 2,
    TouchDragOutside = 1u << 3,
    TouchUpInside = 1u << 6,
    TouchUpOutside = 1u << 7,
    TouchCancel = 1u << 8,
    ValueChanged = 1u << 12,
    EditingDidBegin = 1u << 16,
    EditingChanged = 1u << 17,
    EditingDidEnd = 1u << 18,
    EditingDidEndOnExit = 1u << 19,
    AllEvents = 0xFFFFFFFFu,
};

inline ControlEvent operator|(ControlEvent a, ControlEvent b) {
    return static_cast<ControlEvent>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
inline bool hasEvent(ControlEvent set, ControlEvent e) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(e)) != 0;
}

// States of a control; they combine as flags. Normal is the absence of the others.
enum class ControlState : unsigned { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

inline ControlState operator|(ControlState a, ControlState b) {
    return static_cast<ControlState>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

// A view that sends actions to targets for control events. A target is an identity (usually the screen)
// used to remove its actions again; the action itself is a function. Actions run in the order they
// were added. A disabled control takes no touches: a tap falls through to the view beneath.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    Control() = default;
    explicit Control(Rect frame) : View(frame) {}
    std::string className() const override { return "Control"; }

    void addTarget(const void* target, Action action, ControlEvent events);
    // Removes the actions of a target for the events; a null target removes every target's actions.
    void removeTarget(const void* target, ControlEvent events = ControlEvent::AllEvents);
    // Runs the actions registered for any of the events.
    void sendActionsForControlEvents(ControlEvent events);
    std::size_t actionCount(ControlEvent events = ControlEvent::AllEvents) const;

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted) { m_highlighted = highlighted; }
    ControlState state() const;

    std::shared_ptr<View> hitTest(Point point) override;
    bool isTappable() const override { return true; }
    // Touch down, then touch up inside; a disabled control ignores the tap.
    bool tap() override;

private:
    struct Entry {
        const void* target;
        Action action;
        ControlEvent events;
    };
    std::vector<Entry> m_entries;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
};

} // namespace ui
