/*
 * Both calls set the whole frame outright, so repeating one changes nothing.
 */
#include "client/App/ScreenFrames.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

void ScreenFrames::hideTabBar(ui::ViewController& screen) {
    auto tabs = screen.tabBarController();
    if (!tabs) return;
    // The extra height pushes the view's bottom edge, and the bar on it, off the screen.
    tabs->view()->setFrame({0, 0, ui::Screen::width(), ui::Screen::height() + ui::TabBar::kHeight});
}

void ScreenFrames::restoreTabBar(ui::ViewController& screen) {
    auto tabs = screen.tabBarController();
    if (!tabs) return;
    tabs->view()->setFrame(ui::Screen::bounds());
}
