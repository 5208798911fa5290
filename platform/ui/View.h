#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class DrawingContext;

class ViewController;
class TapGestureRecognizer;
class Window;

// A rectangle of the view tree. Views are shared: a view holds its subviews strongly and its superview
// weakly. The view layer draws nothing; everything a screen sets is kept so tests, the shell's outline
// and a renderer can read it.
class View : public std::enable_shared_from_this<View> {
public:
    View() = default;
    explicit View(Rect frame) : m_frame(frame), m_bounds({0, 0}, frame.size) {}
    virtual ~View() = default;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // A short class name for outlines ("Label", "Button"...).
    virtual std::string className() const { return "View"; }

    // Geometry. The frame is in the superview's coordinates; the bounds' origin is the offset of the
    // content (a scroll view's content offset).
    Rect frame() const { return m_frame; }
    void setFrame(Rect frame);
    Rect bounds() const { return m_bounds; }
    void setBounds(Rect bounds);
    Point center() const { return m_frame.center(); }
    void setCenter(Point center);

    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(Color color) { m_backgroundColor = color; }
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha) { m_alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha; }
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { m_hidden = hidden; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    Transform transform() const { return m_transform; }
    void setTransform(Transform transform) { m_transform = transform; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width) { m_borderWidth = width; }
    Color borderColor() const { return m_borderColor; }
    void setBorderColor(Color color) { m_borderColor = color; }
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips) { m_clipsToBounds = clips; }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }

    // The tree.
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    std::shared_ptr<View> superview() const { return m_superview.lock(); }
    // Adding a view that has another superview moves it; adding a view to itself or to one of its own
    // subviews is refused (logged).
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void removeFromSuperview();
    void removeAllSubviews();
    // This view or the first descendant, depth first in subview order, with the tag.
    std::shared_ptr<View> viewWithTag(int tag);
    bool isDescendantOf(const View& other) const;
    // The window this view lies in, if any.
    std::shared_ptr<Window> window() const;
    // The screen whose main view this is (set by the screen when it loads its view).
    std::shared_ptr<ViewController> viewController() const { return m_viewController.lock(); }
    void setViewController(const std::shared_ptr<ViewController>& controller) {
        m_viewController = controller;
    }
    // Tap recognisers of this view; a tap on the view or a subview is offered to them first.
    void addGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<TapGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<TapGestureRecognizer>>& gestureRecognizers() const {
        return m_recognizers;
    }
    // The screen this view belongs to: its own, or its nearest ancestor's.
    std::shared_ptr<ViewController> owningViewController() const;
    // Ends the editing of the text input in this view (the view itself or one below it): the input
    // resigns and, when no other takes its place, the keyboard goes. False when the input's delegate
    // keeps it editing; true when it ended or nothing here was being edited.
    bool endEditing();

    // Layout: a view marked for layout is laid out in the window's next layout pass (a later loop pass)
    // or when someone calls layoutIfNeeded.
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    bool needsLayout() const { return m_needsLayout; }
    void layoutIfNeeded();
    virtual Size sizeThatFits(Size size) const { return m_frame.size; }
    void sizeToFit();

    // Hit testing: the topmost visible, interactive view under a point in this view's coordinates.
    // A hidden view, one whose interaction is off or whose alpha is below 0.01 takes no touches, nor
    // do its subviews; a point outside the bounds reaches no subview either.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const { return m_bounds.contains(point); }
    // A point of the superview in this view's coordinates and back, through the frame, the bounds'
    // origin and the transform (which turns the view about the centre of its frame).
    Point fromSuperview(Point point) const;
    Point toSuperview(Point point) const;

    // Conversions. A null view means the window (screen) coordinates.
    Point convertPointToView(Point point, const View* view) const;
    Point convertPointFromView(Point point, const View* view) const;
    Rect convertRectToView(Rect rect, const View* view) const;
    // The frame in window (screen) coordinates: where the bounds are shown, so a scroll view's own
    // content offset does not move it.
    Rect frameInWindow() const { return convertRectToView(m_bounds, nullptr); }

    // The text a person reads on this view (a label's text, a button's title); empty for most views.
    virtual std::string visibleText() const { return {}; }
    // What a view that draws itself (its own drawRect) has drawn, for the renderer to replay above its
    // background; nothing for views the platform draws.
    virtual const DrawingContext* drawnContent() { return nullptr; }
    // Whether a tap on this view does something by itself (controls, cells).
    virtual bool isTappable() const { return false; }
    // A tap as the person's finger makes it, for views that take taps. Returns whether it was taken.
    virtual bool tap() { return false; }
    // The same tap at a point of this view (its bounds' coordinates), for views where the place
    // matters (a page's links, a field's clear button).
    virtual bool tapAt(Point point) { return tap(); }

protected:
    // Hooks for subclasses.
    virtual void boundsSizeDidChange() { setNeedsLayout(); }
    virtual void boundsOriginDidChange() {}
    virtual void didMoveToWindow() {}
    void notifyMovedToWindow();

private:
    void attach(const std::shared_ptr<View>& view, std::size_t index);
    void detachFromParent();
    void scheduleLayoutPass();

    Rect m_frame;
    Rect m_bounds;
    Color m_backgroundColor = Color::clear();
    double m_alpha = 1;
    bool m_hidden = false;
    int m_tag = 0;
    Transform m_transform;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    Color m_borderColor = Color::black();
    bool m_clipsToBounds = false;
    bool m_userInteractionEnabled = true;
    bool m_needsLayout = true;
    bool m_inLayout = false;

    std::vector<std::shared_ptr<View>> m_subviews;
    std::weak_ptr<View> m_superview;
    std::weak_ptr<ViewController> m_viewController;
    std::vector<std::shared_ptr<TapGestureRecognizer>> m_recognizers;
};

using ViewPtr = std::shared_ptr<View>;

} // namespace ui
