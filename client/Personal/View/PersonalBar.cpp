/*
 * Builds the save button and switches the tab bar off and on around a screen. hideTabBar and leave
 * both go through setTabBarShown, which keeps hidden and translucent in step, so a screen that
 * called the first gets its tab bar back by exiting through the second.
 */
#include "client/Personal/View/PersonalBar.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

std::shared_ptr<ui::Button> PersonalBar::saveButton(ui::View& view, std::function<void()> save) {
    auto button = std::make_shared<ui::Button>(ui::Rect(ui::Screen::width() - 64, 20, 64, 44));
    button->setTitle("保存");
    button->setFont(ui::Font::system(17));
    button->setTitleColor(ui::Color::white());
    button->addTarget(
        &view, [save = std::move(save)](ui::Control&) { save(); }, ui::ControlEvent::TouchUpInside);
    view.addSubview(button);
    return button;
}

namespace {

void setTabBarShown(ui::ViewController& screen, bool shown) {
    auto tabs = screen.tabBarController();
    if (!tabs) return;
    tabs->tabBar()->setHidden(!shown);
    tabs->tabBar()->setTranslucent(!shown);
    // The content's height depends on the bar's translucency.
    tabs->view()->setNeedsLayout();
    tabs->view()->layoutIfNeeded();
}

} // namespace

void PersonalBar::hideTabBar(ui::ViewController& screen) {
    setTabBarShown(screen, false);
}

void PersonalBar::leave(ui::ViewController& screen) {
    // Comes before the pop, while the screen is still in the stack that leads to its tab bar.
    setTabBarShown(screen, true);
    if (auto nav = screen.navigationController()) nav->popViewController(true);
}
