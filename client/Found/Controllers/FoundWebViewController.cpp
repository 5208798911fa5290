/*
 * Leaves the page in a fixed order: the tab bar is restored, kLeftNotification is posted, then the
 * animated pop runs.
 */
#include "client/Found/Controllers/FoundWebViewController.h"

#include "client/App/ScreenFrames.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

void FoundWebViewController::leave() {
    ScreenFrames::restoreTabBar(*this);
    core::NotificationCenter::defaultCenter().post(kLeftNotification, nullptr);
    if (auto navigation = navigationController()) navigation->popViewController(true);
}
