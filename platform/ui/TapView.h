#pragma once

#include "platform/ui/View.h"

#include <functional>

namespace ui {

// A plain view with a tap recogniser: a tap anywhere on it (on a subview that takes no touches of its
// own too) runs its action. Dimming overlays and touch catchers behind pop-up panels are made of it.
class TapView : public View {
public:
    using Action = std::function<void()>;

    TapView() = default;
    explicit TapView(Rect frame) : View(frame) {}
    std::string className() const override { return "TapView"; }

    void setTapAction(Action action) { m_action = std::move(action); }
    bool hasTapAction() const { return static_cast<bool>(m_action); }

    bool isTappable() const override { return static_cast<bool>(m_action); }
    bool tap() override;

private:
    Action m_action;
};

} // namespace ui
