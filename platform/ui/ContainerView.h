#pragma once

#include "platform/ui/View.h"

#include <functional>

namespace ui {

// The main view of a container screen (navigation, tab bar): its owner places the children's views
// whenever it is laid out, e.g. after a screen stretched it.
class ContainerView : public View {
public:
    explicit ContainerView(Rect frame) : View(frame) {}
    std::string className() const override { return "ContainerView"; }
    void setLayoutHandler(std::function<void()> handler) { m_layout = std::move(handler); }
    void layoutSubviews() override {
        if (m_layout) m_layout();
    }

protected:
    // Children follow at once, so a screen that stretches its container sees the result directly.
    void boundsSizeDidChange() override {
        View::boundsSizeDidChange();
        if (m_layout) m_layout();
    }

private:
    std::function<void()> m_layout;
};

} // namespace ui
