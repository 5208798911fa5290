/*
 * Builds timers, hands scheduled ones to the main run loop and runs their callbacks; once
 * invalidated, a timer stays so.
 */
#include "platform/core/Timer.h"

#include "platform/core/RunLoop.h"

namespace core {

std::shared_ptr<Timer> Timer::make(double interval, bool repeats, Callback callback) {
    return std::make_shared<Timer>(interval, repeats, std::move(callback));
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Callback callback) {
    auto timer = make(interval, repeats, std::move(callback));
    RunLoop::main().addTimer(timer, RunLoopMode::Default);
    return timer;
}

Timer::Timer(double interval, bool repeats, Callback callback)
    : m_interval(interval > 0 ? interval : 0.0001), m_repeats(repeats), m_callback(std::move(callback)) {}

void Timer::invalidate() {
    m_valid = false;
    // Drop the callback now: it may hold the screen that owns this timer.
    m_callback = nullptr;
}

void Timer::fire() {
    if (!m_valid) return;
    // The callback may release the timer's last other owner or call invalidate(), which clears
    // m_callback; these two local copies keep both alive until it returns.
    auto keep = shared_from_this();
    auto callback = m_callback;
    if (callback) callback(*this);
    if (!m_repeats) invalidate();
}

} // namespace core
