#pragma once

#include <atomic>
#include <memory>

namespace core {

// Where the application reads "now". Nothing reads the system clock directly: the shell uses the real
// clock, tests a manual one that only moves when told to.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 UTC.
    virtual double now() const = 0;
    // True when time only moves through RunLoop::advance.
    virtual bool isManual() const { return false; }
};

class RealClock : public Clock {
public:
    double now() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 1767225600.0 /* 2026-01-01 00:00:00 UTC */) : m_now(start) {}
    double now() const override { return m_now; }
    bool isManual() const override { return true; }
    void set(double now) { m_now = now; }

private:
    // Read from other threads too (a server in the same process keeps the script's time).
    std::atomic<double> m_now;
};

// The time zone used to show dates, as an offset from UTC in seconds (China by default).
int timeZoneOffset();
void setTimeZoneOffset(int seconds);

} // namespace core
