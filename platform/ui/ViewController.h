#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class NavigationController;
class TabBarController;
class TabBarItem;
class Window;

// A screen. Its view loads lazily, the first time someone needs it (loadView, then viewDidLoad).
// Appearance calls come in the platform's order (see NavigationController for a push and a pop) and
// reach the visible screen through nested containers. A screen presents another modally on the
// screen that fills the window; the presented stack can be dismissed from any screen in it.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    ViewController() = default;
    virtual ~ViewController() = default;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The class name the outline prints; screens override it with their own.
    virtual std::string className() const { return "ViewController"; }

    std::shared_ptr<View> view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(std::shared_ptr<View> view);

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}

    // Touches that no control took, as the locations of the fingers in this screen's view.
    virtual void touchesBegan(const std::vector<Point>& touches) {}
    virtual void touchesMoved(const std::vector<Point>& touches) {}
    virtual void touchesEnded(const std::vector<Point>& touches) {}

    const std::string& title() const { return m_title; }
    virtual void setTitle(std::string title) { m_title = std::move(title); }
    bool automaticallyAdjustsScrollViewInsets() const { return m_adjustsInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { m_adjustsInsets = adjusts; }
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBar = hides; }

    // Containers.
    std::shared_ptr<ViewController> parentViewController() const { return m_parent.lock(); }
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();

    // The item this screen shows in a tab bar (made from the title on first use).
    std::shared_ptr<TabBarItem> tabBarItem();
    void setTabBarItem(std::shared_ptr<TabBarItem> item);

    // Modal presentation. Presenting while the screen's stack already presents, or while it is not in
    // a window, is refused with a log line, as the platform warns and does nothing.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this screen presents or, when it presents nothing, the presented stack it lies in.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return m_presented; }
    std::shared_ptr<ViewController> presentingViewController() const;
    bool lastPresentationAnimated() const { return m_presentAnimated; }

    // Whether the screen is on screen (appearing or appeared).
    bool isVisible() const {
        return m_appearance == Appearance::WillAppear || m_appearance == Appearance::Appeared;
    }
    // The outermost container of this screen (itself when it has no parent).
    std::shared_ptr<ViewController> rootAncestor();
    // The window that shows this screen's stack, if any.
    std::shared_ptr<Window> hostWindow();
    // The screen a person sees: through containers and presentations, the innermost visible child.
    std::shared_ptr<ViewController> visibleLeaf();

    // This screen as one of its interfaces (a delegate), for handing itself to views.
    template <class T> std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

    // Appearance transitions, sent by containers, windows and presentations.
    void sendWillAppear(bool animated);
    void sendDidAppear(bool animated);
    void sendWillDisappear(bool animated);
    void sendDidDisappear(bool animated);

protected:
    // The children that are on screen while this screen is: a navigation's top, a tab bar's
    // selected screen, or every child of a plain screen.
    std::vector<std::shared_ptr<ViewController>> visibleChildren() const;
    // The one child a container shows (a navigation's top, a tab bar's selected screen); none for a
    // plain screen, whose children are all on screen with it.
    virtual std::shared_ptr<ViewController> displayedChild() const { return nullptr; }
    // Links a child to this container (containers manage their children's views themselves).
    void adoptChild(const std::shared_ptr<ViewController>& child);
    void releaseChild(const std::shared_ptr<ViewController>& child);
    std::vector<std::shared_ptr<ViewController>>& children() { return m_children; }

private:
    friend class Window;
    enum class Appearance { Disappeared, WillAppear, Appeared, WillDisappear };

    std::shared_ptr<View> m_view;
    std::string m_title;
    bool m_adjustsInsets = true;
    bool m_hidesBottomBar = false;
    bool m_loading = false;
    Appearance m_appearance = Appearance::Disappeared;
    std::weak_ptr<ViewController> m_parent;
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::shared_ptr<TabBarItem> m_tabBarItem;
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    std::weak_ptr<Window> m_window;
    bool m_presentAnimated = false;
};

using ViewControllerPtr = std::shared_ptr<ViewController>;

} // namespace ui
