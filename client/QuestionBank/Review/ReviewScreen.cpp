/*
 * Sets up the page and bar that review screens share, and hides the navigation and tab bars while
 * one is shown. The back arrow holds the screen weakly and does nothing once it is gone; it calls
 * the virtual goBack, so a subclass can change what leaving does.
 */
#include "client/QuestionBank/Review/ReviewScreen.h"

#include "client/App/Basics/SignInKeys.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "platform/ui/NavigationController.h"

void ReviewScreen::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    const auto weak = weakSelf(*this);
    m_bar = PracticeBar::build(*view(), barTitle(), 17, [weak] {
        if (auto self = std::dynamic_pointer_cast<ReviewScreen>(weak.lock())) self->goBack();
    });
}

void ReviewScreen::viewWillAppear(bool) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
}

void ReviewScreen::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
}

void ReviewScreen::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

std::string ReviewScreen::userId() {
    return SignInKeys::accessToken().text();
}
