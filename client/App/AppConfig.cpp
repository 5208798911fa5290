/*
 * Holds the settings that can change during a run in one shared object and derives the site's
 * addresses from it at each call. A new site base therefore shows in the next address asked for,
 * while the hosted player holds an address handed to it and has to be told of each change.
 */
#include "client/App/AppConfig.h"

#include "client/App/Basics/blankString.h"
#include "client/App/HTTPRequest/MHBaseManager.h"
#include "platform/services/HostedVideoPlayer.h"
#include "platform/services/PlaybackProxy.h"

#include <utility>

namespace {

struct Settings {
    std::string siteBase;
    int proxyPort = services::PlaybackProxy::kDefaultPort;
    double versionCheckTimeout = AppConfig::kVersionCheckTimeout;
    std::string merchantKey;
    std::function<std::string()> merchantKeySource;
};

Settings& settings() {
    static Settings s;
    return s;
}

std::string withSlash(std::string url) {
    if (!url.empty() && url.back() != '/') url.push_back('/');
    return url;
}

} // namespace

std::string AppConfig::siteBaseAddress() {
    if (!settings().siteBase.empty()) return settings().siteBase;
    return withSlash(MHBaseManager::serviceBaseAddress());
}

void AppConfig::setSiteBaseAddress(std::string url) {
    settings().siteBase = url.empty() ? url : withSlash(url);
    // Must follow the assignment above, since the video address is derived from the base just
    // stored. An empty url brings back the service base address.
    services::HostedVideoPlayer::setServiceAddress(videoServiceAddress());
}

std::string AppConfig::videoServiceAddress() {
    return siteBaseAddress() + "video/";
}

std::string AppConfig::defaultAvatarAddress() {
    return siteBaseAddress() + "images/avatar/default.png";
}

std::string AppConfig::avatarAddress(const std::string& given) {
    return isBlankString(given) ? defaultAvatarAddress() : given;
}

std::string AppConfig::storePageAddress() {
    return "https://apps.veltaro.com/client/veltaro-school";
}

std::string AppConfig::reachabilityHost() {
    return "www.veltaro.com";
}

int AppConfig::playbackProxyPort() {
    return settings().proxyPort;
}

void AppConfig::setPlaybackProxyPort(int port) {
    settings().proxyPort = port;
}

double AppConfig::versionCheckTimeout() {
    return settings().versionCheckTimeout;
}

void AppConfig::setVersionCheckTimeout(double seconds) {
    settings().versionCheckTimeout = seconds;
}

AppConfig::Merchant AppConfig::merchant() {
    // The source is taken out before it is called, so it runs at most once, even if it throws or
    // returns an empty key; later calls use the stored result.
    if (auto source = std::exchange(settings().merchantKeySource, nullptr)) settings().merchantKey = source();
    return {.partner = kMerchantPartner,
            .seller = "pay@veltaro.com",
            .privateKey = settings().merchantKey,
            .notifyAddress = siteBaseAddress(),
            .showAddress = "m.paygate.veltaro.com"};
}

void AppConfig::setMerchantPrivateKey(std::string base64) {
    settings().merchantKey = std::move(base64);
    // A source still waiting would otherwise overwrite this key at the next merchant().
    settings().merchantKeySource = nullptr;
}

void AppConfig::setMerchantPrivateKeySource(std::function<std::string()> source) {
    settings().merchantKey.clear();
    settings().merchantKeySource = std::move(source);
}

void AppConfig::reset() {
    settings() = Settings();
    services::HostedVideoPlayer::setServiceAddress({});
}
