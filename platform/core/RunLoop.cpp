/*
 * Runs sources, posted functions, timers and delayed calls in passes, and sleeps between passes
 * that find nothing to do. runUntil, settle and run repeat runOnce and wait in waitForPost, which
 * a post or a wake ends early. m_postMutex guards the posted functions, the sources and the wake
 * count, so other threads can post; timers and delayed calls have no lock and belong to the loop's
 * thread. Due times follow m_clock, real or manual, while timeouts follow wall time, so they
 * expire even when a manual clock stands still.
 */
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace core {

namespace {
using WallClock = std::chrono::steady_clock;

double wallSeconds() {
    return std::chrono::duration<double>(WallClock::now().time_since_epoch()).count();
}
} // namespace

RunLoop::RunLoop() : m_clock(std::make_shared<RealClock>()) {}

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

// A null clock is ignored and the present one stays, so the other methods use m_clock without
// checking it.
void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    if (clock) m_clock = std::move(clock);
}

void RunLoop::post(std::function<void()> fn) {
    std::lock_guard lock(m_postMutex);
    m_posted.push_back(std::move(fn));
    wakeLocked();
}

void RunLoop::wake() {
    std::lock_guard lock(m_postMutex);
    wakeLocked();
}

// Expects m_postMutex to be held. Raising m_wakes lets a wait that began earlier tell this wake
// from a spurious one, even when nothing was posted.
void RunLoop::wakeLocked() {
    ++m_wakes;
    m_postCondition.notify_all();
    // On its own thread the loop is running, not waiting, so no source needs to be roused.
    if (m_loopThread.load(std::memory_order_relaxed) == std::this_thread::get_id()) return;
    // The loop waits in a busy source only; a source that is not busy cannot hold the wait, since
    // it becomes idle on the loop's own thread alone.
    for (auto* source : m_sources)
        if (source->isBusy()) source->wake();
}

void RunLoop::addSource(RunLoopSource* source) {
    std::lock_guard lock(m_postMutex);
    if (source && std::find(m_sources.begin(), m_sources.end(), source) == m_sources.end())
        m_sources.push_back(source);
}

void RunLoop::removeSource(RunLoopSource* source) {
    std::lock_guard lock(m_postMutex);
    std::erase(m_sources, source);
}

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode) {
    if (!timer || !timer->isValid()) return;
    if (mode == RunLoopMode::Default)
        timer->m_inDefault = true;
    else
        timer->m_inTracking = true;
    // A timer added for a second mode gains that mode's flag but stays in the list once, with its
    // fire date unchanged.
    if (std::find(m_timers.begin(), m_timers.end(), timer) != m_timers.end()) return;
    if (!timer->m_fireDateSet) timer->m_fireDate = now() + timer->m_interval;
    m_timers.push_back(timer);
}

void RunLoop::performAfter(double delay, const void* target, const std::string& selector,
                           const Value& argument, std::function<void()> fn) {
    // The rising order number makes calls with the same due time run in the order they were asked
    // for, and identifies a call in runDue.
    m_delayed.push_back(
        Delayed{now() + std::max(0.0, delay), ++m_order, target, selector, argument, std::move(fn)});
}

void RunLoop::cancelPerforms(const void* target, const std::string& selector, const Value& argument) {
    std::erase_if(m_delayed, [&](const Delayed& d) {
        return d.target == target && d.selector == selector && d.argument == argument;
    });
}

void RunLoop::cancelPerforms(const void* target) {
    std::erase_if(m_delayed, [&](const Delayed& d) { return d.target == target; });
}

double RunLoop::performDueTime(const void* target, const std::string& selector, const Value& argument) const {
    double due = Timer::kDistantFuture;
    for (const auto& d : m_delayed)
        if (d.target == target && d.selector == selector && d.argument == argument)
            due = std::min(due, d.due);
    return due;
}

// The start is taken in wall time, since awaitsActivity measures the grace against it whatever
// clock the loop uses.
RunLoop::IncidentalPiece RunLoop::beginIncidentalActivity() {
    m_incidental[++m_lastIncidental] = wallSeconds();
    return m_lastIncidental;
}

void RunLoop::endIncidentalActivity(IncidentalPiece piece) {
    m_incidental.erase(piece);
}

bool RunLoop::awaitsActivity() const {
    const int activity = m_activity.load();
    if (activity == 0) return false;
    // Work beyond the incidental pieces is someone's request, waited for whatever pictures do.
    if (activity > static_cast<int>(m_incidental.size())) return true;
    const double now = wallSeconds();
    return std::any_of(m_incidental.begin(), m_incidental.end(),
                       [&](const auto& piece) { return now < piece.second + m_incidentalGrace; });
}

void RunLoop::endTracking() {
    if (m_trackingDepth > 0) --m_trackingDepth;
}

bool RunLoop::runPosted() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(m_postMutex);
        // The functions run from a batch taken out under the lock and called without it, so they
        // can post again; what they post waits for the next runPosted.
        batch.swap(m_posted);
    }
    for (auto& fn : batch)
        if (fn) fn();
    return !batch.empty();
}

// Fires every timer and delayed call of the current mode that is due at or before `until`, in time order.
bool RunLoop::runDue(double until) {
    bool ran = false;
    // Bounded: a callback that schedules new due work at the same instant runs on the next pass.
    std::size_t budget = m_timers.size() + m_delayed.size();
    while (budget-- > 0) {
        // Mode and candidates are looked up afresh for each firing, as the callback before may
        // have changed the mode, added timers or cancelled calls.
        RunLoopMode current = mode();
        std::shared_ptr<Timer> timer;
        for (const auto& t : m_timers) {
            if (!t->isValid() || !t->inMode(current) || t->m_fireDate > until) continue;
            if (!timer || t->m_fireDate < timer->m_fireDate) timer = t;
        }
        const Delayed* delayed = nullptr;
        if (current == RunLoopMode::Default) {
            for (const auto& d : m_delayed) {
                if (d.due > until) continue;
                if (!delayed || d.due < delayed->due || (d.due == delayed->due && d.order < delayed->order))
                    delayed = &d;
            }
        }
        if (!timer && !delayed) break;
        ran = true;
        // At equal times the delayed call goes before the timer.
        if (delayed && (!timer || delayed->due <= timer->m_fireDate)) {
            auto order = delayed->order;
            auto it = std::find_if(m_delayed.begin(), m_delayed.end(),
                                   [&](const Delayed& d) { return d.order == order; });
            // The call is moved out and erased before it runs: it may add or cancel delayed calls,
            // which would invalidate the iterator, and a nested pass must not find it again.
            auto fn = std::move(it->fn);
            m_delayed.erase(it);
            if (fn) fn();
            continue;
        }
        double current_now = now();
        if (timer->m_repeats) {
            double next = timer->m_fireDate + timer->m_interval;
            if (next <= current_now) {
                // Missed ticks are dropped: the next fire keeps the phase but lies in the future.
                double missed = std::floor((current_now - timer->m_fireDate) / timer->m_interval);
                // With a fire date of 10, an interval of 1 and a clock at 12.5, missed is 2 and
                // the next date is 13.
                next = timer->m_fireDate + (missed + 1) * timer->m_interval;
            }
            // Set before firing, so that a callback that runs the loop itself does not find this
            // tick still due.
            timer->m_fireDate = next;
        }
        timer->fire();
    }
    std::erase_if(m_timers, [](const std::shared_ptr<Timer>& t) { return !t->isValid(); });
    return ran;
}

bool RunLoop::runSources() {
    std::vector<RunLoopSource*> sources;
    {
        std::lock_guard lock(m_postMutex);
        // A copy, so that perform can add or remove sources, and post, without the lock being held
        // or the iteration disturbed.
        sources = m_sources;
    }
    bool ran = false;
    for (auto* source : sources)
        ran = source->perform() || ran;
    return ran;
}

bool RunLoop::runOnce() {
    m_loopThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    // Sources go first, so what they post runs in the same pass. Each call stands left of the ||,
    // as it would be skipped after an earlier success otherwise.
    bool ran = runSources();
    ran = runPosted() || ran;
    ran = runDue(now()) || ran;
    return ran;
}

bool RunLoop::hasReadyWork() const {
    {
        std::lock_guard lock(m_postMutex);
        if (!m_posted.empty()) return true;
    }
    return nextDueTime() <= now();
}

double RunLoop::nextDelayedCallTime() const {
    double next = Timer::kDistantFuture;
    if (mode() == RunLoopMode::Default)
        for (const auto& d : m_delayed)
            next = std::min(next, d.due);
    return next;
}

double RunLoop::nextDueTime() const {
    double next = Timer::kDistantFuture;
    RunLoopMode current = mode();
    for (const auto& t : m_timers)
        if (t->isValid() && t->inMode(current)) next = std::min(next, t->m_fireDate);
    return std::min(next, nextDelayedCallTime());
}

// Sleeps at most the given seconds, in the first busy source if there is one, else on the
// condition. Returns at once when functions are already posted or the loop is stopped.
void RunLoop::waitForPost(double seconds) {
    if (seconds <= 0) return;
    RunLoopSource* waiter = nullptr;
    int busy = 0;
    {
        std::unique_lock lock(m_postMutex);
        if (!m_posted.empty() || m_stopped) return;
        for (auto* source : m_sources) {
            if (!source->isBusy()) continue;
            if (!waiter) waiter = source;
            ++busy;
        }
        if (!waiter) {
            const auto wakes = m_wakes;
            m_postCondition.wait_for(lock, std::chrono::duration<double>(seconds),
                                     [&] { return !m_posted.empty() || m_stopped || m_wakes != wakes; });
            return;
        }
    }
    // Only one source can hold the wait; with several busy at once the others are looked at every
    // millisecond.
    if (busy > 1) seconds = std::min(seconds, 0.001);
    // The lock is released by now, so that another thread can post and wake the source out of this
    // wait.
    waiter->wait(seconds);
}

// Without a predicate this runs until the timeout or an interruption and answers false. At the
// deadline the predicate is asked once more, so a result that came with the last pass still
// counts.
bool RunLoop::runUntil(const std::function<bool()>& predicate, double wallTimeout) {
    double deadline = wallSeconds() + wallTimeout;
    while (!(predicate && predicate())) {
        if (wallSeconds() >= deadline || interrupted()) return predicate && predicate();
        if (runOnce()) continue;
        double wait = std::min(0.01, deadline - wallSeconds());
        // A manual clock does not advance while the thread sleeps, so its due times say nothing
        // about how long to wait.
        if (!m_clock->isManual()) wait = std::min(wait, std::max(0.0, nextDueTime() - now()));
        waitForPost(wait);
    }
    return true;
}

// True once a pass finds nothing to run, no activity is awaited and nothing is due now; timers due
// later do not hold it up.
bool RunLoop::settle(double wallTimeout) {
    double deadline = wallSeconds() + wallTimeout;
    for (;;) {
        if (interrupted()) return false;
        if (runOnce()) continue;
        if (!awaitsActivity() && !hasReadyWork()) return true;
        if (wallSeconds() >= deadline) return false;
        waitForPost(0.005);
    }
}

// A manual clock stops at each due time on the way, so callbacks see the time they were set for.
// From 100, advancing by 5 with timers at 102 and 104 visits 102, 104 and then 105, settling after
// each.
void RunLoop::advance(double seconds, double settleBound) {
    if (!m_clock->isManual()) {
        double end = now() + seconds;
        runUntil([&] { return now() >= end; }, seconds + 1);
        return;
    }
    auto* manual = static_cast<ManualClock*>(m_clock.get());
    double target = manual->now() + std::max(0.0, seconds);
    settle(settleBound);
    for (;;) {
        if (interrupted()) return;
        double next = nextDueTime();
        if (next > target) break;
        // Work already overdue runs at the present time; the clock is not set back to its due
        // date.
        if (next > manual->now()) moveManualClock(*manual, next);
        runDue(manual->now());
        settle(settleBound);
    }
    moveManualClock(*manual, target);
    settle(settleBound);
}

// While transfers run, the clock keeps pace with wall time; once none is left, it jumps to the
// end. Going from 100 to 130 with a transfer that takes 2 seconds, it creeps to about 102 and then
// jumps to 130. An interruption leaves it where it is.
void RunLoop::moveManualClock(ManualClock& clock, double until) {
    const double wallStart = wallSeconds();
    const double start = clock.now();
    while (m_transfers.load() > 0 && clock.now() < until && !interrupted()) {
        if (!runOnce()) waitForPost(std::min(0.01, until - clock.now()));
        clock.set(std::min(until, start + (wallSeconds() - wallStart)));
    }
    if (clock.now() < until && !interrupted()) clock.set(until);
}

void RunLoop::run() {
    m_stopped = false;
    while (!m_stopped) {
        if (runOnce()) continue;
        double wait = 0.05;
        if (!m_clock->isManual()) wait = std::min(wait, std::max(0.0, nextDueTime() - now()));
        waitForPost(wait);
    }
}

void RunLoop::reset() {
    // Others may still hold these timers; once invalidated, they are refused by addTimer. Sources
    // and the clock stay as they are.
    for (auto& t : m_timers)
        t->invalidate();
    m_timers.clear();
    m_delayed.clear();
    m_trackingDepth = 0;
    m_stopped = false;
    std::lock_guard lock(m_postMutex);
    m_posted.clear();
}

} // namespace core
