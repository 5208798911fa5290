#pragma once

#include "platform/ui/ViewController.h"

#include <vector>

namespace ui {

class TabBar;

// Tabs of screens with a bar of items at the bottom. The selected screen fills the view above the bar
// (the whole view when the bar is translucent); the view's frame is settable, so a screen can push the
// bar below the screen by stretching it. A tab switch sends the old screen's viewWillDisappear, the new
// one's viewWillAppear, then viewDidDisappear and viewDidAppear. Tapping the selected tab again takes
// its navigation stack back to the root. A tab bar controller can itself be pushed on a navigation
// stack.
class TabBarController : public ViewController {
public:
    TabBarController() = default;
    std::string className() const override { return "TabBarController"; }

    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers,
                            bool animated = false);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const {
        return childViewControllers();
    }
    int selectedIndex() const { return m_selected; }
    // Selecting in code; an index out of range is ignored.
    void setSelectedIndex(int index);
    std::shared_ptr<ViewController> selectedViewController() const;
    std::shared_ptr<TabBar> tabBar();
    // A tap on a tab's item, as a person makes it.
    void tapTab(int index);
    // Rebuilds the bar's items from the screens' items.
    void refreshItems();

    void loadView() override;

protected:
    std::shared_ptr<ViewController> displayedChild() const override { return selectedViewController(); }

private:
    void layoutChildren();
    void showSelectedView();

    int m_selected = 0;
    std::shared_ptr<TabBar> m_bar;
    std::shared_ptr<View> m_shownView;
};

using TabBarControllerPtr = std::shared_ptr<TabBarController>;

} // namespace ui
