/*
 * Hides and brings back the tab bar for a screen, and fits a table with refresh controls at both
 * ends. Hiding and showing are a pair: each one changes the frame through ScreenFrames first and
 * then sets the bar's own hidden and translucent flags.
 */
#include "client/ShopMall/Controllers/ShopScreens.h"

#include "client/App/ScreenFrames.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

void ShopScreens::hideTabBar(ui::ViewController& screen) {
    ScreenFrames::hideTabBar(screen);
    // A screen outside a tab bar controller has no bar flags to set.
    if (auto tabs = screen.tabBarController()) {
        tabs->tabBar()->setHidden(true);
        tabs->tabBar()->setTranslucent(true);
    }
}

void ShopScreens::showTabBar(ui::ViewController& screen) {
    ScreenFrames::restoreTabBar(screen);
    if (auto tabs = screen.tabBarController()) {
        tabs->tabBar()->setHidden(false);
        tabs->tabBar()->setTranslucent(false);
    }
}

// Both controls get the same target, while each callback is moved into its own control.
ShopScreens::PullControls ShopScreens::addPullControls(ui::TableView& table, const void* target,
                                                       std::function<void()> down, std::function<void()> up) {
    PullControls controls;
    controls.header = ui::RefreshControl::addHeader(table, target, std::move(down));
    controls.header->setPullText("下拉可以刷新了!");
    controls.header->setReleaseText("松开马上刷新了!");
    controls.header->setRefreshingText("正在帮你刷新中,不客气!");
    controls.footer = ui::RefreshControl::addFooter(table, target, std::move(up));
    controls.footer->setPullText("上拉可以加载更多数据了!");
    controls.footer->setReleaseText("松开马上加载更多数据了!");
    controls.footer->setRefreshingText("正在帮你加载中,不客气!");
    return controls;
}
