/*
 * Keeps one content view in step with the root screen and whatever is presented over it, and sends
 * the appearance calls that go with a change. setRootViewController and setVisible both act on
 * contentViewController, the top of the presentation chain, and updateContent swaps the view
 * itself. Layout requests are gathered into one posted pass.
 */
#include "platform/ui/Window.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace ui {

Rect Window::defaultFrame() {
    return Screen::bounds();
}

std::shared_ptr<ViewController> Window::contentViewController() const {
    auto top = m_root;
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

std::shared_ptr<ViewController> Window::visibleViewController() const {
    return m_root ? m_root->visibleLeaf() : nullptr;
}

void Window::setRootViewController(const std::shared_ptr<ViewController>& controller) {
    if (controller == m_root) return;
    auto keepSelf = shared_from_this();
    auto old = m_root;
    // Read before m_root changes, since a screen presented over the old root is the one that must
    // get the disappearance calls.
    auto oldContent = contentViewController();
    if (controller) {
        if (controller->parentViewController()) controller->removeFromParentViewController();
        controller->view()->setFrame(bounds());
    }
    if (m_visible) {
        if (oldContent) oldContent->sendWillDisappear(false);
        if (controller) controller->sendWillAppear(false);
    }
    m_root = controller;
    if (controller) controller->m_window = std::static_pointer_cast<Window>(keepSelf);
    if (old) old->m_window.reset();
    // The swap sits between the "will" and "did" calls, so m_root must already be the new one
    // here.
    updateContent();
    if (m_visible) {
        if (oldContent) oldContent->sendDidDisappear(false);
        if (controller) controller->sendDidAppear(false);
    }
    // The old screens go with the last reference, when this call returns.
}

void Window::makeKeyAndVisible() {
    Application::shared().setKeyWindow(std::static_pointer_cast<Window>(shared_from_this()));
    setVisible(true);
}

bool Window::isKeyWindow() const {
    return Application::shared().keyWindow().get() == this;
}

void Window::setVisible(bool visible) {
    // Setting the same state again sends no second round of appearance calls.
    if (visible == m_visible) return;
    auto keep = shared_from_this();
    m_visible = visible;
    setHidden(!visible);
    auto content = contentViewController();
    if (!content) return;
    if (visible) {
        content->sendWillAppear(false);
        content->sendDidAppear(false);
    } else {
        content->sendWillDisappear(false);
        content->sendDidDisappear(false);
    }
}

void Window::updateContent() {
    auto content = contentViewController();
    auto view = content ? content->view() : nullptr;
    if (view == m_contentView) return;
    // The old view is taken out only if it is still in this window; one that has moved to another
    // parent stays there.
    if (m_contentView && m_contentView->superview().get() == this) m_contentView->removeFromSuperview();
    m_contentView = view;
    // Index 0 puts the content before the window's other subviews.
    if (view) insertSubview(view, 0);
}

void Window::requestLayoutPass() {
    if (m_layoutRequested) return;
    m_layoutRequested = true;
    std::weak_ptr<View> weak = weak_from_this();
    core::RunLoop::main().post([weak] {
        auto self = std::static_pointer_cast<Window>(weak.lock());
        if (!self) return;
        // Cleared before the layout runs, so a view marked during it can ask for another pass.
        self->m_layoutRequested = false;
        self->layoutIfNeeded();
    });
}

} // namespace ui
