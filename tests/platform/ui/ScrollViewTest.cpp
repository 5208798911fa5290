/*
 * Drags, snaps and animates a scroll view of five pages and compares the exact order of its
 * delegate callbacks. The recorder writes each callback down with the offset at that moment, and
 * can move the target a release is heading for. A drag runs inside the call, while the snap and
 * animated offsets come on later passes of the main loop, so tests settle before they read a final
 * position. From the start of a drag to the end of the snap the loop is in tracking mode, which
 * holds back timers added for the default mode alone.
 */
#include "UiFixture.h"

#include "platform/core/Timer.h"
#include "platform/ui/ScrollView.h"

#include <sstream>

using namespace ui;

namespace {

// Records every callback with the offset it saw.
class Recorder : public ScrollViewDelegate {
public:
    CallLog calls;
    // A negative x means the target is left alone; any other value replaces it at release.
    Point targetOverride{-1, -1};

    // The stream prints whole numbers without trailing zeros, so the expected lines can say
    // "50,0".
    static std::string at(ScrollView& s) {
        std::ostringstream out;
        out << s.contentOffset().x << "," << s.contentOffset().y;
        return out.str();
    }
    void scrollViewDidScroll(ScrollView& s) override { calls.push_back("didScroll " + at(s)); }
    void scrollViewWillBeginDragging(ScrollView& s) override {
        calls.push_back("willBeginDragging " + at(s));
    }
    // The target comes by reference and may be changed. It is written down first, so the log shows
    // the scroll view's own choice even when an override follows.
    void scrollViewWillEndDragging(ScrollView& s, Point velocity, Point& target) override {
        std::ostringstream out;
        out << "willEndDragging " << at(s) << " target " << target.x << "," << target.y
            << (velocity.x > 0   ? " forward"
                : velocity.x < 0 ? " back"
                                 : " resting");
        calls.push_back(out.str());
        if (targetOverride.x >= 0) target = targetOverride;
    }
    void scrollViewDidEndDragging(ScrollView& s, bool decelerate) override {
        calls.push_back(std::string("didEndDragging ") + (decelerate ? "decelerate" : "still"));
    }
    void scrollViewDidEndDecelerating(ScrollView& s) override {
        calls.push_back("didEndDecelerating " + at(s));
    }
    void scrollViewDidEndScrollingAnimation(ScrollView& s) override {
        calls.push_back("didEndScrollingAnimation " + at(s));
    }
};

// Five pages of 320 put the resting offsets at 0 to 1280. The content is as high as the frame, so
// there is nothing to scroll vertically.
class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        pager = std::make_shared<ScrollView>(Rect(0, 0, 320, 400));
        pager->setContentSize({320 * 5, 400});
        pager->setPagingEnabled(true);
        recorder = std::make_shared<Recorder>();
        // The delegate is set last, so nothing done while setting up can reach the log.
        pager->setDelegate(recorder);
    }
    std::shared_ptr<ScrollView> pager;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(ScrollViewTest, ASwipeOnAPagerSendsTheDragCallbacksAndSnapsToTheNextPage) {
    ASSERT_TRUE(pager->drag({300, 100}, {100, 100}));
    // The drag itself: begin, four moves, release; the snap comes on later passes.
    EXPECT_EQ(recorder->calls,
              (CallLog{"willBeginDragging 0,0", "didScroll 50,0", "didScroll 100,0", "didScroll 150,0",
                       "didScroll 200,0", "willEndDragging 200,0 target 320,0 forward",
                       "didEndDragging decelerate"}));
    EXPECT_TRUE(pager->isDecelerating());
    recorder->calls.clear();
    settle();
    // The remaining 120 points are covered in two steps of 60, and the end is reported once, after
    // the last step.
    EXPECT_EQ(recorder->calls, (CallLog{"didScroll 260,0", "didScroll 320,0", "didEndDecelerating 320,0"}));
    EXPECT_FALSE(pager->isDecelerating());
    EXPECT_EQ(core::RunLoop::main().mode(), core::RunLoopMode::Default);
}

TEST_F(ScrollViewTest, ReleaseTargetsFollowTheFingerAndTheEdges) {
    struct Case {
        const char* name;
        double startPage;
        double fingerMove; // positive moves the content forward
        bool moving;
        double expectedTarget;
    };
    // Page 1 starts at 320. Resting at 420 is short of the half-way mark at 480 and falls back to
    // 320, while resting at 520 goes on to 640. A swipe needs no half way: 40 points are enough,
    // and 700 points still move one page only. Beyond either end the target is the nearest edge, 0
    // or 1280.
    const Case cases[] = {
        {"short forward swipe goes on", 1, 40, true, 640},
        {"short backward swipe goes back", 1, -40, true, 0},
        {"resting short of half way stays", 1, 100, false, 320},
        {"resting beyond half way moves on", 1, 200, false, 640},
        {"a long swipe moves one page only", 1, 700, true, 640},
        {"beyond the last page comes back", 4, 200, true, 1280},
        {"before the first page comes back", 0, -100, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pager->setContentOffset({c.startPage * 320, 0});
        settle();
        // Clearing after the jump has settled leaves only the callbacks of the drag that follows.
        recorder->calls.clear();
        pager->drag({200, 50}, {200 - c.fingerMove, 50}, c.moving);
        settle();
        EXPECT_EQ(pager->contentOffset().x, c.expectedTarget);
        // Several cases end on the page they began on, so the offset alone would not show that the
        // drag took place.
        ASSERT_FALSE(recorder->calls.empty());
    }
}

TEST_F(ScrollViewTest, TheDelegateMayMoveTheTargetOffset) {
    // Left to itself, a swipe of 50 points from the first page would stop at 320.
    recorder->targetOverride = {960, 0};
    pager->drag({300, 100}, {250, 100});
    settle();
    EXPECT_EQ(pager->contentOffset(), (Point{960, 0}));
}

TEST_F(ScrollViewTest, ProgrammaticOffsetsAreNotClampedAndAnimatedOnesLandLater) {
    // 1600 is one page past the last resting offset, 1280, and is kept as given.
    pager->setContentOffset({320 * 5, 0});
    EXPECT_EQ(recorder->calls, (CallLog{"didScroll 1600,0"}));
    recorder->calls.clear();

    pager->setContentOffset({640, 0}, true);
    EXPECT_TRUE(recorder->calls.empty()) << "an animated offset lands after the caller returned";
    EXPECT_EQ(pager->contentOffset().x, 1600);
    settle();
    // The animation takes two steps, and the first lands half way: (1600 + 640) / 2 = 1120.
    EXPECT_EQ(recorder->calls,
              (CallLog{"didScroll 1120,0", "didScroll 640,0", "didEndScrollingAnimation 640,0"}));

    // Setting the same offset again changes nothing and says nothing.
    recorder->calls.clear();
    pager->setContentOffset({640, 0});
    pager->setContentOffset({640, 0}, true);
    settle();
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ScrollViewTest, ANewOffsetCancelsARunningAnimation) {
    pager->setContentOffset({640, 0}, true);
    pager->setContentOffset({320, 0});
    settle();
    EXPECT_EQ(pager->contentOffset().x, 320);
    // The cancelled animation leaves no trace: no step towards 640 and no report that it ended.
    EXPECT_EQ(recorder->calls, (CallLog{"didScroll 320,0"}));
}

TEST_F(ScrollViewTest, DefaultModeTimersWaitWhileDraggingAndDecelerating) {
    int defaultTicks = 0;
    int trackingTicks = 0;
    auto clock = core::Timer::scheduled(1.0, true, [&](core::Timer&) { ++defaultTicks; });
    // One timer added for both modes is still one timer, so it should tick once a second and not
    // twice.
    auto both = core::Timer::make(1.0, true, [&](core::Timer&) { ++trackingTicks; });
    core::RunLoop::main().addTimer(both, core::RunLoopMode::Default);
    core::RunLoop::main().addTimer(both, core::RunLoopMode::Tracking);
    int delayedCalls = 0;
    core::RunLoop::main().performAfter(0.5, this, "step", core::Value(), [&] { ++delayedCalls; });

    // The drag is made by hand, step by step, so that the finger can stay down while the clock
    // moves on.
    ASSERT_TRUE(pager->beginDrag({300, 100}));
    pager->dragTo({200, 100});
    EXPECT_EQ(core::RunLoop::main().mode(), core::RunLoopMode::Tracking);
    advance(3);
    EXPECT_EQ(defaultTicks, 0);
    EXPECT_EQ(delayedCalls, 0);
    EXPECT_EQ(trackingTicks, 3);

    pager->endDrag();
    EXPECT_EQ(core::RunLoop::main().mode(), core::RunLoopMode::Tracking) << "still decelerating";
    settle();
    EXPECT_EQ(core::RunLoop::main().mode(), core::RunLoopMode::Default);
    // The step is far shorter than the period of 1 second, so whatever fires now was already due
    // and had been waiting.
    advance(0.01);
    // Missed ticks are dropped: the clock fires once for the overdue tick, not three times.
    EXPECT_EQ(defaultTicks, 1);
    EXPECT_EQ(delayedCalls, 1);
    // The callbacks hold references to local counters, so the repeating timers must be stopped
    // before the test returns and those counters go.
    clock->invalidate();
    both->invalidate();
}

TEST_F(ScrollViewTest, DraggingFollowsOnlyTheAxesThatScrollAndRespectsBounces) {
    auto list = std::make_shared<ScrollView>(Rect(0, 0, 320, 400));
    list->setContentSize({320, 1000});
    list->setBounces(false);
    // The content is no wider than the frame, so the 50 points sideways are dropped. The finger
    // moves 200 down, which would pull the content above its top, and without bounces the offset
    // stays at 0.
    list->drag({100, 100}, {50, 300}, false);
    EXPECT_EQ(list->contentOffset(), (Point{0, 0})) << "no horizontal scrolling, no bounce above the top";
    list->drag({100, 300}, {100, 100}, false);
    // The drag ends at rest, so no slide follows and the offset is exactly the distance moved,
    // with no need to settle.
    EXPECT_EQ(list->contentOffset(), (Point{0, 200}));
    list->setScrollEnabled(false);
    // A refused drag must not switch the loop to tracking mode either, since no release would
    // follow to switch it back.
    EXPECT_FALSE(list->drag({100, 300}, {100, 100}));
    EXPECT_EQ(core::RunLoop::main().mode(), core::RunLoopMode::Default);
}

TEST_F(ScrollViewTest, AScrollViewReleasedWhileDeceleratingLeavesTrackingMode) {
    pager->drag({300, 100}, {100, 100});
    ASSERT_EQ(core::RunLoop::main().mode(), core::RunLoopMode::Tracking);
    // The view goes in the middle of its snap, before it could report the end. If the loop stayed
    // in tracking mode, default timers would go on waiting with no view left to release them.
    pager.reset();
    settle();
    EXPECT_EQ(core::RunLoop::main().mode(), core::RunLoopMode::Default);
}

} // namespace
