/*
 * Drives a repeating one-second callback that can be held, fired at once or ended for good.
 * start() creates the timer, pause() and resume() only move its fire date, and stopIfLeft() sets
 * m_gone, after which start() does nothing.
 */
#include "client/Living/Model/LiveTicker.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

void LiveTicker::start(std::function<void()> tick) {
    // A second start() keeps the running timer and drops the new callback.
    if (m_gone || m_timer) return;
    m_timer = core::Timer::make(1.0, true, [tick = std::move(tick)](core::Timer&) { tick(); });
    core::RunLoop::main().addTimer(m_timer, core::RunLoopMode::Default);
    core::RunLoop::main().addTimer(m_timer, core::RunLoopMode::Tracking);
}

void LiveTicker::pause() {
    if (m_timer) m_timer->setFireDate(core::Timer::kDistantFuture);
}

void LiveTicker::resume() {
    if (m_timer) m_timer->setFireDate(0);
}

void LiveTicker::stopIfLeft(ui::ViewController& screen) {
    // A screen without a navigation controller counts as having left.
    if (auto navigation = screen.navigationController()) {
        const auto& stack = navigation->viewControllers();
        if (std::find(stack.begin(), stack.end(), screen.shared_from_this()) != stack.end()) return;
    }
    m_gone = true;
    stop();
}

void LiveTicker::stop() {
    // The run loop was handed the timer too, so letting go of m_timer alone is not enough to end
    // it.
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
}
