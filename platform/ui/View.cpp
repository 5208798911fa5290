/*
 * Keeps the view tree, its geometry and its layout marks. Adding, inserting and reordering go
 * through attach(), which takes the view out of its old place, inserts it, marks it for layout and
 * tells its whole subtree of the move. Points pass between a view and its superview by
 * fromSuperview() and toSuperview(), on which hit testing and the conversions are built. A view
 * must be owned by a shared_ptr before it gets subviews, since they find it through
 * weak_from_this().
 */
#include "platform/ui/View.h"

#include "platform/core/Log.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

void View::setFrame(Rect frame) {
    bool sizeChanged = frame.size != m_frame.size;
    m_frame = frame;
    // A mere move leaves the bounds alone, and a resize changes only their size, so a content
    // offset survives both.
    if (sizeChanged) {
        m_bounds.size = frame.size;
        boundsSizeDidChange();
    }
}

void View::setBounds(Rect bounds) {
    bool sizeChanged = bounds.size != m_bounds.size;
    bool originChanged = bounds.origin != m_bounds.origin;
    if (sizeChanged) {
        // The frame keeps its centre, as the platform's.
        Point c = m_frame.center();
        // A frame at (10, 10) of 100 x 50 has its centre at (60, 35); bounds of 60 x 30 move its
        // origin to (30, 20).
        m_frame = Rect(c.x - bounds.size.width / 2, c.y - bounds.size.height / 2, bounds.size.width,
                       bounds.size.height);
    }
    m_bounds = bounds;
    // The hooks run after frame and bounds are both stored, so an override reads the new geometry.
    if (sizeChanged) boundsSizeDidChange();
    if (originChanged) boundsOriginDidChange();
}

void View::setCenter(Point center) {
    m_frame.origin = {center.x - m_frame.size.width / 2, center.y - m_frame.size.height / 2};
}

void View::addSubview(const std::shared_ptr<View>& view) {
    attach(view, m_subviews.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    attach(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    // When the sibling is not a subview here, the view goes on top.
    attach(view,
           it == m_subviews.end() ? m_subviews.size() : static_cast<std::size_t>(it - m_subviews.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto it = std::find(m_subviews.begin(), m_subviews.end(), sibling);
    attach(view, it == m_subviews.end() ? m_subviews.size()
                                        : static_cast<std::size_t>(it - m_subviews.begin()) + 1);
}

void View::attach(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view) return;
    // A loop in the tree would make the walks up through superview() endless.
    if (view.get() == this || isDescendantOf(*view)) {
        core::log("View: refused to add a view inside itself");
        return;
    }
    auto keep = view; // the view may be held only by its old superview
    if (view->superview().get() == this) {
        auto it = std::find(m_subviews.begin(), m_subviews.end(), view);
        auto pos = static_cast<std::size_t>(it - m_subviews.begin());
        m_subviews.erase(it);
        // Taking the view out moves the later ones down by one. Moving A below C in A, B, C asks
        // for index 2; with A gone that is 1, which gives B, A, C.
        if (index > pos) --index;
    } else {
        view->detachFromParent();
    }
    index = std::min(index, m_subviews.size());
    m_subviews.insert(m_subviews.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->m_superview = weak_from_this();
    view->m_needsLayout = true;
    // A view that comes from another superview is told twice: by detachFromParent() when it
    // leaves, and here.
    view->notifyMovedToWindow();
    scheduleLayoutPass();
}

void View::detachFromParent() {
    auto parent = m_superview.lock();
    if (!parent) return;
    auto it = std::find_if(parent->m_subviews.begin(), parent->m_subviews.end(),
                           [this](const std::shared_ptr<View>& v) { return v.get() == this; });
    // The link is cut before the hooks run, so window() no longer finds the old window from inside
    // them.
    m_superview.reset();
    if (it != parent->m_subviews.end()) {
        auto keep = *it; // stays alive until this call returns
        parent->m_subviews.erase(it);
        notifyMovedToWindow();
    }
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    if (view && view->superview().get() == this) attach(view, m_subviews.size());
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    if (view && view->superview().get() == this) attach(view, 0);
}

void View::removeFromSuperview() {
    detachFromParent();
}

void View::removeAllSubviews() {
    // Each removal edits m_subviews, so the loop runs over a copy.
    auto copy = m_subviews;
    for (auto& v : copy)
        v->removeFromSuperview();
}

std::shared_ptr<View> View::viewWithTag(int tag) {
    // Tags start at 0, so a search for 0 returns this view itself unless its tag was set.
    if (m_tag == tag) return shared_from_this();
    for (auto& v : m_subviews)
        if (auto found = v->viewWithTag(tag)) return found;
    return nullptr;
}

bool View::isDescendantOf(const View& other) const {
    // The walk starts at the superview: a view is not its own descendant.
    for (auto v = superview(); v; v = v->superview())
        if (v.get() == &other) return true;
    return false;
}

std::shared_ptr<Window> View::window() const {
    const View* v = this;
    // Owns the ancestor that v points to while the walk climbs.
    std::shared_ptr<View> holder;
    while (auto parent = v->superview()) {
        holder = parent;
        v = holder.get();
    }
    auto* w = dynamic_cast<const Window*>(v);
    if (!w) return nullptr;
    return std::static_pointer_cast<Window>(std::const_pointer_cast<View>(w->shared_from_this()));
}

void View::addGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer) {
    if (!recognizer) return;
    recognizer->m_view = shared_from_this();
    m_recognizers.push_back(recognizer);
}

void View::removeGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer) {
    std::erase(m_recognizers, recognizer);
}

std::shared_ptr<ViewController> View::owningViewController() const {
    if (auto c = viewController()) return c;
    for (auto v = superview(); v; v = v->superview())
        if (auto c = v->viewController()) return c;
    return nullptr;
}

bool View::endEditing() {
    auto input = Keyboard::shared().firstResponder();
    // A first responder elsewhere in the tree is left alone and counts as nothing to end.
    if (!input || (input.get() != this && !input->isDescendantOf(*this))) return true;
    return input->resignFirstResponder();
}

void View::setNeedsLayout() {
    m_needsLayout = true;
    scheduleLayoutPass();
}

void View::scheduleLayoutPass() {
    if (auto w = window()) w->requestLayoutPass();
}

void View::layoutIfNeeded() {
    if (m_needsLayout && !m_inLayout) {
        // The mark is cleared before the call, so a setNeedsLayout() made during layoutSubviews()
        // survives for a later pass; m_inLayout stops a nested call from entering layoutSubviews()
        // again.
        m_needsLayout = false;
        m_inLayout = true;
        auto keep = shared_from_this();
        layoutSubviews();
        m_inLayout = false;
    }
    // Subviews are visited even when this view needed no layout, as one of them may be marked. The
    // copy allows layout code to add or remove views.
    auto copy = m_subviews;
    for (auto& v : copy)
        v->layoutIfNeeded();
}

void View::sizeToFit() {
    Size s = sizeThatFits(m_frame.size);
    setFrame({m_frame.origin, s});
}

// A transform turns a view about the centre of its frame.
Point View::fromSuperview(Point p) const {
    const double cx = m_frame.origin.x + m_frame.size.width / 2;
    const double cy = m_frame.origin.y + m_frame.size.height / 2;
    double x = p.x - cx, y = p.y - cy;
    if (!m_transform.isIdentity()) {
        const Transform& t = m_transform;
        // Solves the equations of toSuperview() for the original point. With a = 0, b = 1, c = -1,
        // d = 0 and no shift, the offset (10, 0) from the centre goes up as (0, 10) and comes back
        // here as (10, 0). A determinant of 0 has no inverse, so the transform is then passed
        // over.
        const double det = t.a * t.d - t.b * t.c;
        if (det != 0) {
            const double ux = x - t.tx, uy = y - t.ty;
            x = (t.d * ux - t.c * uy) / det;
            y = (-t.b * ux + t.a * uy) / det;
        }
    }
    return {x + m_frame.size.width / 2 + m_bounds.origin.x, y + m_frame.size.height / 2 + m_bounds.origin.y};
}

Point View::toSuperview(Point p) const {
    // With a frame at y = 20 and a bounds origin of y = 100, content at y = 110 lies at y = 30 in
    // the superview.
    double x = p.x - m_bounds.origin.x - m_frame.size.width / 2;
    double y = p.y - m_bounds.origin.y - m_frame.size.height / 2;
    if (!m_transform.isIdentity()) {
        const Transform& t = m_transform;
        // Held apart because the next line still needs the old x.
        const double tx = t.a * x + t.c * y + t.tx;
        y = t.b * x + t.d * y + t.ty;
        x = tx;
    }
    return {x + m_frame.origin.x + m_frame.size.width / 2, y + m_frame.origin.y + m_frame.size.height / 2};
}

std::shared_ptr<View> View::hitTest(Point point) {
    if (m_hidden || !m_userInteractionEnabled || m_alpha < 0.01) return nullptr;
    if (!pointInside(point)) return nullptr;
    // Later subviews lie on top, so they are asked first.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        const auto& child = *it;
        if (auto hit = child->hitTest(child->fromSuperview(point))) return hit;
    }
    return shared_from_this();
}

Point View::convertPointToView(Point point, const View* view) const {
    // Up to the root in root coordinates, then down into the target.
    Point p = point;
    const View* v = this;
    std::shared_ptr<View> holder;
    while (true) {
        auto parent = v->superview();
        if (!parent) break;
        p = v->toSuperview(p);
        holder = parent;
        v = holder.get();
    }
    // A root's own bounds offset counts too (a window is never scrolled, but a lone scroll view may be).
    p = v->toSuperview(p);
    if (!view) return p;
    // The two halves meet in root coordinates, so the result has meaning only when both views
    // share a root.
    return view->convertPointFromView(p, nullptr);
}

Point View::convertPointFromView(Point point, const View* view) const {
    Point p = view ? view->convertPointToView(point, nullptr) : point;
    // p is in root coordinates; walk from the root down to this view.
    std::vector<const View*> chain;
    std::shared_ptr<View> holder;
    for (const View* v = this; v;) {
        chain.push_back(v);
        holder = v->superview();
        v = holder.get();
    }
    // The walk up collected this view first and the root last; a point must enter the root first,
    // so the chain is replayed backwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        p = (*it)->fromSuperview(p);
    }
    return p;
}

Rect View::convertRectToView(Rect rect, const View* view) const {
    // Through a turned view the rectangle's corners land apart: their bounding box.
    const Point corners[] = {convertPointToView(rect.origin, view),
                             convertPointToView({rect.maxX(), rect.y()}, view),
                             convertPointToView({rect.x(), rect.maxY()}, view),
                             convertPointToView({rect.maxX(), rect.maxY()}, view)};
    // A 100 x 20 rectangle in a view turned by a quarter gives a box of 20 x 100.
    double minX = corners[0].x, minY = corners[0].y, maxX = minX, maxY = minY;
    for (const Point& corner : corners) {
        minX = std::min(minX, corner.x);
        minY = std::min(minY, corner.y);
        maxX = std::max(maxX, corner.x);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void View::notifyMovedToWindow() {
    // The view is told before its subviews, also after a removal, when window() may be null. The
    // subviews are copied after the hook, so those it adds are told too.
    didMoveToWindow();
    auto copy = m_subviews;
    for (auto& v : copy)
        v->notifyMovedToWindow();
}

} // namespace ui
