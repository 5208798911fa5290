#pragma once

#include "platform/core/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class Application;
class Window;

// What the application tells its delegate.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application&, const core::Value& options) { return true; }
    virtual void willResignActive(Application&) {}
    virtual void didBecomeActive(Application&) {}
    // A URL handed back by another application.
    virtual bool openURL(Application&, const std::string& url, const std::string& sourceApplication,
                         const core::Value& annotation) {
        return false;
    }
    virtual bool handleOpenURL(Application&, const std::string& url) { return false; }
};

enum class StatusBarStyle { Default, LightContent };

// The running application: its delegate (held for the whole run), the key window, the status bar,
// the bundle's version, URLs it opens in other applications, and its end. Ending goes through an exit
// hook, so tests and the shell see it instead of the process ending.
class Application {
public:
    static Application& shared();

    std::shared_ptr<ApplicationDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }

    // The lifecycle, as the system drives it: launching also makes the application active.
    bool launch(const core::Value& options = core::Value::object());
    void resignActive();
    void becomeActive();
    bool isActive() const { return m_active; }
    // A URL handed back by another application (both delegate forms of the platform).
    bool deliverURL(const std::string& url, const std::string& sourceApplication = {},
                    const core::Value& annotation = {});
    bool deliverHandleURL(const std::string& url);

    std::shared_ptr<Window> keyWindow() const { return m_keyWindow.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& window) { m_keyWindow = window; }

    StatusBarStyle statusBarStyle() const { return m_statusBarStyle; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false) { m_statusBarStyle = style; }
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden, bool animated = false) { m_statusBarHidden = hidden; }
    // The status bar's orientation: 1 portrait, 2 upside down, 3 landscape right, 4 landscape left.
    int statusBarOrientation() const { return m_statusBarOrientation; }
    void setStatusBarOrientation(int orientation, bool animated = false) {
        m_statusBarOrientation = orientation;
    }
    bool isNetworkActivityIndicatorVisible() const { return m_networkActivity; }
    void setNetworkActivityIndicatorVisible(bool visible) { m_networkActivity = visible; }

    // The bundle's version (its "CFBundleVersion"), from configuration.
    const std::string& bundleVersion() const { return m_bundleVersion; }
    void setBundleVersion(std::string version) { m_bundleVersion = std::move(version); }

    // Opening a URL in another application (the store, a browser): recorded, answered yes.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return m_openedURLs; }

    // Ends the application with a status through the exit hook (by default the process ends).
    void exitApplication(int status);
    void setExitHook(std::function<void(int)> hook) { m_exitHook = std::move(hook); }

    // Forgets the delegate, windows and records (a relaunch, or between tests); keeps the exit hook
    // and the bundle version.
    void reset();

private:
    Application() = default;

    std::shared_ptr<ApplicationDelegate> m_delegate;
    std::weak_ptr<Window> m_keyWindow;
    bool m_active = false;
    StatusBarStyle m_statusBarStyle = StatusBarStyle::Default;
    bool m_statusBarHidden = false;
    int m_statusBarOrientation = 1;
    bool m_networkActivity = false;
    std::string m_bundleVersion = "1.0.0";
    std::vector<std::string> m_openedURLs;
    std::function<void(int)> m_exitHook;
};

} // namespace ui
