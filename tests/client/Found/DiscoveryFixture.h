#pragma once

#include "client/App/Basics/SignInKeys.h"
#include "client/Found/Controllers/FoundViewController.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/WebViewLoader.h"
#include "platform/ui/Window.h"
#include "tests/support/VeltaroTest.h"

#include <memory>
#include <string>

// The discovery screens on the stand-in server: a window with a tab bar whose first tab is a
// navigation stack (bar hidden) over a root screen, web views that fetch their pages, and readers of
// alerts and of the request log.
class DiscoveryTest : public support::VeltaroTest {
protected:
    void SetUp() override {
        support::VeltaroTest::SetUp();
        ui::Screen::reset();
        ui::AlertCenter::shared().reset();
        ui::ImageLoader::clearCache();
        core::NotificationCenter::defaultCenter().reset();
        services::SocialClient::shared().reset();
        ui::WebViewLoader::install();
        // The server's clock is the test's: lives and news ages are computed against it.
        server().setNow(clock().now());
    }
    void TearDown() override {
        m_window.reset();
        m_tabs.reset();
        m_nav.reset();
        ui::AlertCenter::shared().reset();
        ui::WebViewLoader::uninstall();
        core::NotificationCenter::defaultCenter().reset();
        services::SocialClient::shared().reset();
        support::VeltaroTest::TearDown();
    }

    // Shows root at the bottom of the first tab's stack, and lets its requests settle.
    template <class Screen> std::shared_ptr<Screen> show(std::shared_ptr<Screen> root) {
        present(root);
        settle();
        return root;
    }
    // The same, without waiting for anything.
    void present(std::shared_ptr<ui::ViewController> root) {
        m_nav = ui::NavigationController::make(root);
        m_nav->setNavigationBarHidden(true);
        m_tabs = std::make_shared<ui::TabBarController>();
        m_tabs->setViewControllers({m_nav});
        m_window = std::make_shared<ui::Window>();
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
    }
    template <class Screen> std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen) {
        m_nav->pushViewController(screen, true);
        settle();
        return screen;
    }
    std::shared_ptr<ui::ViewController> top() const { return m_nav->topViewController(); }
    template <class Screen> std::shared_ptr<Screen> topAs() const {
        return std::dynamic_pointer_cast<Screen>(m_nav->topViewController());
    }

    static void signIn(const std::string& student) {
        SignInKeys::setAccessToken(core::Value(student));
        SignInKeys::setLogin(core::Value("YES"));
    }
    static void signOut() { SignInKeys::setLogin(core::Value("NO")); }

    static std::string alertText() {
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertCenter::shared().top());
        return alert ? alert->title() + "/" + alert->message() : "";
    }
    static void dismissAlert() { ui::AlertCenter::shared().answer("确定"); }

    // The first visible control whose title or text is text, tapped.
    bool tapText(const std::string& text) {
        auto view = ui::query::findTappableByText(m_window, text);
        if (!view) return false;
        const bool taken = ui::query::tap(view);
        settle();
        return taken;
    }
    bool shows(const std::string& text) const {
        return !ui::query::findAllContaining(m_window, text).empty();
    }

    std::shared_ptr<ui::NavigationController> m_nav;
    std::shared_ptr<ui::TabBarController> m_tabs;
    std::shared_ptr<ui::Window> m_window;
};
