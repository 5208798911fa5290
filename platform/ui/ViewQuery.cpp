/*
 * Finds what can be seen under a root view and plays taps and drags on it. The searches all go
 * through visibleViews, which lays out the tree, drops what visibleRect finds hidden or clipped
 * away, and sorts the rest into reading order. Touches start from a view or a hit test and climb
 * the superviews until something takes them: recognisers before controls for a tap, and a row
 * swipe, scroll views, sliders and then the screen itself for a drag.
 */
#include "platform/ui/ViewQuery.h"

#include "platform/core/TextUtil.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace ui::query {

Rect visibleRect(const View& view) {
    std::shared_ptr<View> holder;
    // The view comes as a plain reference, so the walk uses raw pointers, and holder keeps the
    // current ancestor alive while it is examined.
    for (const View* v = &view; v;) {
        if (v->isHidden() || v->alpha() < 0.01) return {};
        holder = v->superview();
        v = holder.get();
    }
    Rect rect = view.frameInWindow();
    if (rect.isEmpty()) return {};
    // The screen itself clips everything.
    rect = rect.intersection(Screen::bounds());
    for (auto v = view.superview(); v && !rect.isEmpty(); v = v->superview()) {
        // What a view shows of its content is its bounds, which a scroll view moves with its offset.
        if (dynamic_cast<const ScrollView*>(v.get()) || v->clipsToBounds())
            rect = rect.intersection(v->convertRectToView(v->bounds(), nullptr));
    }
    return rect;
}

bool isVisibleOnScreen(const View& view) {
    return !visibleRect(view).isEmpty();
}

namespace {

void collect(const ViewPtr& view, std::vector<ViewPtr>& out) {
    // A hidden view takes its whole subtree with it. Clipping is not tested here, because a child
    // may show outside a parent that does not clip.
    if (view->isHidden() || view->alpha() < 0.01) return;
    out.push_back(view);
    for (const auto& child : view->subviews())
        collect(child, out);
}

} // namespace

std::vector<ViewPtr> visibleViews(const ViewPtr& root) {
    std::vector<ViewPtr> all;
    if (!root) return all;
    // Pending layout is done first, since the frames read below depend on it.
    root->layoutIfNeeded();
    collect(root, all);
    std::vector<std::pair<Rect, ViewPtr>> shown;
    for (auto& v : all) {
        Rect r = visibleRect(*v);
        // The sort key is the whole frame, not the visible part: a row starting at -30 still comes
        // before one starting at 0, though both are seen from 0 on.
        if (!r.isEmpty()) shown.emplace_back(v->frameInWindow(), v);
    }
    // Views with the same corner keep the order of collect, so a parent stays ahead of a child
    // that fills it.
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        if (a.first.minY() != b.first.minY()) return a.first.minY() < b.first.minY();
        return a.first.minX() < b.first.minX();
    });
    std::vector<ViewPtr> out;
    for (auto& [r, v] : shown)
        out.push_back(v);
    return out;
}

ViewPtr findByText(const ViewPtr& root, const std::string& text) {
    std::string wanted = core::trimShown(text);
    // A text that is blank after trimming matches nothing, rather than the first view without
    // text.
    for (auto& v : visibleViews(root))
        if (!wanted.empty() && core::trimShown(v->visibleText()) == wanted) return v;
    return nullptr;
}

ViewPtr findTappableByText(const ViewPtr& root, const std::string& text) {
    std::string wanted = core::trimShown(text);
    // A label inside a button may carry the same text; it is passed over unless it takes taps
    // itself.
    for (auto& v : visibleViews(root))
        if (v->isTappable() && !wanted.empty() && core::trimShown(v->visibleText()) == wanted) return v;
    return nullptr;
}

std::vector<ViewPtr> findAllContaining(const ViewPtr& root, const std::string& fragment) {
    std::vector<ViewPtr> out;
    // The fragment is compared as given, untrimmed and with case; an empty one matches every
    // visible view.
    for (auto& v : visibleViews(root))
        if (v->visibleText().find(fragment) != std::string::npos) out.push_back(v);
    return out;
}

ViewPtr findByTag(const ViewPtr& root, int tag) {
    for (auto& v : visibleViews(root))
        if (v->tag() == tag) return v;
    return nullptr;
}

std::vector<std::string> visibleTexts(const ViewPtr& root) {
    std::vector<std::string> out;
    for (auto& v : visibleViews(root)) {
        std::string t = v->visibleText();
        // Trimming decides only whether the text counts as empty; the list gets it with its
        // blanks.
        if (!core::trimShown(t).empty()) out.push_back(t);
    }
    return out;
}

bool tap(const ViewPtr& view) {
    if (!view) return false;
    // Tap recognisers of the view and its ancestors see the touch first, nearest first.
    for (auto v = view; v; v = v->superview())
        for (const auto& recognizer : std::vector(v->gestureRecognizers()))
            if (recognizer->offerTouch(*view)) return true;
    for (auto v = view; v; v = v->superview()) {
        // The nearest tappable view decides the result: if its tap answers false, no ancestor is
        // tried.
        if (v->isTappable()) return v->tap();
    }
    return false;
}

bool tapAt(const std::shared_ptr<Window>& window, Point point) {
    if (!window) return false;
    window->layoutIfNeeded();
    const Point inWindow = window->convertPointFromView(point, nullptr);
    const auto hit = window->hitTest(inWindow);
    if (!hit) return false;
    for (auto v = hit; v; v = v->superview())
        for (const auto& recognizer : std::vector(v->gestureRecognizers()))
            if (recognizer->offerTouch(*hit)) return true;
    for (auto v = hit; v; v = v->superview())
        if (v->isTappable()) return v->tapAt(v->convertPointFromView(inWindow, window.get()));
    // A finger on no control touches the screen under it, which sees the touch begin and end there
    // (a form ends its editing so). No control took the tap.
    if (auto screen = hit->owningViewController(); screen && screen->isViewLoaded()) {
        const Point at = screen->view()->convertPointFromView(point, nullptr);
        screen->touchesBegan({at});
        screen->touchesEnded({at});
    }
    return false;
}

bool dragAt(const std::shared_ptr<Window>& window, Point from, Point to) {
    if (!window) return false;
    window->layoutIfNeeded();
    auto hit = window->hitTest(window->convertPointFromView(from, nullptr));
    // A tie counts as horizontal, so a drag of 30 left and 30 down can still swipe a row.
    bool horizontal = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
    // A finger moving left across a row of a list that does not scroll sideways swipes it: the row
    // reveals its delete button, when it can be deleted.
    if (horizontal && to.x < from.x) {
        for (auto v = hit; v; v = v->superview()) {
            auto cell = std::dynamic_pointer_cast<TableViewCell>(v);
            if (!cell) continue;
            auto table = std::dynamic_pointer_cast<TableView>(cell->superview());
            const auto row = table ? table->indexPathForCell(*cell) : std::nullopt;
            if (row && !table->canScrollHorizontally() && table->swipeToDelete(*row)) return true;
            // Only the nearest cell is tried. If it does not reveal its button, the drag goes on
            // to the scroll views.
            break;
        }
    }
    std::shared_ptr<ScrollView> fallback;
    for (auto v = hit; v; v = v->superview()) {
        auto scroll = std::dynamic_pointer_cast<ScrollView>(v);
        if (!scroll || !scroll->isScrollEnabled()) continue;
        // The innermost scroll view that scrolls along the drag takes it, as nested scroll views do.
        if (horizontal ? scroll->canScrollHorizontally() : scroll->canScrollVertically())
            return scroll->drag(from, to);
        // The innermost enabled scroll view is remembered and gets the drag if none around it
        // scrolls that way.
        if (!fallback) fallback = scroll;
    }
    if (fallback) return fallback->drag(from, to);
    for (auto v = hit; v; v = v->superview())
        if (auto slider = std::dynamic_pointer_cast<Slider>(v))
            return slider->dragFromTo(slider->convertPointFromView(from, nullptr),
                                      slider->convertPointFromView(to, nullptr));
    // Otherwise the screen under the finger follows the touch itself, a point at a time.
    auto screen = hit ? hit->owningViewController() : nullptr;
    // Calling view() on an unloaded screen would load it as a side effect, so the check comes
    // first.
    if (!screen || !screen->isViewLoaded()) return false;
    auto view = screen->view();
    const Point start = view->convertPointFromView(from, nullptr);
    const Point end = view->convertPointFromView(to, nullptr);
    // One step per unit along the longer axis, rounded up: from (10, 10) to (13, 14.5) the longer
    // side is 4.5, which gives 5 moves of 0.6 by 0.9. The minimum of 1 keeps a drag without length
    // from dividing by zero.
    const int steps = std::max(
        1, static_cast<int>(std::ceil(std::max(std::abs(end.x - start.x), std::abs(end.y - start.y)))));
    screen->touchesBegan({start});
    for (int i = 1; i <= steps; ++i) {
        const double f = static_cast<double>(i) / steps;
        screen->touchesMoved({{start.x + (end.x - start.x) * f, start.y + (end.y - start.y) * f}});
    }
    screen->touchesEnded({end});
    return true;
}

} // namespace ui::query
