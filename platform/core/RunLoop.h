#pragma once

#include "platform/core/Clock.h"
#include "platform/core/RunLoopSource.h"
#include "platform/core/Timer.h"
#include "platform/core/Value.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace core {

// The main thread's loop. Everything of the application runs here; worker threads of the platform
// layer hand their results over with post(). Time comes from the loop's clock.
class RunLoop {
public:
    static RunLoop& main();

    const Clock& clock() const { return *m_clock; }
    // Replaces the clock (tests install a ManualClock before anything is scheduled).
    void setClock(std::shared_ptr<Clock> clock);
    double now() const { return m_clock->now(); }

    // Runs fn on the loop on a later pass. Safe from any thread.
    void post(std::function<void()> fn);
    // Ends a wait of the loop (new work for a source was handed over from another thread).
    void wake();

    // Sources the loop drives on every pass and waits in (see RunLoopSource); add and remove them
    // on the loop's thread.
    void addSource(RunLoopSource* source);
    void removeSource(RunLoopSource* source);

    // Timers. addTimer schedules the first fire at now + interval unless a fire date was set.
    void addTimer(const std::shared_ptr<Timer>& timer, RunLoopMode mode = RunLoopMode::Default);

    // Delayed calls, matched for cancellation on target, selector and argument together.
    void performAfter(double delay, const void* target, const std::string& selector, const Value& argument,
                      std::function<void()> fn);
    void cancelPerforms(const void* target, const std::string& selector, const Value& argument);
    // Cancels every delayed call of a target (a screen that goes away).
    void cancelPerforms(const void* target);
    // When the delayed call so matched comes due; Timer::kDistantFuture when none is pending.
    double performDueTime(const void* target, const std::string& selector, const Value& argument) const;

    // While a scroll view is dragged or decelerating the loop runs in tracking mode: default-mode
    // timers and delayed calls wait.
    RunLoopMode mode() const { return m_trackingDepth > 0 ? RunLoopMode::Tracking : RunLoopMode::Default; }
    void beginTracking() { ++m_trackingDepth; }
    void endTracking();

    // Work in flight outside the loop that ends soon (an HTTP request): settle waits for it.
    void beginActivity() { ++m_activity; }
    void endActivity() { --m_activity; }
    int activityCount() const { return m_activity.load(); }
    // Of that activity, work nobody waits for long (a picture fetch): settle waits for each piece only
    // until it is the incidental grace old (in real time, from its start), and for none older. The
    // grace is unbounded unless set (the shell sets a second at a terminal, and longer in a script,
    // whose pictures are to be in its shots). On the loop's thread.
    using IncidentalPiece = unsigned long long;
    IncidentalPiece beginIncidentalActivity();
    void endIncidentalActivity(IncidentalPiece piece);
    void setIncidentalGrace(double seconds) { m_incidentalGrace = seconds; }
    double incidentalGrace() const { return m_incidentalGrace; }
    int incidentalCount() const { return static_cast<int>(m_incidental.size()); }
    // A check the loop's waits make on every pass (the shell's Ctrl-C): once it holds, settle,
    // advance and runUntil return without waiting further. None by default.
    void setInterruption(std::function<bool()> interrupted) { m_interrupted = std::move(interrupted); }
    // Work that streams for as long as its bytes take (a file download): settle does not wait for it,
    // but while any runs a manual clock moves no faster than real time, so time told by advance does
    // not run ahead of the bytes.
    void beginTransfer() { ++m_transfers; }
    void endTransfer() { --m_transfers; }
    int transferCount() const { return m_transfers.load(); }

    // One pass: runs posted work, then due timers and delayed calls of the current mode. Returns
    // whether anything ran.
    bool runOnce();
    // Runs passes until predicate holds or wallTimeout real seconds pass; returns the predicate.
    bool runUntil(const std::function<bool()>& predicate, double wallTimeout = 10);
    // Runs until no activity is in flight and nothing is ready to run (bounded in real time; incidental
    // activity only for its grace). Returns false when the bound was hit or the wait was interrupted.
    bool settle(double wallTimeout = 10);
    // Manual clock: moves time forward by seconds, firing due timers and delayed calls in time order
    // and settling between them; while a transfer runs, time moves as fast as real time and no faster.
    // With a real clock it runs the loop for that long. An interruption leaves time where it got to.
    // Each settling is bounded by settleBound real seconds (0: what is ready runs, requests in flight
    // are not waited for).
    void advance(double seconds, double settleBound = 10);
    // Runs until stop() (the shell at a terminal).
    void run();
    void stop() {
        m_stopped = true;
        wake();
    }

    // Time of the next due timer or delayed call of the current mode, infinity when none.
    double nextDueTime() const;
    // Time of the next delayed call of the current mode (performAfter), infinity when none.
    double nextDelayedCallTime() const;
    // Drops every timer, delayed call and posted task (a relaunch, or between tests).
    void reset();

private:
    struct Delayed {
        double due;
        unsigned long long order;
        const void* target;
        std::string selector;
        Value argument;
        std::function<void()> fn;
    };

    bool interrupted() const { return m_interrupted && m_interrupted(); }
    // Whether activity is in flight that settle still waits for.
    bool awaitsActivity() const;
    bool runPosted();
    bool runDue(double until);
    bool hasReadyWork() const;
    bool runSources();
    void wakeLocked();
    void waitForPost(double seconds);
    // Moves the manual clock to until, running the loop in real time while a transfer runs.
    void moveManualClock(ManualClock& clock, double until);

    std::shared_ptr<Clock> m_clock;
    std::vector<std::shared_ptr<Timer>> m_timers;
    std::vector<Delayed> m_delayed;
    unsigned long long m_order = 0;
    int m_trackingDepth = 0;
    std::atomic<int> m_activity{0};
    std::atomic<int> m_transfers{0};
    // The start (in real time) of each piece of incidental activity in flight.
    std::map<IncidentalPiece, double> m_incidental;
    IncidentalPiece m_lastIncidental = 0;
    double m_incidentalGrace = std::numeric_limits<double>::infinity();
    std::function<bool()> m_interrupted;
    bool m_stopped = false;

    mutable std::mutex m_postMutex;
    std::condition_variable m_postCondition;
    std::deque<std::function<void()>> m_posted;
    unsigned long long m_wakes = 0;
    std::vector<RunLoopSource*> m_sources;
    // The thread that last ran a pass: wakes from it are needless, the loop is not waiting.
    std::atomic<std::thread::id> m_loopThread;

    RunLoop();
};

} // namespace core
