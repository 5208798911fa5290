#pragma once

#include "platform/ui/Control.h"

namespace ui {

// An on/off switch; a tap flips it and sends value-changed.
class Switch : public Control {
public:
    Switch() { setFrame({0, 0, 51, 31}); }
    explicit Switch(Rect frame) : Control({frame.origin, {51, 31}}) {}
    std::string className() const override { return "Switch"; }

    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false) { m_on = on; }
    Color onTintColor() const { return m_onTint; }
    void setOnTintColor(Color color) { m_onTint = color; }

    bool tap() override;

private:
    bool m_on = false;
    Color m_onTint = Color::rgb(76, 217, 100);
};

} // namespace ui
