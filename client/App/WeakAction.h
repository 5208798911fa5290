#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <utility>

// A typed weak reference of an object to itself, for callbacks that must not keep it alive:
//   const auto weak = weakSelf(*this);
//   ... [weak] { if (auto self = weak.lock()) self->reload(); }
template <class T> class WeakSelf {
public:
    explicit WeakSelf(T& object) : m_weak(object.weak_from_this()) {}
    // The object while it lives, else none.
    std::shared_ptr<T> lock() const { return std::static_pointer_cast<T>(m_weak.lock()); }

private:
    decltype(std::declval<T&>().weak_from_this()) m_weak;
};

template <class T> WeakSelf<T> weakSelf(T& object) {
    return WeakSelf<T>(object);
}

// The object itself, typed, for callbacks that keep it alive until they have run.
template <class T> std::shared_ptr<T> sharedSelf(T& object) {
    return std::static_pointer_cast<T>(object.shared_from_this());
}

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
