/*
 * Draws the titled bar once on load, then ties the navigation and tab bars to the screen's
 * appearance and disappearance.
 */
#include "client/App/BarScreen.h"

#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "platform/ui/NavigationController.h"

void BarScreen::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    const auto weak = weakSelf(*this);
    m_bar = TitleBar::build(
        *view(), m_barTitle,
        [weak] {
            // The arrow holds the screen weakly, so a tap after the screen is gone does nothing,
            // and calling goBack lets a subclass's override decide how to leave.
            if (auto self = std::dynamic_pointer_cast<BarScreen>(weak.lock())) self->goBack();
        },
        m_titleFontSize);
}

void BarScreen::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
}

void BarScreen::viewWillDisappear(bool animated) {
    ScreenFrames::restoreTabBar(*this);
}

void BarScreen::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}
