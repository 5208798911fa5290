#include "platform/ui/Slider.h"

#include <algorithm>

namespace ui {

void Slider::setValue(double value, bool) {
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

} // namespace ui
