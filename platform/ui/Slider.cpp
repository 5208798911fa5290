/*
 * Keeps a value inside a range and replays finger gestures as the control events a touch sends.
 * Changes to the value or the range go through setValue, which sends no event itself; the gestures
 * send them after the value is set.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

namespace ui {

void Slider::setValue(double value, bool) {
    // std::clamp needs ordered bounds, so an inverted range such as 5 to 1 collapses to its
    // minimum, 5.
    m_value = std::clamp(value, m_min, std::max(m_min, m_max));
}

void Slider::setMinimumValue(double v) {
    m_min = v;
    setValue(m_value);
}

void Slider::setMaximumValue(double v) {
    m_max = v;
    setValue(m_value);
}

void Slider::slideTo(double value) {
    if (!isEnabled() || isHidden()) return;
    auto keep = shared_from_this();
    sendActionsForControlEvents(ControlEvent::TouchDown);
    setValue(value);
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    sendActionsForControlEvents(ControlEvent::TouchUpInside);
}

bool Slider::dragFromTo(Point from, Point to) {
    if (!isEnabled() || isHidden()) return false;
    auto keep = shared_from_this();
    const double width = bounds().size.width;
    auto valueAt = [&](double x) {
        const double f = width > 0 ? std::clamp(x / width, 0.0, 1.0) : 0;
        return m_min + f * (m_max - m_min);
    };
    sendActionsForControlEvents(ControlEvent::TouchDown);
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // On a 0 to 1 range with width 100, a drag from x 0 to 80 reads 0.1, 0.2 and so on up to
        // 0.8.
        setValue(valueAt(from.x + (to.x - from.x) * i / steps));
        if (m_continuous || i == steps) sendActionsForControlEvents(ControlEvent::ValueChanged);
    }
    sendActionsForControlEvents(bounds().contains(to) ? ControlEvent::TouchUpInside
                                                      : ControlEvent::TouchUpOutside);
    return true;
}

} // namespace ui
