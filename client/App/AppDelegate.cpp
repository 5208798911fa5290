#include "client/App/AppDelegate.h"

#include "client/App/AppConfig.h"
#include "client/App/Basics/CleanClass.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/FoundViewController.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "client/App/UserInfoViewController.h"
#include "client/App/WelcomeViewController.h"
#include "client/Video/DWDownloadItems.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/core/TextUtil.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/FetchSync.h"
#include "platform/net/Reachability.h"
#include "platform/services/HostedVideoPlayer.h"
#include "platform/services/PaymentClient.h"
#include "platform/services/PlaybackProxy.h"
#include "platform/services/SocialClient.h"
#include "platform/services/VideoDebugLog.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <string_view>

namespace {

std::string describe(const net::Error& error) {
    return "Error Domain=" + error.domain + " Code=" + std::to_string(error.code) + " \"" +
           error.description + "\"";
}

// A sign-in row's student id is usable only when it is a real id: the service answers "-3" and "-4"
// in its place to refuse.
bool isRealStudentId(const core::Value& id) {
    if (id.isNothing() || id.isArray() || id.isObject()) return false;
    std::string text = id.text();
    return !text.empty() && text != "-3" && text != "-4";
}

// A student who signed in himself (login other than "NO") stays in the normal mode whatever the
// switch says: the shared account never takes his place.
void keepNormalModeOfSignedInStudent() {
    if (SignInKeys::login() != core::Value(SignInKeys::kLoginNo))
        SignInKeys::setStatus(core::Value(SignInKeys::kStatusNormal));
}

// The leading decimal number of a version part ("10b" is 10); no digits give 0.
long long versionPart(std::string_view part) {
    long long value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') break;
        if (value < 1'000'000'000'000LL) value = value * 10 + (c - '0');
    }
    return value;
}

std::vector<long long> versionParts(std::string_view text) {
    std::vector<long long> parts;
    while (true) {
        auto dot = text.find('.');
        parts.push_back(versionPart(text.substr(0, dot)));
        if (dot == std::string_view::npos) break;
        text.remove_prefix(dot + 1);
    }
    return parts;
}

} // namespace

AppDelegate::~AppDelegate() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<AppDelegate> AppDelegate::current() {
    return std::dynamic_pointer_cast<AppDelegate>(ui::Application::shared().delegate());
}

// ---- Launch ----

bool AppDelegate::didFinishLaunching(ui::Application& application, const core::Value&) {
    services::SocialClient::shared().registerApp(AppConfig::kShareAppKey);
    fenxiang();
    m_isConnect = false;
    services::VideoDebugLog::setHttpLogEnabled(true);

    std::weak_ptr<AppDelegate> weakSelf = weak_from_this();
    core::NotificationCenter::defaultCenter().addObserver(this, net::Reachability::kChangedNotification,
                                                          [weakSelf](const core::Notification& notification) {
                                                              if (auto self = weakSelf.lock())
                                                                  self->reachabilityChanged(notification);
                                                          });
    m_hostReach = net::Reachability::reachabilityWithHostName(AppConfig::reachabilityHost());
    m_hostReach->startNotifier();

    m_window = std::make_shared<ui::Window>(ui::Screen::bounds());
    m_window->setBackgroundColor(ui::Color::white());
    application.setStatusBarStyle(ui::StatusBarStyle::LightContent, false);

    getConect();
    // A file write cut short by a kill leaves its temporary file behind; nothing would ever finish it. The
    // home is swept on a later pass of the loop, while the first screen's request is out, not before it.
    core::RunLoop::main().post([] {
        if (int removed = core::removeStaleTemporaryFiles(core::Sandbox::home()); removed > 0)
            core::log(core::format("已清除 %@ 个未完成的临时文件", {std::to_string(removed)}));
    });

    if (!SignInKeys::everLaunched()) {
        SignInKeys::setEverLaunched(true);
        SignInKeys::setFirstLaunch(true);
    } else {
        SignInKeys::setFirstLaunch(false);
    }
    return true;
}

void AppDelegate::fenxiang() {
    auto& social = services::SocialClient::shared();
    using services::SocialPlatform;
    social.connectPlatform(SocialPlatform::SinaWeibo, {AppConfig::kWeiboAppKey, AppConfig::kWeiboAppSecret,
                                                       AppConfig::kWeiboRedirectUri});
    social.connectPlatform(SocialPlatform::QZone, {AppConfig::kQQAppId, AppConfig::kQQAppKey,
                                                   AppConfig::kQQApiClass, AppConfig::kQQAuthClass});
    social.connectPlatform(SocialPlatform::QQ,
                           {AppConfig::kQQAppId, AppConfig::kQQApiClass, AppConfig::kQQAuthClass});
    social.connectPlatform(
        SocialPlatform::WeChatSession,
        {AppConfig::kWeChatAppId, AppConfig::kWeChatAppSecret, AppConfig::kWeChatApiClass});
    social.connectPlatform(
        SocialPlatform::WeChatTimeline,
        {AppConfig::kWeChatAppId, AppConfig::kWeChatAppSecret, AppConfig::kWeChatApiClass});
}

void AppDelegate::getConect() {
    std::weak_ptr<AppDelegate> weakSelf = weak_from_this();
    VTHTTPManager::sharedInstance()->GetStateshowHud(
        true,
        [weakSelf](const net::RequestOperation&, const core::Value& reply) {
            auto self = weakSelf.lock();
            if (!self) return;
            // Only an object is a switch reply; anything else is no answer, and the next
            // reachability change asks again.
            if (!reply.isObject()) {
                core::log(core::format("%@", {reply.text()}));
                return;
            }
            // A null or missing value removes its key rather than leaving an earlier one.
            SignInKeys::setUserState(reply["user"]);
            SignInKeys::setPwdState(reply["pwd"]);
            SignInKeys::setStatus(reply["status"]);
            if (!self->m_isConnect) {
                self->m_isConnect = true;
                self->start();
            } else {
                // A later reply of this run (a network change asks again) keeps the screens in use: a
                // new root would drop the student's screen, bring the welcome pages of a first launch
                // back and store login "NO" over his own sign-in. Only the mode follows the switch, as
                // start would set it with the root already built.
                keepNormalModeOfSignedInStudent();
            }
            // start may have replaced the stored status with "1".
            if (SignInKeys::status() == core::Value(SignInKeys::kStatusPublicLogin)) self->getLogion();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log(core::format("%@", {describe(error)}));
        });
}

void AppDelegate::getLogion() {
    VTHTTPManager::sharedInstance()->customerLoginWithSName(
        SignInKeys::userState().isString() ? core::OptText(SignInKeys::userState().string()) : std::nullopt,
        SignInKeys::pwdState().isString() ? core::OptText(SignInKeys::pwdState().string()) : std::nullopt,
        true,
        [](const net::RequestOperation&, const core::Value& reply) {
            core::log(core::format("%@", {reply.text()}));
            // A student who signed in himself while the shared account was asked for keeps his sign-in.
            if (SignInKeys::login() != core::Value(SignInKeys::kLoginNo)) return;
            for (const core::Value& row : reply.items()) {
                const core::Value& id = row["S_ID"];
                if (!isRealStudentId(id)) {
                    core::log("shared-account sign-in refused: S_ID " + id.text());
                    continue;
                }
                SignInKeys::setAccessToken(core::Value(id.text()));
                SignInKeys::setName(row["S_RealName"]);
                const core::Value& head = row["S_Head"];
                SignInKeys::setHeadImg(head.isNothing() ? core::Value(AppConfig::defaultAvatarAddress())
                                                        : head);
                SignInKeys::synchronize();
            }
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log(core::format("%@", {describe(error)}));
        });
}

void AppDelegate::start() {
    if (SignInKeys::firstLaunch()) {
        auto welcome = ui::NavigationController::make(std::make_shared<WelcomeViewController>());
        welcome->setNavigationBarHidden(true);
        if (SignInKeys::status() == core::Value(SignInKeys::kStatusPublicLogin))
            createTabBarWithVC(newMineScreen());
        SignInKeys::setLogin(core::Value(SignInKeys::kLoginNo));
        m_window->setRootViewController(welcome);
        // The window must be showing once it has a root.
        if (!m_window->isVisible()) m_window->makeKeyAndVisible();
        return;
    }
    keepNormalModeOfSignedInStudent();
    createTabBarWithVC(newMineScreen());
}

std::shared_ptr<ui::ViewController> AppDelegate::newMineScreen() {
    return std::make_shared<UserInfoViewController>();
}

std::shared_ptr<ui::TabBarController>
AppDelegate::buildTabBar(const std::shared_ptr<ui::ViewController>& mine) {
    using Mode = ui::Image::RenderingMode;
    auto original = [](const char* name) {
        return ui::Image::named(name)->withRenderingMode(Mode::AlwaysOriginal);
    };

    // The tab bar shows the stacks' items; each stack's item is its root screen's.
    auto found = std::make_shared<FoundViewController>();
    auto foundStack = ui::NavigationController::make(found);
    found->setTabBarItem(std::make_shared<ui::TabBarItem>(kTabTitles[0], original("discover.png"),
                                                          original("discover_f.png")));
    foundStack->setTabBarItem(found->tabBarItem());
    auto mineStack = ui::NavigationController::make(mine);
    mine->setTabBarItem(
        std::make_shared<ui::TabBarItem>(kTabTitles[1], original("my.png"), original("my_f.png")));
    mineStack->setTabBarItem(mine->tabBarItem());

    auto tabBar = std::make_shared<ui::TabBarController>();
    tabBar->tabBar()->setTranslucent(false);
    tabBar->setViewControllers({foundStack, mineStack});
    tabBar->tabBar()->setTintColor(ui::Color::rgb(41, 204, 216));
    foundStack->setNavigationBarHidden(true);
    mineStack->setNavigationBarHidden(true);
    tabBar->setSelectedIndex(0);
    return tabBar;
}

void AppDelegate::createTabBarWithVC(const std::shared_ptr<ui::ViewController>& mine) {
    m_window->setRootViewController(buildTabBar(mine));
    m_window->makeKeyAndVisible();
}

// ---- Reachability and the version check ----

void AppDelegate::reachabilityChanged(const core::Notification& notification) {
    if (auto monitor = notification.senderAs<net::Reachability>()) updateInterfaceWithReachability(monitor);
}

void AppDelegate::updateInterfaceWithReachability(const std::shared_ptr<net::Reachability>& reachability) {
    auto self = shared_from_this();
    switch (reachability->currentReachabilityStatus()) {
    case net::Reachability::NotReachable: {
        auto alert = ui::AlertView::make("温馨提示", "当前没有网络连接哦!", self, "OK");
        alert->setTag(kNetworkAlertTag);
        alert->show();
        getConect();
        break;
    }
    case net::Reachability::ReachableViaWiFi:
        compareVersion();
        break;
    case net::Reachability::ReachableViaWWAN: {
        auto alert = ui::AlertView::make("温馨提示", "建议您在wifi下使用哦!", self, "OK");
        alert->setTag(kNetworkAlertTag);
        alert->show();
        compareVersion();
        break;
    }
    }
    if (!m_isConnect) getConect();
    ui::ProgressHud::shared().dismiss();
}

std::string AppDelegate::getCurrentLocalVersion() const {
    return ui::Application::shared().bundleVersion();
}

core::Value AppDelegate::getCurrentAppStoreVersion() const {
    // Synchronous on the main thread: bounded well below the network's default time-out.
    net::HttpResponse response =
        net::fetchSync(MHBaseManager::serviceBaseAddress() + "AppVersions.asmx/CheckIOSVersion",
                       AppConfig::versionCheckTimeout());
    if (response.body.empty()) return core::Value(getCurrentLocalVersion());
    auto reply = core::Value::parseJson(response.body);
    if (!reply) return core::Value();
    return (*reply)["LastVersion"];
}

bool AppDelegate::isNewerVersion(const std::string& serverVersion, const std::string& localVersion) {
    std::vector<long long> server = versionParts(serverVersion);
    std::vector<long long> local = versionParts(localVersion);
    std::size_t count = std::max(server.size(), local.size());
    server.resize(count, 0);
    local.resize(count, 0);
    return server > local;
}

void AppDelegate::compareVersion() {
    std::string local = getCurrentLocalVersion();
    core::Value server = getCurrentAppStoreVersion();
    if (!server.isString()) {
        core::log("version check: no newest version in the reply (" + server.text() + ")");
        return;
    }
    if (!isNewerVersion(server.string(), local)) return;
    auto alert = ui::AlertView::make("检查更新", "发现新版本，是否更新，不更新暂时不能用哦",
                                     shared_from_this(), "", {"关闭程序", "更新程序"});
    alert->setTag(kUpdateAlertTag);
    alert->show();
}

void AppDelegate::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (alert.tag() != kUpdateAlertTag) return;
    if (index == 1)
        ui::Application::shared().openURL(AppConfig::storePageAddress());
    else if (index == 0)
        exitApplication();
}

void AppDelegate::exitApplication() {
    // Ending the process skips the resignation: keep what this run has done first.
    saveRunState();
    CleanClass::cleanBoth();
    ui::Animation::begin("exitApplication");
    ui::Animation::setDuration(0.5);
    ui::Animation::setDidStop([](const std::string& name, bool) {
        if (name == "exitApplication") ui::Application::shared().exitApplication(0);
    });
    ui::Animation::setTransition(ui::AnimationTransition::FlipFromRight, m_window);
    if (m_window) m_window->setBounds({0, 0, 0, 0});
    ui::Animation::commit();
}

// ---- Lifecycle ----

void AppDelegate::didBecomeActive(ui::Application&) {
    // The previous proxy lets go of the port before the new one takes it.
    m_drmServer.reset();
    services::HostedVideoPlayer::setServiceAddress(AppConfig::videoServiceAddress());
    m_drmServer = std::make_unique<services::PlaybackProxy>(
        AppConfig::playbackProxyPort(),
        services::PlaybackProxy::Routes{AppConfig::videoServiceAddress(), core::Sandbox::documents()});
    // Another process may hold the usual port (a second copy of the application, any server): the proxy
    // then listens on a free one, and the players read the port it really has.
    if (!m_drmServer->start(services::PlaybackProxy::PortChoice::OrAnyFree)) {
        core::log(core::format("%s():%d ERROR drmServer 启动失败",
                               {"applicationDidBecomeActive", std::to_string(__LINE__)}));
        // No lesson can play, online or downloaded: the person at the terminal is told, not only the log.
        std::fprintf(stderr, "veltaro: the playback proxy cannot start (%s): no lesson can play\n",
                     m_drmServer->startError().c_str());
    } else if (m_drmServer->listenPort() != AppConfig::playbackProxyPort()) {
        // The port taken is kept for the run: an open player keeps the port it read, and the next
        // activation's proxy takes the same one while it is free.
        AppConfig::setPlaybackProxyPort(m_drmServer->listenPort());
    }

    // One truth for the lists: the lists held (the offline screen works on the same objects) are put in
    // order where they are, records with a running transfer untouched; the files are read only when no
    // list is held (the first activation, after an account switch).
    const bool read = !m_downloadingItems || !m_downloadFinishItems;
    if (!m_downloadingItems)
        m_downloadingItems = std::make_shared<DWDownloadItems>(DWDownloadItems::kDownloadingFileName);
    if (!m_downloadFinishItems)
        m_downloadFinishItems = std::make_shared<DWDownloadItems>(DWDownloadItems::kFinishedFileName);
    // A run that ended mid-way may have left a lesson in both files, a finish unstored, or video files
    // that no list names; a finished lesson's file may have changed since. Mending puts the states in
    // order as well.
    if (read)
        DWDownloadItems::mendAfterReading(*m_downloadingItems, *m_downloadFinishItems);
    else
        m_downloadingItems->normaliseOnActivation();
}

void AppDelegate::writeDownloadLists(ChangedLists changed) {
    DWDownloadItems::writeLists(m_downloadingItems.get(), m_downloadFinishItems.get(), changed);
}

void AppDelegate::saveRunState() {
    if (m_drmServer) m_drmServer->stop();
    writeDownloadLists();
    // A sign-in was flushed when it was made; the rest of a first run is made again if a power cut loses it.
    core::UserDefaults::standard().synchronize(core::Durability::FlushedWhenReplacing);
}

void AppDelegate::willResignActive(ui::Application&) {
    saveRunState();
    // Both lists as just stored, described in the log: from the lists held, which the files were written
    // from, rather than read back from the disk at every resignation.
    for (const auto& list : {m_downloadingItems, m_downloadFinishItems}) {
        if (!core::logIsOn()) break;
        core::Value dictionaries = core::Value::array();
        if (list)
            for (const auto& item : *list->items())
                if (item) dictionaries.append(item->getItemDictionary());
        core::log(core::format("%@", {dictionaries.text()}));
    }
    CleanClass::cleanBoth();
}

bool AppDelegate::openURL(ui::Application&, const std::string& url, const std::string& sourceApplication,
                          const core::Value&) {
    auto logResult = [](const core::Value& result) {
        core::log(core::format("result = %@", {result.text()}));
    };
    auto& payment = services::PaymentClient::shared();
    payment.processOrderWithPaymentResult(url, logResult);
    if (core::urlHost(url) == "platformapi") payment.processAuthResult(url, logResult);
    services::SocialClient::shared().handleOpenURL(url, sourceApplication, true);
    return true;
}

bool AppDelegate::handleOpenURL(ui::Application&, const std::string& url) {
    return services::SocialClient::shared().handleOpenURL(url, {}, true);
}
