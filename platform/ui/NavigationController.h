#pragma once

#include "platform/ui/ViewController.h"

#include <vector>

namespace ui {

class NavigationBar;
class ContainerView;

// A stack of screens. A push sends, in order: the new screen's viewDidLoad (when its view is not yet
// loaded), the old top's viewWillDisappear, the new one's viewWillAppear, the old top's
// viewDidDisappear and the new one's viewDidAppear. A pop is the mirror; screens skipped by a pop-to
// get no calls. Appearance calls are sent only while the stack itself is on screen. Transitions
// complete at once; whether they were animated is recorded.
class NavigationController : public ViewController {
public:
    NavigationController() = default;
    // A stack with its root screen.
    static std::shared_ptr<NavigationController> make(const std::shared_ptr<ViewController>& root);
    std::string className() const override { return "NavigationController"; }

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // Returns the popped screen; the root is never popped.
    std::shared_ptr<ViewController> popViewController(bool animated);
    // Returns the popped screens, bottom first; nothing when the screen is not in the stack.
    std::vector<std::shared_ptr<ViewController>>
    popToViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                            bool animated = false);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }
    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or what it presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    std::shared_ptr<NavigationBar> navigationBar();
    // Whether the last push or pop was animated.
    bool lastTransitionAnimated() const { return m_lastAnimated; }

    void loadView() override;

protected:
    std::shared_ptr<ViewController> displayedChild() const override { return topViewController(); }

private:
    void transition(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                    bool animated);
    void layoutChildren();
    void showTopView();

    bool m_barHidden = false;
    bool m_lastAnimated = false;
    std::shared_ptr<NavigationBar> m_bar;
    std::shared_ptr<View> m_shownView;
    // The size the shown screen's view was last fitted to: a later layout pass leaves a frame the
    // screen set itself (a stretched tab bar) as long as the container keeps its size.
    const View* m_fittedView = nullptr;
    Size m_fittedTo;
};

using NavigationControllerPtr = std::shared_ptr<NavigationController>;

} // namespace ui
