/*
 * Tracks the input being edited and announces the keyboard's coming and going. The state is
 * changed before the notifications are posted, so an observer that asks the keyboard already sees
 * the new one.
 */
#include "platform/ui/Keyboard.h"

#include "platform/core/NotificationCenter.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TextInput.h"

namespace ui {

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

// Posts no hide notification and leaves the notifier in place.
void Keyboard::reset() {
    m_visible = false;
    m_firstResponder.reset();
    m_posted.clear();
    m_primaryLanguage = kDefaultLanguage;
}

Rect Keyboard::frame() {
    return {0, Screen::height() - kHeight, Screen::width(), kHeight};
}

void Keyboard::post(const char* name) {
    m_posted.emplace_back(name);
    core::Value info = core::Value::object();
    core::Value frame = core::Value::object();
    const Rect end = Keyboard::frame();
    frame.set("x", end.x());
    frame.set("y", end.y());
    frame.set("width", end.width());
    frame.set("height", end.height());
    info.set(kFrameEndKey, frame);
    info.set(kHeightKey, kHeight);
    info.set(kAnimationDurationKey, 0.25);
    // A notifier replaces the notification centre rather than adding to it; the name is recorded
    // either way.
    if (m_notifier)
        m_notifier(name, info);
    else
        core::NotificationCenter::defaultCenter().post(name, nullptr, info);
}

void Keyboard::inputDidBegin(const std::shared_ptr<TextInput>& input) {
    m_firstResponder = input;
    // The platform posts will-show again when focus moves between inputs with the keyboard up.
    m_visible = true;
    post(kWillShow);
    post(kDidShow);
}

void Keyboard::inputDidEnd(const TextInput& input) {
    auto current = m_firstResponder.lock();
    // An input already destroyed locks to null and passes this test, so the keyboard can still
    // hide.
    if (current && current.get() != &input) return; // another input took over; the keyboard stays
    m_firstResponder.reset();
    if (!m_visible) return;
    m_visible = false;
    post(kWillHide);
    post(kDidHide);
}

} // namespace ui
