/*
 * Shows the view of one child controller at a time above or behind a tab bar. A tap travels from
 * the bar's selection handler to tapTab and on to setSelectedIndex, which changes m_selected and
 * lets showSelectedView swap the views. m_shownView remembers which view is in the container, so
 * that the old one can be taken out after the selection has already moved on.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/ContainerView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"

namespace ui {

std::shared_ptr<TabBar> TabBarController::tabBar() {
    if (!m_bar) {
        m_bar = std::make_shared<TabBar>();
        // The controller owns the bar and the bar owns this handler, so a strong pointer here
        // would form a cycle.
        std::weak_ptr<ViewController> weak = weak_from_this();
        m_bar->setSelectionHandler([weak](int index) {
            if (auto self = std::static_pointer_cast<TabBarController>(weak.lock())) self->tapTab(index);
        });
    }
    return m_bar;
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    const auto& tabs = childViewControllers();
    if (m_selected < 0 || m_selected >= static_cast<int>(tabs.size())) return nullptr;
    return tabs[static_cast<std::size_t>(m_selected)];
}

void TabBarController::loadView() {
    auto container = std::make_shared<ContainerView>(Screen::bounds());
    std::weak_ptr<ViewController> weak = weak_from_this();
    container->setLayoutHandler([weak] {
        if (auto self = std::static_pointer_cast<TabBarController>(weak.lock())) self->layoutChildren();
    });
    // The view must be set before showSelectedView runs, since that returns early while no view is
    // loaded.
    setView(container);
    container->addSubview(tabBar());
    showSelectedView();
}

void TabBarController::layoutChildren() {
    if (!isViewLoaded()) return;
    auto container = view();
    auto bar = tabBar();
    Rect b = container->bounds();
    // With bounds 568 high the bar sits at y 519; the content is 519 high under an opaque bar and
    // 568 under a translucent one.
    bar->setFrame({0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight});
    // An opaque bar keeps its place even while hidden: the content stops at its top.
    double contentHeight = bar->isTranslucent() ? b.height() : b.height() - TabBar::kHeight;
    if (m_shownView) m_shownView->setFrame({0, 0, b.width(), contentHeight});
}

void TabBarController::showSelectedView() {
    if (!isViewLoaded()) return;
    auto container = view();
    auto selected = selectedViewController();
    auto shown = selected ? selected->view() : nullptr;
    // The old view is removed only while it still sits in this container; another parent may have
    // taken it since.
    if (m_shownView && m_shownView != shown && m_shownView->superview() == container)
        m_shownView->removeFromSuperview();
    m_shownView = shown;
    // Index 0 puts the screen behind the bar, which stays on top and visible.
    if (shown && shown->superview() != container) container->insertSubview(shown, 0);
    tabBar()->setSelectedIndex(m_selected);
    layoutChildren();
}

void TabBarController::refreshItems() {
    std::vector<std::shared_ptr<TabBarItem>> items;
    for (const auto& c : childViewControllers())
        items.push_back(c->tabBarItem());
    tabBar()->setItems(items);
    tabBar()->setSelectedIndex(m_selected);
}

void TabBarController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                                          bool animated) {
    auto keep = shared_from_this();
    auto from = selectedViewController();
    // A copy, because the child list is cleared and refilled below while the old children still
    // have to be compared with it.
    auto old = childViewControllers();
    children().clear();
    for (auto& c : controllers) {
        if (!c || c.get() == this) continue;
        auto parent = c->parentViewController();
        if (parent && parent.get() != this) c->removeFromParentViewController();
        adoptChild(c);
    }
    // Old children that were not adopted again still name this controller as their parent, so they
    // are released here.
    for (auto& o : old)
        if (o->parentViewController().get() == this &&
            std::find(childViewControllers().begin(), childViewControllers().end(), o) ==
                childViewControllers().end())
            o->removeFromParentViewController();
    // If tab 3 was selected and only two controllers remain, the selection falls back to 0. An
    // empty list also gives 0, and selectedViewController then returns null.
    if (m_selected >= static_cast<int>(childViewControllers().size()) || m_selected < 0) m_selected = 0;
    refreshItems();
    auto to = selectedViewController();
    bool shown = isVisible() && from != to;
    if (shown) {
        if (from) from->sendWillDisappear(animated);
        if (to) to->sendWillAppear(animated);
    }
    showSelectedView();
    if (shown) {
        if (from) from->sendDidDisappear(animated);
        if (to) to->sendDidAppear(animated);
    }
}

void TabBarController::setSelectedIndex(int index) {
    if (index < 0 || index >= static_cast<int>(childViewControllers().size()) || index == m_selected) return;
    auto keep = shared_from_this();
    auto from = selectedViewController();
    m_selected = index;
    auto to = selectedViewController();
    bool shown = isVisible();
    if (shown) {
        // Loads the new screen's view before its will-appear call.
        to->view();
        if (from) from->sendWillDisappear(false);
        to->sendWillAppear(false);
    }
    showSelectedView();
    if (shown) {
        if (from) from->sendDidDisappear(false);
        to->sendDidAppear(false);
    }
}

void TabBarController::tapTab(int index) {
    if (index == m_selected) {
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(selectedViewController()))
            nav->popToRootViewController(true);
        return;
    }
    setSelectedIndex(index);
}

} // namespace ui
