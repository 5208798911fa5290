/*
 * Runs the countdown on one timer that is moved between paused and due instead of being recreated.
 * start disables the button and makes the timer due, and tick counts down until it restores the
 * button and pauses the timer again.
 */
#include "client/App/SmsCountdown.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"

namespace {
const ui::Color kAccent = ui::Color::rgb(41, 204, 216);
}

SmsCountdown::SmsCountdown() {
    // The timer calls back through this object, which outlives it: the destructor invalidates it.
    m_timer = core::Timer::scheduled(1.0, true, [this](core::Timer&) { tick(); });
    m_timer->setFireDate(core::Timer::kDistantFuture);
}

SmsCountdown::~SmsCountdown() {
    invalidate();
}

void SmsCountdown::setButton(const std::shared_ptr<ui::Button>& button) {
    m_button = button;
}

void SmsCountdown::start() {
    // An invalidated timer would never tick, so the button would stay disabled.
    if (!m_timer->isValid()) return;
    if (auto button = m_button.lock()) {
        button->setEnabled(false);
        button->setBackgroundColor(ui::Color::lightGray());
    }
    m_running = true;
    // A fire date that is already due: the first tick comes on the next loop pass.
    m_timer->setFireDate(core::RunLoop::main().now());
}

void SmsCountdown::tick() {
    if (!m_running) return;
    // The first tick turns 60 into 59, so 60 is not shown; the sixtieth reaches 0.
    --m_count;
    if (auto button = m_button.lock()) button->setTitle(runningTitle(m_count));
    if (m_count > 0) return;
    restoreButton();
    m_timer->setFireDate(core::Timer::kDistantFuture);
    // The count is put back here because start does not reset it.
    m_count = kStartCount;
    m_running = false;
}

void SmsCountdown::invalidate() {
    if (m_timer) m_timer->invalidate();
    m_running = false;
}

std::string SmsCountdown::runningTitle(int count) {
    return "重新发送 （" + std::to_string(count) + "）";
}

void SmsCountdown::restoreButton() {
    auto button = m_button.lock();
    if (!button) return;
    button->setEnabled(true);
    button->setTitle(kIdleTitle);
    button->setBackgroundColor(kAccent);
}
