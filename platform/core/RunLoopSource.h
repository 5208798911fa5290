#pragma once

namespace core {

// Work the run loop drives on its own thread, such as network transfers. Each pass of the loop calls
// perform(); when the loop has nothing to do and a source is busy, it waits in that source's wait()
// instead of its own condition, so both the source's events and work posted to the loop end the wait.
// Sources are added and removed on the loop's thread.
class RunLoopSource {
public:
    virtual ~RunLoopSource() = default;

    // Runs whatever is ready, on the loop's thread. Returns whether anything ran.
    virtual bool perform() = 0;
    // Whether work is in flight that the loop should wait for in wait(). Safe from any thread.
    virtual bool isBusy() const = 0;
    // Blocks for at most seconds, until the source has something to perform or wake() is called.
    virtual void wait(double seconds) = 0;
    // Ends a wait() in progress, or the next one if none is. Safe from any thread.
    virtual void wake() = 0;
};

} // namespace core
