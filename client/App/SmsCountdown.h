#pragma once

#include "platform/core/Timer.h"

#include <memory>
#include <string>

namespace ui {
class Button;
}

// The resend countdown of a verification-code button. One repeating one-second timer serves every
// countdown of its screen's life: it rests paused (fire date in the distant future) and is restarted
// when a code was really sent. While it runs the button is disabled and reads "重新发送 （N）"; the tick
// that reaches 0 restores the button at once, so 0 is never shown.
class SmsCountdown {
public:
    static constexpr int kStartCount = 60;
    static constexpr const char* kIdleTitle = "获取短信验证码";

    SmsCountdown();
    ~SmsCountdown();
    SmsCountdown(const SmsCountdown&) = delete;
    SmsCountdown& operator=(const SmsCountdown&) = delete;

    // The button the countdown shows on (a rebuilt form hands in its new button). Held weakly.
    void setButton(const std::shared_ptr<ui::Button>& button);

    // Disables the button and lets the timer fire now and then once a second.
    void start();
    // One tick: counts down and updates the title; at 0 restores the button and pauses the timer.
    void tick();
    // Stops the timer for good (the screen goes away).
    void invalidate();

    int count() const { return m_count; }
    bool isRunning() const { return m_running; }
    const std::shared_ptr<core::Timer>& timer() const { return m_timer; }

    // "重新发送 （59）"
    static std::string runningTitle(int count);

private:
    void restoreButton();

    std::shared_ptr<core::Timer> m_timer;
    std::weak_ptr<ui::Button> m_button;
    int m_count = kStartCount;
    bool m_running = false;
};
