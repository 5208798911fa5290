/*
 * Gives each account test a clean world and the means to act in it. SetUp resets the shared
 * platform objects, points the sandbox at a new temporary home and the client at a server started
 * for the test; TearDown takes this apart in an order that lets pending work finish first. The
 * helpers look up views by title or placeholder, act on them and run the main loop, so a test can
 * check results right after a call. Time is manual and moves only through the loop or the clock
 * the fixture keeps.
 */
#pragma once

#include "client/App/AppConfig.h"
#include "client/App/HTTPRequest/MHBaseManager.h"
#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "server/SchoolServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The application's account screens against the in-process stand-in server: a fresh home, a manual
// clock, a window, and helpers to find, tap and type as a person does.
class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& loop = core::RunLoop::main();
        loop.reset();
        m_clock = std::make_shared<core::ManualClock>();
        loop.setClock(m_clock);

        std::string pattern = std::filesystem::temp_directory_path().string() + "/veltaro-account-XXXXXX";
        // mkdtemp overwrites the six X characters in place, so it needs a writable,
        // zero-terminated copy. If it fails, the unchanged pattern becomes the home path.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        m_home = ::mkdtemp(name.data()) ? std::string(name.data()) : pattern;
        core::Sandbox::setRoot(m_home);

        ui::Screen::reset();
        ui::AlertCenter::shared().reset();
        ui::ProgressHud::shared().reset();
        ui::Keyboard::shared().reset();
        ui::Application::shared().reset();
        core::NotificationCenter::defaultCenter().reset();
        // Set after both resets above, which come first so that no earlier state mixes in. It
        // passes keyboard events on as notifications, which is how screens that observe the
        // default center hear of them.
        ui::Keyboard::shared().setNotifier([](const std::string& name, const core::Value& info) {
            core::NotificationCenter::defaultCenter().post(name, nullptr, info);
        });
        auto& social = services::SocialClient::shared();
        social.reset();
        social.connectPlatform(services::SocialPlatform::QZone, {"qq"});
        social.connectPlatform(services::SocialPlatform::SinaWeibo, {"weibo"});

        m_server = std::make_unique<server::SchoolServer>();
        // The base address is read only after a successful start. A fatal failure in SetUp skips
        // the test body, but TearDown still runs.
        ASSERT_TRUE(m_server->start()) << m_server->lastError();
        m_server->setVerificationCode(std::string("246810"));
        MHBaseManager::setServiceBaseAddress(m_server->baseUrl());
        AppConfig::setSiteBaseAddress(m_server->baseUrl());

        m_window = std::make_shared<ui::Window>();
        // A picture kept from an earlier test is shown without a fetch.
        ui::ImageLoader::clearCache();
    }

    void TearDown() override {
        // The window goes first, so its screens can be released before the loop settles. The
        // settling then runs what is still queued while the server can answer it.
        m_window.reset();
        core::RunLoop::main().settle();
        core::RunLoop::main().reset();
        ui::AlertCenter::shared().reset();
        // Idle keep-alive connections would hold the server's stop for its keep-alive time-out.
        net::HttpClient::shared().closeIdleConnections();
        m_server.reset();
        AppConfig::reset();
        // With an error code passed in, remove_all reports a failure there and does not throw out
        // of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    // Shows screen as the root of a navigation stack in the window (the presented sign-in stack
    // and the recovery screens live on one).
    std::shared_ptr<ui::NavigationController> show(const std::shared_ptr<ui::ViewController>& screen) {
        auto stack = ui::NavigationController::make(screen);
        stack->setNavigationBarHidden(true);
        m_window->setRootViewController(stack);
        m_window->makeKeyAndVisible();
        settle();
        return stack;
    }

    static void settle() { core::RunLoop::main().settle(); }
    static void advance(double seconds) { core::RunLoop::main().advance(seconds); }

    // The first view below root, depth first, that passes test; hidden views and what they hold
    // are skipped.
    static std::shared_ptr<ui::View> find(const std::shared_ptr<ui::View>& root,
                                          const std::function<bool(ui::View&)>& test) {
        // A hidden view ends the search of its whole branch, so a button inside a hidden panel is
        // not found even if the button itself is visible. With equal titles the parent or earlier
        // sibling wins.
        if (!root || root->isHidden()) return nullptr;
        if (test(*root)) return root;
        for (const auto& child : root->subviews())
            if (auto found = find(child, test)) return found;
        return nullptr;
    }
    // The title must match exactly, leading spaces included, as in "       QQ登录". Gives null when
    // no visible button has it, so callers that tap directly must be sure of the title.
    static std::shared_ptr<ui::Button> button(const std::shared_ptr<ui::ViewController>& screen,
                                              const std::string& title) {
        return std::dynamic_pointer_cast<ui::Button>(find(screen->view(), [&](ui::View& view) {
            auto* button = dynamic_cast<ui::Button*>(&view);
            return button && button->currentTitle() == title;
        }));
    }
    static std::shared_ptr<ui::TextField> field(const std::shared_ptr<ui::ViewController>& screen,
                                                const std::string& placeholder) {
        return std::dynamic_pointer_cast<ui::TextField>(find(screen->view(), [&](ui::View& view) {
            auto* field = dynamic_cast<ui::TextField*>(&view);
            return field && field->placeholder() == placeholder;
        }));
    }
    // Taps the button titled title and lets the debounce run.
    void tapButton(const std::shared_ptr<ui::ViewController>& screen, const std::string& title) {
        auto target = button(screen, title);
        ASSERT_TRUE(target) << "no button " << title;
        target->tap();
        // The tap may act only after a short debounce, and with a manual clock that time passes
        // only if the test moves it.
        advance(0.25);
        settle();
    }
    void typeInto(const std::shared_ptr<ui::ViewController>& screen, const std::string& placeholder,
                  const std::string& text) {
        auto target = field(screen, placeholder);
        ASSERT_TRUE(target) << "no field " << placeholder;
        target->becomeFirstResponder();
        target->typeText(text);
    }

    // The alert on top, as "title/message", or "" when none is up.
    static std::string topAlert() {
        // A prompt on top that is not an AlertView also gives "", so an empty result does not
        // prove that nothing is shown. alertHistory has no such filter.
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertCenter::shared().top());
        return alert ? alert->title() + "/" + alert->message() : std::string();
    }
    // Every alert shown so far, as "title/message".
    static std::vector<std::string> alertHistory() {
        std::vector<std::string> shown;
        for (const auto& prompt : ui::AlertCenter::shared().history())
            shown.push_back(prompt->title() + "/" + prompt->message());
        return shown;
    }
    static void answerAlert(const std::string& button) {
        ASSERT_TRUE(ui::AlertCenter::shared().answer(button));
    }

    static core::Value stored(const char* key) { return core::UserDefaults::standard().objectForKey(key); }

    // How many requests reached a method ("StudentWebService.asmx/CheckLoginTwo").
    int requestCount(const std::string& path) const {
        // Matches any part of the logged path, so the host prefix and a query do not matter, but a
        // longer method name containing the given one would be counted too.
        int count = 0;
        for (const auto& entry : m_server->requestLog())
            if (entry.path.find(path) != std::string::npos) ++count;
        return count;
    }

    // Shared with the main loop, so setting it here changes the time the loop goes by.
    std::shared_ptr<core::ManualClock> m_clock;
    std::string m_home;
    std::unique_ptr<server::SchoolServer> m_server;
    std::shared_ptr<ui::Window> m_window;
};
