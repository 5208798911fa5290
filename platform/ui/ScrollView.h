#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <vector>

namespace ui {

class ScrollView;

// What a scroll view tells its delegate. didScroll comes with every change of the offset, in code
// or by a finger; the dragging and decelerating calls come only from a drag.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // velocity in points per millisecond, positive when the offset grows; the delegate may move the
    // target offset.
    virtual void scrollViewWillEndDragging(ScrollView&, Point velocity, Point& targetContentOffset) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

// A listener beside the delegate, for views that watch the scroll view they sit in (pull-to-refresh
// controls): told of every offset change and of the release of a drag, before the release moves the
// content anywhere.
class ScrollViewObserver {
public:
    virtual ~ScrollViewObserver() = default;
    virtual void observedScrollViewDidScroll(ScrollView&) {}
    virtual void observedScrollViewWillEndDragging(ScrollView&) {}
};

// A view whose content is larger than itself; the bounds' origin is the content offset.
// - Offsets set in code are not clamped. A change without animation lands at once; an animated one
//   lands on later loop passes (one half-way step, then the target), after the caller has returned,
//   with didScroll at each step and didEndScrollingAnimation at the end.
// - A drag (beginDrag, dragTo, endDrag, or drag for all three) puts the run loop in tracking mode
//   until the drag and its deceleration end; the content follows the finger on the axes that can
//   scroll (and stays within the edges when bouncing is off). On release, a paging view heads for the
//   next page in the direction of the finger's motion (the nearest page when the finger rested), at
//   most one page from where the drag began; any view comes back within its edges. Momentum beyond
//   that is not modelled. When the content still has to move, it decelerates on later loop passes
//   and didEndDecelerating follows.
class ScrollView : public View {
public:
    ScrollView() = default;
    explicit ScrollView(Rect frame) : View(frame) {}
    ~ScrollView() override;
    std::string className() const override { return "ScrollView"; }

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(EdgeInsets insets) { m_contentInset = insets; }

    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool paging) { m_pagingEnabled = paging; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool b) { m_alwaysBounceVertical = b; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool b) { m_alwaysBounceHorizontal = b; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontal = shows; }
    bool showsVerticalScrollIndicator() const { return m_showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVertical = shows; }
    bool scrollsToTop() const { return m_scrollsToTop; }
    void setScrollsToTop(bool b) { m_scrollsToTop = b; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<ScrollViewDelegate>& delegate) { m_delegate = delegate; }
    // Observers are held weakly, told after the delegate, in the order they were added.
    void addObserver(const std::shared_ptr<ScrollViewObserver>& observer) { m_observers.push_back(observer); }

    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }
    // The smallest and largest offsets within the edges (insets included).
    Point minimumOffset() const;
    Point maximumOffset() const;
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;

    // The drag helper; points are in any one coordinate space (only their differences count).
    // beginDrag refuses when scrolling is off.
    bool beginDrag(Point point);
    void dragTo(Point point);
    // releaseWhileMoving: the finger lifts while still moving (a swipe) rather than after resting.
    void endDrag(bool releaseWhileMoving = true);
    // Begin, moves in steps, release.
    bool drag(Point from, Point to, bool releaseWhileMoving = true, int steps = 4);

    // Scrolls the least needed to show the rectangle (content coordinates).
    void scrollRectToVisible(Rect rect, bool animated);

protected:
    void boundsOriginDidChange() override;

private:
    void holdTracking();
    void releaseTracking();
    Point targetAfterRelease(Point velocity) const;
    void runAnimation(Point target, bool deceleration);

    Size m_contentSize;
    EdgeInsets m_contentInset;
    bool m_pagingEnabled = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_scrollEnabled = true;
    bool m_showsHorizontal = true;
    bool m_showsVertical = true;
    bool m_scrollsToTop = true;
    std::weak_ptr<ScrollViewDelegate> m_delegate;
    std::vector<std::weak_ptr<ScrollViewObserver>> m_observers;

    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_holdsTracking = false;
    unsigned m_animation = 0;
    Point m_dragStartPoint;
    Point m_dragStartOffset;
    Point m_lastPoint;
    Point m_lastStep;
};

} // namespace ui
