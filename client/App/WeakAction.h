#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

// Actions of a screen's own views call back through a weak reference: a view must not keep the
// screen that owns it alive.
template <class Screen> std::function<void()> weakStep(Screen& screen, void (Screen::*method)()) {
    std::weak_ptr<ui::ViewController> weak = screen.weak_from_this();
    return [weak, method] {
        if (auto self = weak.lock()) (static_cast<Screen&>(*self).*method)();
    };
}

template <class Screen>
std::function<void(ui::Control&)> weakAction(Screen& screen, void (Screen::*method)(ui::Control&)) {
    std::weak_ptr<ui::ViewController> weak = screen.weak_from_this();
    return [weak, method](ui::Control& sender) {
        if (auto self = weak.lock()) (static_cast<Screen&>(*self).*method)(sender);
    };
}

template <class Screen>
std::function<void(ui::Control&)> weakAction(Screen& screen, void (Screen::*method)()) {
    std::weak_ptr<ui::ViewController> weak = screen.weak_from_this();
    return [weak, method](ui::Control&) {
        if (auto self = weak.lock()) (static_cast<Screen&>(*self).*method)();
    };
}

// Taps on a button run the action.
inline void onTap(ui::Control& control, const void* target, std::function<void(ui::Control&)> action) {
    control.addTarget(target, std::move(action), ui::ControlEvent::TouchUpInside);
}
