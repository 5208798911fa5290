#pragma once

#include "client/App/AppConfig.h"
#include "client/App/AppDelegate.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/Video/DWDownloadItems.h"
#include "client/Video/SectionTableViewCell.h"
#include "client/Video/SectionViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "tests/support/VeltaroTest.h"

#include <memory>
#include <string>

// The lesson screens over the stand-in server: a window whose first tab is a navigation stack, the
// application delegate's two download lists, alerts, and the parameters the server saw.
class LessonTest : public support::VeltaroTest {
protected:
    void SetUp() override {
        support::VeltaroTest::SetUp();
        ui::Screen::reset();
        ui::AlertCenter::shared().reset();
        ui::ImageLoader::clearCache();
        core::NotificationCenter::defaultCenter().reset();
        m_app = std::make_shared<AppDelegate>();
        ui::Application::shared().setDelegate(m_app);
        // Activation starts the playback proxy (on a free port) and reads the download lists.
        AppConfig::setPlaybackProxyPort(0);
        m_app->didBecomeActive(ui::Application::shared());
        SignInKeys::setAccessToken(core::Value("10001"));
    }
    void TearDown() override {
        m_window.reset();
        m_tabs.reset();
        m_nav.reset();
        ui::Application::shared().setDelegate(nullptr);
        m_app.reset();
        ui::AlertCenter::shared().reset();
        core::NotificationCenter::defaultCenter().reset();
        support::VeltaroTest::TearDown();
    }

    // The screen at the root of a stack in the tab bar of a key window, the loop not settled.
    template <class Screen> std::shared_ptr<Screen> present(std::shared_ptr<Screen> root) {
        m_nav = ui::NavigationController::make(root);
        m_nav->setNavigationBarHidden(true);
        m_tabs = std::make_shared<ui::TabBarController>();
        m_tabs->setViewControllers({m_nav});
        m_window = std::make_shared<ui::Window>();
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
        return root;
    }
    template <class Screen> std::shared_ptr<Screen> show(std::shared_ptr<Screen> root) {
        present(root);
        settle();
        return root;
    }
    template <class Screen> std::shared_ptr<Screen> topAs() const {
        return std::dynamic_pointer_cast<Screen>(m_nav->topViewController());
    }
    static std::string alertText() {
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertCenter::shared().top());
        return alert ? alert->title() + "/" + alert->message() : "";
    }
    bool tapText(const std::string& text) {
        auto view = ui::query::findTappableByText(m_window, text);
        if (!view) view = ui::query::findByText(m_window, text);
        if (!view) return false;
        const bool taken = ui::query::tap(view);
        settle();
        return taken;
    }
    bool shows(const std::string& text) const {
        return !ui::query::findAllContaining(m_window, text).empty();
    }
    // Taps the download icon of a lesson of the list and lets its debounce end. (advance() would wait
    // for the requests the server holds.)
    void tapIcon(const SectionViewController& lessons, ui::IndexPath row) {
        auto cell =
            std::dynamic_pointer_cast<SectionTableViewCell>(lessons.tableView()->cellForRowAtIndexPath(row));
        ASSERT_TRUE(cell);
        cell->rightButton->tap();
        clock().set(clock().now() + 0.25);
        settle();
    }
    // A download record of a lesson title and file.
    static std::shared_ptr<DWDownloadItem> record(const std::string& title, const std::string& path = "") {
        auto item = std::make_shared<DWDownloadItem>();
        item->setTitleStr(title);
        if (!path.empty()) item->setVideoPath(path);
        return item;
    }
    static std::string param(const server::LoggedRequest& request, const std::string& key) {
        for (std::size_t i = 0; i < request.paramKeys.size(); ++i)
            if (request.paramKeys[i] == key && i < request.paramValues.size()) return request.paramValues[i];
        for (const auto& [name, value] : request.form)
            if (name == key) return value;
        return "<absent>";
    }

    std::shared_ptr<AppDelegate> m_app;
    std::shared_ptr<ui::NavigationController> m_nav;
    std::shared_ptr<ui::TabBarController> m_tabs;
    std::shared_ptr<ui::Window> m_window;
};
