/*
 * Keeps a stack of child screens and shows the view of the last one beneath a navigation bar.
 * Pushes, pops and setViewControllers change the child list first and then run transition, which
 * sends the appearance calls around showTopView. That swaps the views and ends in layoutChildren,
 * which fits the shown view and refreshes the bar from the stack. Removed screens are detached
 * from their parent only after the transition.
 */
#include "platform/ui/NavigationController.h"

#include "platform/core/Log.h"
#include "platform/ui/ContainerView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {

std::shared_ptr<NavigationController>
NavigationController::make(const std::shared_ptr<ViewController>& root) {
    // Pushing takes shared_from_this, so the controller must already be owned by a shared_ptr when
    // the root goes in.
    auto nav = std::make_shared<NavigationController>();
    if (root) nav->pushViewController(root, false);
    return nav;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    const auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    // Looks one level up only: a screen presented by the presented one is not followed.
    if (top && top->presentedViewController()) return top->presentedViewController();
    return top;
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar() {
    if (!m_bar) {
        m_bar = std::make_shared<NavigationBar>();
        // The controller owns the bar and the bar owns the button, so a strong capture here would
        // form a cycle that keeps all three alive.
        m_bar->backButton().addTarget(
            this,
            [weak = std::weak_ptr<ViewController>(weak_from_this())](Control&) {
                if (auto self = std::static_pointer_cast<NavigationController>(weak.lock()))
                    self->popViewController(true);
            },
            ControlEvent::TouchUpInside);
    }
    return m_bar;
}

void NavigationController::loadView() {
    auto container = std::make_shared<ContainerView>(Screen::bounds());
    std::weak_ptr<ViewController> weak = weak_from_this();
    container->setLayoutHandler([weak] {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) self->layoutChildren();
    });
    // The view must be set before showTopView, which returns early while none is loaded.
    setView(container);
    showTopView();
}

void NavigationController::layoutChildren() {
    if (!isViewLoaded()) return;
    auto container = view();
    const Size size = container->bounds().size;
    if (m_shownView && (m_shownView.get() != m_fittedView || size != m_fittedTo)) {
        m_shownView->setFrame(container->bounds());
        m_fittedView = m_shownView.get();
        m_fittedTo = size;
    }
    auto bar = navigationBar();
    bar->setHidden(m_barHidden);
    bar->setFrame({0, 0, container->bounds().width(), NavigationBar::kHeight});
    const auto& stack = childViewControllers();
    // The back title comes from the screen below the top: with two screens that is index 0. The
    // size check also keeps size() - 2 from wrapping around on a shorter stack.
    std::string backTitle = stack.size() > 1 ? stack[stack.size() - 2]->title() : std::string();
    bar->update(stack.empty() ? std::string() : stack.back()->title(), stack.size() > 1, backTitle);
}

void NavigationController::showTopView() {
    if (!isViewLoaded()) return;
    auto container = view();
    auto top = topViewController();
    auto topView = top ? top->view() : nullptr;
    // The old view is taken out only while it still sits in this container, since it may have been
    // moved elsewhere meanwhile.
    if (m_shownView && m_shownView != topView && m_shownView->superview() == container)
        m_shownView->removeFromSuperview();
    // m_fittedView is compared by address only. Clearing it on a change makes layoutChildren fit
    // the new view even if it was allocated at the old one's address.
    if (m_shownView != topView) m_fittedView = nullptr;
    m_shownView = topView;
    // Index 0 puts the screen's view beneath the bar, which stays on top.
    if (topView && topView->superview() != container) container->insertSubview(topView, 0);
    auto bar = navigationBar();
    if (bar->superview() != container) container->addSubview(bar);
    layoutChildren();
}

void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool animated) {
    m_lastAnimated = animated;
    // Appearance callbacks may drop the last outside reference to this controller, so it is held
    // until the end.
    auto keep = shared_from_this();
    // Read once, so that the will and did calls stay paired even if a callback changes the
    // visibility.
    bool shown = isVisible();
    // Loads the new view ahead of the appearance calls; left to showTopView, loading would fall
    // between the will and the did calls.
    if (to && (shown || isViewLoaded())) to->view();
    if (shown) {
        if (from) from->sendWillDisappear(animated);
        if (to) to->sendWillAppear(animated);
    }
    showTopView();
    if (shown) {
        if (from) from->sendDidDisappear(animated);
        if (to) to->sendDidAppear(animated);
    }
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller,
                                              bool animated) {
    if (!controller) return;
    if (controller.get() == this || controller->parentViewController() ||
        controller->presentingViewController()) {
        core::log("Pushing a screen that is already in a stack is not supported (" + controller->className() +
                  ")");
        return;
    }
    // The old top has to be read before adoptChild changes the stack.
    auto from = topViewController();
    adoptChild(controller);
    transition(from, controller, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    auto& stack = children();
    if (stack.size() <= 1) return nullptr;
    // This copy keeps the screen alive once pop_back has dropped the stack's reference.
    auto from = stack.back();
    stack.pop_back();
    // The popped screen still finds its stack during its disappearance, not after.
    transition(from, stack.back(), animated);
    from->removeFromParentViewController();
    return from;
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::popToViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    auto& stack = children();
    auto it = std::find(stack.begin(), stack.end(), controller);
    // A screen that is not in the stack and one that is already on top both pop nothing.
    if (it == stack.end() || it + 1 == stack.end()) return {};
    // With A, B, C, D and a pop to B, popped becomes C, D and the transition runs from D to B. The
    // copy must precede the erase, which drops the stack's references.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack.end());
    auto from = stack.back();
    stack.erase(it + 1, stack.end());
    transition(from, controller, animated);
    for (auto& p : popped)
        p->removeFromParentViewController();
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    const auto& stack = childViewControllers();
    if (stack.empty()) return {};
    // The reference to the front element survives the erase, which removes only elements after it.
    return popToViewController(stack.front(), animated);
}

void NavigationController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                                              bool animated) {
    auto keep = shared_from_this();
    auto from = topViewController();
    // A copy, not a reference: the list is cleared below and the old screens are still needed for
    // the clean-up at the end.
    auto old = childViewControllers();
    auto& stack = children();
    stack.clear();
    for (auto& c : controllers) {
        if (!c || c.get() == this) continue;
        auto parent = c->parentViewController();
        if (parent && parent.get() != this) c->removeFromParentViewController();
        adoptChild(c);
    }
    auto to = topViewController();
    // When the top screen stays the same, no appearance calls are sent.
    if (from != to) transition(from, to, animated);
    // Detaches only old screens that are not in the new stack and still have this parent; one that
    // a callback has moved to another parent is left there.
    for (auto& o : old)
        if (std::find(stack.begin(), stack.end(), o) == stack.end() &&
            o->parentViewController().get() == this)
            o->removeFromParentViewController();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    m_barHidden = hidden;
    // Before the view is loaded this does nothing, and the stored flag is applied by the layout
    // pass that loadView triggers.
    layoutChildren();
}

} // namespace ui
