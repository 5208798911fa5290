/*
 * Keeps the application's one shared state and turns lifecycle and URL events into delegate calls.
 * Each such call works through a local copy of the delegate pointer, so the delegate survives even
 * if it is replaced or reset during the call.
 */
#include "platform/ui/Application.h"

#include "platform/core/Log.h"

#include <cstdlib>

namespace ui {

Application& Application::shared() {
    static Application application;
    return application;
}

bool Application::launch(const core::Value& options) {
    auto d = m_delegate;
    // Activation follows whatever the delegate answers, and without a delegate the launch counts
    // as accepted.
    bool answer = d ? d->didFinishLaunching(*this, options) : true;
    becomeActive();
    return answer;
}

void Application::resignActive() {
    if (!m_active) return;
    // Set before the call, so the delegate already reads the new state from isActive().
    m_active = false;
    if (auto d = m_delegate) d->willResignActive(*this);
}

void Application::becomeActive() {
    if (m_active) return;
    m_active = true;
    if (auto d = m_delegate) d->didBecomeActive(*this);
}

bool Application::deliverURL(const std::string& url, const std::string& sourceApplication,
                             const core::Value& annotation) {
    auto d = m_delegate;
    return d && d->openURL(*this, url, sourceApplication, annotation);
}

bool Application::deliverHandleURL(const std::string& url) {
    auto d = m_delegate;
    return d && d->handleOpenURL(*this, url);
}

bool Application::openURL(const std::string& url) {
    core::log("open URL " + url);
    m_openedURLs.push_back(url);
    return true;
}

void Application::exitApplication(int status) {
    if (m_exitHook) {
        // With a hook installed, control returns to the caller.
        m_exitHook(status);
        return;
    }
    std::exit(status);
}

void Application::reset() {
    m_delegate.reset();
    m_keyWindow.reset();
    m_active = false;
    m_statusBarStyle = StatusBarStyle::Default;
    m_statusBarHidden = false;
    m_networkActivity = false;
    m_openedURLs.clear();
}

} // namespace ui
