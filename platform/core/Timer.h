#pragma once

#include <functional>
#include <limits>
#include <memory>

namespace core {

enum class RunLoopMode { Default, Tracking };

// A timer of the main run loop. Pausing moves the fire date to the distant future; a fire date in the
// past fires on the next loop pass and then keeps its interval; missed ticks are dropped, not replayed.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    static constexpr double kDistantFuture = std::numeric_limits<double>::infinity();

    using Callback = std::function<void(Timer&)>;

    // Creates a timer and adds it to the main run loop in the default mode.
    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Callback callback);
    // Creates a timer that is not yet in any loop; add it with RunLoop::addTimer.
    static std::shared_ptr<Timer> make(double interval, bool repeats, Callback callback);

    Timer(double interval, bool repeats, Callback callback);

    double interval() const { return m_interval; }
    bool repeats() const { return m_repeats; }
    double fireDate() const { return m_fireDate; }
    void setFireDate(double date) {
        m_fireDate = date;
        m_fireDateSet = true;
    }
    bool isValid() const { return m_valid; }
    void invalidate();
    // Fires now, outside the schedule (a one-shot timer is invalidated afterwards).
    void fire();

    bool inMode(RunLoopMode mode) const { return mode == RunLoopMode::Default ? m_inDefault : m_inTracking; }

private:
    friend class RunLoop;
    double m_interval;
    bool m_repeats;
    Callback m_callback;
    double m_fireDate = kDistantFuture;
    bool m_fireDateSet = false;
    bool m_valid = true;
    bool m_inDefault = false;
    bool m_inTracking = false;
};

} // namespace core
