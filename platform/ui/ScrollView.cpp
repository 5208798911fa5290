/*
 * Moves content by changing the bounds' origin, which is the offset, whether the move comes from
 * code, a finger or an animation; boundsOriginDidChange then reports it. A drag runs through
 * beginDrag, dragTo and endDrag, which picks a resting offset and hands it to runAnimation when
 * there is still movement to finish. Animation steps are queued on the main run loop and compare
 * their number with m_animation, so raising that counter cancels whatever is pending. The run
 * loop's tracking mode is entered at the start of a drag and must be left once on every path that
 * ends it.
 */
#include "platform/ui/ScrollView.h"

#include "platform/core/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// A finger's move between two frames of the display.
constexpr double kFrameMilliseconds = 1000.0 / 60;
} // namespace

// Queued steps hold the view weakly, so it can die in mid-drag or mid-deceleration with tracking
// still held.
ScrollView::~ScrollView() {
    releaseTracking();
}

void ScrollView::setContentSize(Size size) {
    if (size == m_contentSize) return;
    m_contentSize = size;
    setNeedsLayout();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (m_decelerating) {
        // A new offset in code stops a deceleration in its tracks.
        m_decelerating = false;
        // The cancelled steps return before their own release, so tracking has to be given up
        // here. No didEndDecelerating is sent in this case.
        releaseTracking();
    }
    // Raised for unanimated changes too, or a step still queued from an earlier animation would
    // move the content away from the new offset.
    ++m_animation;
    if (!animated) {
        setBounds({offset, bounds().size});
        return;
    }
    // Nothing is queued when the offset is already reached, so didEndScrollingAnimation does not
    // follow.
    if (offset == contentOffset()) return;
    runAnimation(offset, false);
}

void ScrollView::boundsOriginDidChange() {
    setNeedsLayout();
    // A listener may drop the last outside reference to this view while it is being told.
    auto keep = shared_from_this();
    if (auto d = delegate()) d->scrollViewDidScroll(*this);
    // Iterates over a copy, since an observer may add another one during the call and reallocate
    // the list.
    for (const auto& weak : std::vector(m_observers))
        if (auto observer = weak.lock()) observer->observedScrollViewDidScroll(*this);
}

Point ScrollView::minimumOffset() const {
    return {-m_contentInset.left, -m_contentInset.top};
}

// Content shorter than the view would give a maximum below the minimum: height 300 in a view of
// 568 without insets gives -268, raised to 0. Callers rely on this order when they clamp.
Point ScrollView::maximumOffset() const {
    Point min = minimumOffset();
    double x = m_contentSize.width + m_contentInset.right - bounds().width();
    double y = m_contentSize.height + m_contentInset.bottom - bounds().height();
    return {std::max(min.x, x), std::max(min.y, y)};
}

bool ScrollView::canScrollHorizontally() const {
    return m_alwaysBounceHorizontal ||
           m_contentSize.width + m_contentInset.left + m_contentInset.right > bounds().width() + 1e-9;
}

bool ScrollView::canScrollVertically() const {
    return m_alwaysBounceVertical ||
           m_contentSize.height + m_contentInset.top + m_contentInset.bottom > bounds().height() + 1e-9;
}

void ScrollView::holdTracking() {
    // The flag pairs one beginTracking with one endTracking, even when a new drag catches a
    // deceleration that still holds tracking.
    if (m_holdsTracking) return;
    m_holdsTracking = true;
    core::RunLoop::main().beginTracking();
}

void ScrollView::releaseTracking() {
    if (!m_holdsTracking) return;
    m_holdsTracking = false;
    core::RunLoop::main().endTracking();
}

bool ScrollView::beginDrag(Point point) {
    if (!m_scrollEnabled || !isUserInteractionEnabled() || isHidden()) return false;
    auto keep = shared_from_this();
    ++m_animation; // a finger stops any running animation or deceleration
    m_decelerating = false;
    holdTracking();
    m_dragging = true;
    m_dragStartPoint = point;
    m_lastPoint = point;
    m_lastStep = {};
    m_dragStartOffset = contentOffset();
    if (auto d = delegate()) d->scrollViewWillBeginDragging(*this);
    return true;
}

void ScrollView::dragTo(Point point) {
    if (!m_dragging) return;
    Point offset = contentOffset();
    // Measured from where the drag began, so rounding does not add up over the moves. The content
    // moves against the finger: from offset 100, a finger going from 300 to 260 wants 100 - (260 -
    // 300) = 140.
    Point wanted = m_dragStartOffset - (point - m_dragStartPoint);
    if (canScrollHorizontally()) offset.x = wanted.x;
    if (canScrollVertically()) offset.y = wanted.y;
    if (!m_bounces) {
        Point min = minimumOffset();
        Point max = maximumOffset();
        offset = {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
    }
    m_lastStep = point - m_lastPoint;
    m_lastPoint = point;
    if (offset != contentOffset()) setBounds({offset, bounds().size});
}

Point ScrollView::targetAfterRelease(Point velocity) const {
    Point offset = contentOffset();
    Point min = minimumOffset();
    Point max = maximumOffset();
    if (!m_pagingEnabled) return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
    // With pages of 320, a drag from 0 released at 100 stands at 0.3125: moving forward it rounds
    // up to page 1 (320), at rest to page 0. The 1e-9 keeps an offset that is on a page but for
    // rounding error from skipping to the next.
    auto page = [](double value, double start, double size, double v, double lo, double hi) {
        if (size <= 0) return value;
        double position = value / size;
        double p = v > 0   ? std::ceil(position - 1e-9)
                   : v < 0 ? std::floor(position + 1e-9)
                           : std::round(position);
        // Limits the move to one page from the start: released at 1.4 pages while moving forward,
        // a drag from page 0 would round up to 2 but lands on 1.
        double from = std::round(start / size);
        p = std::clamp(p, from - 1, from + 1);
        return std::clamp(p * size, lo, hi);
    };
    // Pages of a paging view start at multiples of its size; the last page may be shorter.
    double lastX =
        std::max(0.0, std::ceil(m_contentSize.width / std::max(1.0, bounds().width()) - 1e-9) - 1) *
        bounds().width();
    // A content height of 1420 in a view of 568 makes 2.5 pages, so the last starts at 1136,
    // beyond the maximumOffset of 852.
    double lastY =
        std::max(0.0, std::ceil(m_contentSize.height / std::max(1.0, bounds().height()) - 1e-9) - 1) *
        bounds().height();
    Point target = offset;
    if (canScrollHorizontally())
        target.x = page(offset.x, m_dragStartOffset.x, bounds().width(), velocity.x, std::min(0.0, min.x),
                        std::max(lastX, 0.0));
    if (canScrollVertically())
        target.y = page(offset.y, m_dragStartOffset.y, bounds().height(), velocity.y, std::min(0.0, min.y),
                        std::max(lastY, 0.0));
    return target;
}

void ScrollView::endDrag(bool releaseWhileMoving) {
    if (!m_dragging) return;
    auto keep = shared_from_this();
    // Observers come before the target is computed, so an inset they change here already counts in
    // where the content comes to rest.
    for (const auto& weak : std::vector(m_observers))
        if (auto observer = weak.lock()) observer->observedScrollViewWillEndDragging(*this);
    // The last move is taken as one frame long, with the sign turned to follow the offset: a
    // finger step of -50 points gives 50 / 16.67 = 3 points per millisecond.
    Point velocity{};
    if (releaseWhileMoving)
        velocity = {canScrollHorizontally() ? -m_lastStep.x / kFrameMilliseconds : 0,
                    canScrollVertically() ? -m_lastStep.y / kFrameMilliseconds : 0};
    Point target = targetAfterRelease(velocity);
    if (auto d = delegate()) d->scrollViewWillEndDragging(*this, velocity, target);
    m_dragging = false;
    // Computed after the delegate may have changed the target. A release in motion counts even
    // when the target is the current offset, so the decelerating calls still come in full.
    bool decelerate = target != contentOffset() || velocity != Point{};
    if (auto d = delegate()) d->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate) {
        releaseTracking();
        return;
    }
    m_decelerating = true;
    if (auto d = delegate()) d->scrollViewWillBeginDecelerating(*this);
    // The delegate may have set an offset or begun a new drag in the call above, which clears the
    // flag and makes this target obsolete.
    if (m_decelerating) runAnimation(target, true);
}

bool ScrollView::drag(Point from, Point to, bool releaseWhileMoving, int steps) {
    if (!beginDrag(from)) return false;
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        dragTo({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    endDrag(releaseWhileMoving);
    return true;
}

void ScrollView::runAnimation(Point target, bool deceleration) {
    // Taking a new number makes the steps of an earlier animation stale. From 0 to 320, the first
    // pass lands on 160 and the second on 320.
    unsigned generation = ++m_animation;
    std::weak_ptr<View> weak = weak_from_this();
    Point start = contentOffset();
    Point half{start.x + (target.x - start.x) / 2, start.y + (target.y - start.y) / 2};
    auto& loop = core::RunLoop::main();
    loop.post([weak, generation, half, target, deceleration] {
        auto self = std::static_pointer_cast<ScrollView>(weak.lock());
        if (!self || self->m_animation != generation) return;
        if (half != self->contentOffset()) self->setBounds({half, self->bounds().size});
        // setBounds tells listeners, and one of them may have started another move; its number
        // then wins over this one.
        if (self->m_animation != generation) return;
        core::RunLoop::main().post([weak, generation, target, deceleration] {
            auto self = std::static_pointer_cast<ScrollView>(weak.lock());
            if (!self || self->m_animation != generation) return;
            if (target != self->contentOffset()) self->setBounds({target, self->bounds().size});
            if (self->m_animation != generation) return;
            if (deceleration) {
                // Cleared before the delegate is told, so it sees the view at rest, while tracking
                // lasts until its call returns.
                self->m_decelerating = false;
                if (auto d = self->delegate()) d->scrollViewDidEndDecelerating(*self);
                self->releaseTracking();
            } else if (auto d = self->delegate()) {
                d->scrollViewDidEndScrollingAnimation(*self);
            }
        });
    });
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
    Point offset = contentOffset();
    Size size = bounds().size;
    if (rect.maxX() > offset.x + size.width) offset.x = rect.maxX() - size.width;
    // Tested after the far edge, so a rectangle larger than the view ends up showing its left and
    // top edges.
    if (rect.minX() < offset.x) offset.x = rect.minX();
    if (rect.maxY() > offset.y + size.height) offset.y = rect.maxY() - size.height;
    if (rect.minY() < offset.y) offset.y = rect.minY();
    Point min = minimumOffset();
    Point max = maximumOffset();
    offset = {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
    if (offset != contentOffset()) setContentOffset(offset, animated);
}

} // namespace ui
