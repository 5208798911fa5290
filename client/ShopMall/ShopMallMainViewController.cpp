/*
 * Builds a title bar with a back action, and hides the navigation and tab bars while the screen
 * shows.
 */
#include "client/ShopMall/ShopMallMainViewController.h"

#include "client/App/ScreenFrames.h"
#include "client/App/TitleBar.h"
#include "platform/ui/NavigationController.h"

void ShopMallMainViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    // The bar's handler holds the screen weakly: the screen owns the view and the view its bar, so
    // a strong capture would form a cycle.
    std::weak_ptr<ViewController> weak = weak_from_this();
    TitleBar::build(*view(), m_labName, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto navigation = self->navigationController()) navigation->popViewController(true);
    });
}

void ShopMallMainViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
}

// Undoes the hiding done in viewWillAppear.
void ShopMallMainViewController::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
}
