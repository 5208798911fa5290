#pragma once

#include "client/Video/DWDownloadItems.h"
#include "platform/core/Value.h"
#include "platform/services/PlaybackProxy.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"

#include <memory>
#include <string>

namespace core {
struct Notification;
}
namespace net {
class Reachability;
}
namespace ui {
class TabBarController;
class ViewController;
class Window;
} // namespace ui

// The application delegate: the launch with the public-login switch and the first root screen, the
// reactions to reachability with the version check, activation and resignation with the playback
// proxy and the download lists, and the URLs handed back by other applications. It owns the window,
// the proxy and both download lists for the whole run.
class AppDelegate : public ui::ApplicationDelegate,
                    public ui::AlertViewDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr int kUpdateAlertTag = 4000;
    static constexpr int kNetworkAlertTag = 4001;
    static constexpr const char* kTabTitles[2] = {"发现", "我的"};

    AppDelegate() = default;
    ~AppDelegate() override;

    // The delegate of the running application, if it is one of ours.
    static std::shared_ptr<AppDelegate> current();

    // Launch.
    bool didFinishLaunching(ui::Application& application, const core::Value& options) override;
    void fenxiang();
    void getConect();
    void getLogion();
    void start();
    void createTabBarWithVC(const std::shared_ptr<ui::ViewController>& mine);

    // The tab bar with the discovery home and the given mine screen, as every builder makes it.
    static std::shared_ptr<ui::TabBarController> buildTabBar(const std::shared_ptr<ui::ViewController>& mine);
    // A new mine screen, created plain.
    static std::shared_ptr<ui::ViewController> newMineScreen();

    // Reachability and the version check.
    void reachabilityChanged(const core::Notification& notification);
    void updateInterfaceWithReachability(const std::shared_ptr<net::Reachability>& reachability);
    std::string getCurrentLocalVersion() const;
    // The newest version the server announces: its LastVersion as it came (missing when the reply had
    // none), or the bundle's own version when no data came back.
    core::Value getCurrentAppStoreVersion() const;
    void compareVersion();
    // Whether serverVersion is newer than localVersion, comparing the dot-separated numbers in order
    // (a missing part counts as 0; each part is its leading decimal number).
    static bool isNewerVersion(const std::string& serverVersion, const std::string& localVersion);
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    void exitApplication();

    // Lifecycle.
    void didBecomeActive(ui::Application& application) override;
    void willResignActive(ui::Application& application) override;
    bool openURL(ui::Application& application, const std::string& url, const std::string& sourceApplication,
                 const core::Value& annotation) override;
    bool handleOpenURL(ui::Application& application, const std::string& url) override;

    const std::shared_ptr<ui::Window>& window() const { return m_window; }
    const std::shared_ptr<net::Reachability>& hostReach() const { return m_hostReach; }
    bool isConnect() const { return m_isConnect; }
    services::PlaybackProxy* drmServer() const { return m_drmServer.get(); }
    // The two download lists; either is nothing after an account switch until the next activation.
    const std::shared_ptr<DWDownloadItems>& downloadingItems() const { return m_downloadingItems; }
    void setDownloadingItems(std::shared_ptr<DWDownloadItems> items) {
        m_downloadingItems = std::move(items);
    }
    const std::shared_ptr<DWDownloadItems>& downloadFinishItems() const { return m_downloadFinishItems; }
    void setDownloadFinishItems(std::shared_ptr<DWDownloadItems> items) {
        m_downloadFinishItems = std::move(items);
    }
    // Writes the lists held that changed to their files at once: after an addition (the downloading
    // list), a finish (both, the finished list first) and a deletion (the list it left), so that a process
    // that is killed loses neither finished nor queued lessons. A list that did not change is not encoded
    // again.
    void writeDownloadLists(ChangedLists changed = ChangedLists::Both);

private:
    // Stops the proxy and writes the download lists and the user defaults (resigning and closing).
    void saveRunState();

    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<net::Reachability> m_hostReach;
    bool m_isConnect = false;
    std::unique_ptr<services::PlaybackProxy> m_drmServer;
    std::shared_ptr<DWDownloadItems> m_downloadingItems;
    std::shared_ptr<DWDownloadItems> m_downloadFinishItems;
};
