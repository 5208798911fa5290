/*
 * Drives the main run loop by a hand-moved clock, so timers and delayed calls can be checked to
 * the exact second without waiting for them. A test schedules work, moves time with advance or
 * sets the clock and calls runOnce, then looks at what ran. The loop is shared by the whole
 * process, so the fixture resets it and swaps its clock around each test. Two tests bring in real
 * time: one posts from a second thread, the other runs a transfer.
 */
#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using core::RunLoop;
using core::Timer;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop().reset();
        clock = std::make_shared<core::ManualClock>(1000.0);
        loop().setClock(clock);
    }
    // The reset drops what a test left scheduled, whose lambdas refer to locals that are gone by
    // now; the real clock goes back for whatever uses the loop next.
    void TearDown() override {
        loop().reset();
        loop().setClock(std::make_shared<core::RealClock>());
    }
    static RunLoop& loop() { return RunLoop::main(); }
    std::shared_ptr<core::ManualClock> clock;
};

} // namespace

TEST_F(RunLoopTest, RepeatingTimerFiresOnEachIntervalAndDropsMissedTicks) {
    std::vector<double> fired;
    auto timer = Timer::scheduled(1.0, true, [&](Timer&) { fired.push_back(loop().now()); });
    // From 1000 the clock reaches 1003.5, so the tick due at 1004 stays out.
    loop().advance(3.5);
    EXPECT_EQ(fired, (std::vector<double>{1001, 1002, 1003}));

    // Jumping the clock without the loop running: one fire, then the schedule goes on.
    fired.clear();
    // The ticks due at 1004 to 1010 have all passed by 1010.2. They give one fire, and the next
    // date keeps to the whole seconds of the first schedule: 1011, not 1011.2.
    clock->set(1010.2);
    loop().runOnce();
    EXPECT_EQ(fired.size(), 1u);
    EXPECT_DOUBLE_EQ(timer->fireDate(), 1011.0);
    timer->invalidate();
    loop().advance(5);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(RunLoopTest, PausingMovesTheFireDateAndAPastDateFiresOnTheNextPass) {
    int ticks = 0;
    auto timer = Timer::scheduled(1.0, true, [&](Timer&) { ++ticks; });
    timer->setFireDate(Timer::kDistantFuture);
    loop().advance(10);
    EXPECT_EQ(ticks, 0);
    // The clock stands at 1010, so the timer is due since 1009.5; one more tick falls in the
    // second after that.
    timer->setFireDate(loop().now() - 0.5);
    loop().runOnce();
    EXPECT_EQ(ticks, 1);
    loop().advance(1.0);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RunLoopTest, DefaultModeWorkWaitsWhileTracking) {
    int defaultTicks = 0, commonTicks = 0, delayed = 0;
    Timer::scheduled(1.0, true, [&](Timer&) { ++defaultTicks; });
    auto common = Timer::make(1.0, true, [&](Timer&) { ++commonTicks; });
    // One timer in both modes is what keeps it ticking at 1001 and 1002 while tracking.
    loop().addTimer(common, core::RunLoopMode::Default);
    loop().addTimer(common, core::RunLoopMode::Tracking);
    loop().performAfter(0.5, this, "later", {}, [&] { ++delayed; });

    loop().beginTracking();
    loop().advance(2.2);
    EXPECT_EQ(defaultTicks, 0);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(commonTicks, 2);
    loop().endTracking();
    loop().runOnce();
    EXPECT_EQ(defaultTicks, 1); // missed ticks are not replayed
    EXPECT_EQ(delayed, 1);
}

TEST_F(RunLoopTest, DelayedCallsCancelOnTargetSelectorAndArgument) {
    std::vector<std::string> calls;
    int a = 0, b = 0;
    loop().performAfter(0.2, &a, "tap", core::Value("x"), [&] { calls.push_back("a-x"); });
    loop().performAfter(0.2, &a, "tap", core::Value("y"), [&] { calls.push_back("a-y"); });
    loop().performAfter(0.2, &b, "tap", core::Value("x"), [&] { calls.push_back("b-x"); });
    loop().performAfter(0.1, &a, "other", core::Value("x"), [&] { calls.push_back("a-other"); });
    // Target, selector and argument must all match: a-y differs in the argument, b-x in the
    // target, a-other in the selector. The two left at 0.2 run in the order they were asked for.
    loop().cancelPerforms(&a, "tap", core::Value("x"));
    loop().advance(0.3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a-other", "a-y", "b-x"}));
}

TEST_F(RunLoopTest, PostFromAnotherThreadRunsOnTheLoopAndSettleWaitsForActivity) {
    bool done = false;
    // Begun before the thread starts, so settle has something to wait for even if the thread has
    // not posted yet. The posted block runs on this thread, so done needs no lock.
    loop().beginActivity();
    std::thread worker([&] {
        loop().post([&] {
            done = true;
            loop().endActivity();
        });
    });
    EXPECT_FALSE(done); // never inside the call that started it
    EXPECT_TRUE(loop().settle(5));
    worker.join();
    EXPECT_TRUE(done);
}

// A download is no work to settle for, but while one runs the script's time keeps to real time: its
// timers fire in order as the bytes would have let them, and time jumps again once it has ended.
TEST_F(RunLoopTest, SettleLeavesATransferAndTheManualClockKeepsToRealTimeWhileItRuns) {
    const auto wall = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    std::vector<double> fired;
    auto timer = Timer::scheduled(0.1, true, [&](Timer&) { fired.push_back(loop().now()); });
    loop().beginTransfer();
    double start = wall();
    EXPECT_TRUE(loop().settle(5));
    EXPECT_LT(wall() - start, 1.0);
    start = wall();
    loop().advance(0.35);
    EXPECT_GE(wall() - start, 0.35);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_DOUBLE_EQ(loop().now(), 1000.35);
    // Ended early in a long advance, the rest of it is not waited for.
    int token = 0;
    // The transfer ends 0.2 seconds into the 600; from there the clock jumps to 1000.35 + 600
    // without real waiting.
    loop().performAfter(0.2, &token, "end", core::Value(), [] { loop().endTransfer(); });
    start = wall();
    loop().advance(600);
    EXPECT_LT(wall() - start, 10.0);
    EXPECT_EQ(loop().transferCount(), 0);
    EXPECT_DOUBLE_EQ(loop().now(), 1600.35);
    timer->invalidate();
}

TEST_F(RunLoopTest, TimerCallbackIsReleasedOnInvalidate) {
    auto owner = std::make_shared<int>(7);
    std::weak_ptr<int> weak = owner;
    auto timer = Timer::scheduled(1.0, true, [owner](Timer&) {});
    // The callback now holds the last strong reference, so weak shows when the callback itself is
    // let go, though timer is still held.
    owner.reset();
    EXPECT_FALSE(weak.expired());
    timer->invalidate();
    EXPECT_TRUE(weak.expired());
}
