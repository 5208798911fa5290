/*
 * Runs a web page under a drawn title bar, with subclasses supplying the title, the height and the
 * way out. Loading the view builds the bar and, if shouldLoad() agrees, a web view that requests
 * m_strURL, so the address must be set before then. The progress indicator goes up on appearance
 * and comes down on load end, failure or disappearance.
 */
#include "client/Found/Controllers/TitledWebPage.h"

#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

void TitledWebPage::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    if (!hidesTabBarWhileShown()) ScreenFrames::hideTabBar(*this);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);

    const auto weak = weakSelf(*this);
    m_bar = FoundTopBar::build(*view(), barTitle(), [weak] {
        if (auto self = std::dynamic_pointer_cast<TitledWebPage>(weak.lock())) self->goBack();
    });

    const double top = ui::scaleHeight(64);
    // The 103 comes off the height, not the bottom edge: with a top of 64 the area ends 39 points
    // above the screen's bottom.
    const double height = fillsToBottom() ? ui::Screen::height() - top : ui::Screen::height() - 103;
    m_bigView = std::make_shared<ui::View>(ui::Rect(0, top, ui::Screen::width(), height));
    view()->addSubview(m_bigView);
    // Returning here leaves m_webView null, which the appearance methods test before touching the
    // shared indicator.
    if (!shouldLoad()) return;

    m_webView = std::make_shared<ui::WebView>(ui::Rect({0, 0}, m_bigView->frame().size));
    m_webView->setBackgroundColor(ui::Color::white());
    m_webView->setDataDetectorTypes(ui::WebView::kDetectAll);
    m_webView->setDelegate(sharedAs<ui::WebViewDelegate>());
    m_bigView->addSubview(m_webView);
    m_webView->loadRequest(m_strURL);
}

void TitledWebPage::viewWillAppear(bool animated) {
    if (hidesTabBarWhileShown()) ScreenFrames::hideTabBar(*this);
    // A page without a web view has nothing to wait for.
    if (m_webView) ui::ProgressHud::shared().showWithStatus(loadingStatus());
}

void TitledWebPage::viewWillDisappear(bool animated) {
    if (hidesTabBarWhileShown()) ScreenFrames::restoreTabBar(*this);
    // The indicator belongs to this page's load; it must not stay up over the screen below.
    if (m_webView) ui::ProgressHud::shared().dismiss();
}

void TitledWebPage::webViewDidFinishLoad(ui::WebView&) {
    ui::ProgressHud::shared().dismiss();
}

void TitledWebPage::didFailLoadWithError(ui::WebView&, const std::string& error) {
    core::log("web page failed to load: " + error);
    ui::ProgressHud::shared().dismiss();
}

void TitledWebPage::goBack() {
    if (m_bigView) m_bigView->removeFromSuperview();
    leave();
}

void ModalBackWebPage::leave() {
    auto navigation = navigationController();
    // The flag works once: a leave with m_back set clears it, so the next one takes the other
    // branch unless setBack(true) is called again.
    if (m_back) {
        m_back = false;
    } else {
        if (navigation) navigation->setNavigationBarHidden(true);
        if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(false);
    }
    if (navigation) navigation->popViewController(true);
}
