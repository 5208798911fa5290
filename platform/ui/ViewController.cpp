/*
 * Runs the life of a screen: loading its view on demand, linking it into container screens,
 * sending appearance calls down to the visible children, and presenting or dismissing modal
 * stacks. A container holds its children strongly and a presenter holds what it presents, while
 * the links back up are weak, so neither pair keeps itself alive. Modal links are set on the
 * outermost container, so presenting, dismissing and the window lookup start from rootAncestor.
 * Appearance is a four-state cycle in which a did call takes effect only after its matching will
 * call.
 */
#include "platform/ui/ViewController.h"

#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

std::shared_ptr<View> ViewController::view() {
    // While loadView runs, a nested call gets the view set so far, possibly null, instead of
    // starting a second load.
    if (m_view || m_loading) return m_view;
    m_loading = true;
    // Locking the weak pointer gives null for a screen that no shared_ptr owns yet, such as one
    // still in its constructor, where shared_from_this would throw.
    auto keep = weak_from_this().lock();
    loadView();
    // An override of loadView may return without setting a view; callers still get one the size of
    // the screen.
    if (!m_view) m_view = std::make_shared<View>(Screen::bounds());
    if (keep) m_view->setViewController(keep);
    m_loading = false;
    viewDidLoad();
    return m_view;
}

void ViewController::setView(std::shared_ptr<View> view) {
    m_view = std::move(view);
    if (m_view)
        if (auto self = weak_from_this().lock()) m_view->setViewController(self);
}

void ViewController::loadView() {
    m_view = std::make_shared<View>(Screen::bounds());
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const {
    for (auto p = parentViewController(); p; p = p->parentViewController())
        if (auto tab = std::dynamic_pointer_cast<TabBarController>(p)) return tab;
    return nullptr;
}

void ViewController::adoptChild(const std::shared_ptr<ViewController>& child) {
    m_children.push_back(child);
    child->m_parent = weak_from_this();
}

void ViewController::releaseChild(const std::shared_ptr<ViewController>& child) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end()) m_children.erase(it);
    // The child's parent link is cleared only if it still points here, so a link to another
    // container survives.
    if (child->parentViewController().get() == this) child->m_parent.reset();
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this) return;
    // Leaving the old parent first keeps the child in one list at a time. Adding a child again to
    // the same parent moves it to the end.
    child->removeFromParentViewController();
    adoptChild(child);
}

void ViewController::removeFromParentViewController() {
    auto parent = parentViewController();
    if (!parent) return;
    // The parent's list may hold the last strong reference to this screen, so one is kept until
    // releaseChild is done.
    auto keep = shared_from_this();
    parent->releaseChild(keep);
}

std::vector<std::shared_ptr<ViewController>> ViewController::visibleChildren() const {
    // The result is a list of its own, so the appearance loops stay valid when a callback adds or
    // removes children.
    if (auto shown = displayedChild()) return {shown};
    return m_children;
}

std::shared_ptr<TabBarItem> ViewController::tabBarItem() {
    // The title is read once, when the item is made.
    if (!m_tabBarItem) m_tabBarItem = std::make_shared<TabBarItem>(m_title);
    return m_tabBarItem;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
    m_tabBarItem = std::move(item);
    if (auto tab = std::dynamic_pointer_cast<TabBarController>(parentViewController())) tab->refreshItems();
}

std::shared_ptr<ViewController> ViewController::rootAncestor() {
    auto top = shared_from_this();
    while (auto p = top->parentViewController())
        top = p;
    return top;
}

std::shared_ptr<Window> ViewController::hostWindow() {
    auto root = rootAncestor();
    if (auto w = root->m_window.lock()) return w;
    // A presented root without a window of its own asks its presenter. If A is in the window, A
    // presents B and B presents C, then C asks B, which asks A.
    if (auto presenting = root->m_presenting.lock()) return presenting->hostWindow();
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    // Screens inside a presented stack see the presenter of their stack, as on the platform.
    auto self = const_cast<ViewController*>(this)->shared_from_this();
    return self->rootAncestor()->m_presenting.lock();
}

std::shared_ptr<ViewController> ViewController::visibleLeaf() {
    auto top = shared_from_this();
    while (true) {
        // A presentation covers the whole container, so it is followed before the displayed child.
        // The walk ends at a screen with neither.
        if (top->m_presented) {
            top = top->m_presented;
            continue;
        }
        auto shown = top->displayedChild();
        if (!shown) return top;
        top = shown;
    }
}

void ViewController::sendWillAppear(bool animated) {
    if (isVisible()) return;
    auto keep = shared_from_this();
    view();
    // The state changes before the callback, so a nested call for the same transition returns at
    // the check above. The children are read after the callback and thus include those it added.
    m_appearance = Appearance::WillAppear;
    viewWillAppear(animated);
    for (auto& child : visibleChildren())
        child->sendWillAppear(animated);
}

void ViewController::sendDidAppear(bool animated) {
    // A did call without its will call, or one whose transition was reversed in between, does
    // nothing.
    if (m_appearance != Appearance::WillAppear) return;
    auto keep = shared_from_this();
    m_appearance = Appearance::Appeared;
    viewDidAppear(animated);
    for (auto& child : visibleChildren())
        child->sendDidAppear(animated);
}

void ViewController::sendWillDisappear(bool animated) {
    // A screen that is still appearing can turn back from here without having reached
    // viewDidAppear.
    if (!isVisible()) return;
    auto keep = shared_from_this();
    m_appearance = Appearance::WillDisappear;
    viewWillDisappear(animated);
    for (auto& child : visibleChildren())
        child->sendWillDisappear(animated);
}

void ViewController::sendDidDisappear(bool animated) {
    if (m_appearance != Appearance::WillDisappear) return;
    auto keep = shared_from_this();
    m_appearance = Appearance::Disappeared;
    viewDidDisappear(animated);
    for (auto& child : visibleChildren())
        child->sendDidDisappear(animated);
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    if (!controller) return;
    auto keep = shared_from_this();
    auto presenter = rootAncestor();
    if (presenter->m_presented) {
        core::log("Attempt to present " + controller->className() + " on " + presenter->className() +
                  " which is already presenting " + presenter->m_presented->className());
        return;
    }
    // A controller can have one place only: inside a container, or presented by one screen.
    // Presenting the root on itself would make the chain a loop.
    if (controller->parentViewController() || !controller->m_presenting.expired() ||
        controller == presenter) {
        core::log("Attempt to present " + controller->className() + " which is already shown elsewhere");
        return;
    }
    auto window = presenter->hostWindow();
    if (!window) {
        core::log("Attempt to present " + controller->className() + " on " + presenter->className() +
                  " whose view is not in the window hierarchy");
        return;
    }
    // Read before the calls below change the presenter's state. A presenter that is off screen
    // gets the links and the new content but no appearance calls.
    bool shown = presenter->isVisible();
    presenter->m_presented = controller;
    presenter->m_presentAnimated = animated;
    controller->m_presenting = presenter;
    // This loads the view if needed, so viewDidLoad runs before viewWillAppear.
    controller->view()->setFrame(window->bounds());
    if (shown) {
        presenter->sendWillDisappear(animated);
        controller->sendWillAppear(animated);
    }
    // The window updates once the links are in place, between the will and the did calls.
    window->updateContent();
    if (shown) {
        presenter->sendDidDisappear(animated);
        controller->sendDidAppear(animated);
    }
    if (completion) completion();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    auto keep = shared_from_this();
    auto root = rootAncestor();
    // With A presenting B and B presenting C, a call on A removes B and C, while a call on B or on
    // C removes C alone.
    std::shared_ptr<ViewController> presenter = root->m_presented ? root : root->m_presenting.lock();
    if (!presenter || !presenter->m_presented) return;
    auto presented = presenter->m_presented;
    // Everything presented above goes too; the topmost is the one on screen.
    std::vector<std::shared_ptr<ViewController>> chain{presented};
    while (chain.back()->m_presented)
        chain.push_back(chain.back()->m_presented);
    auto top = chain.back();
    // Only the topmost screen can need disappearance calls here, as those below it went through
    // theirs when they were covered.
    bool shown = top->isVisible();
    presenter->m_presentAnimated = animated;
    if (shown) {
        top->sendWillDisappear(animated);
        presenter->sendWillAppear(animated);
    }
    presenter->m_presented.reset();
    // The chain holds a strong reference to each screen, so clearing the links does not destroy
    // one before its last calls.
    for (auto& c : chain) {
        c->m_presenting.reset();
        c->m_presented.reset();
    }
    if (auto window = presenter->hostWindow()) window->updateContent();
    if (shown) {
        top->sendDidDisappear(animated);
        presenter->sendDidAppear(animated);
    }
    if (completion) completion();
}

} // namespace ui
