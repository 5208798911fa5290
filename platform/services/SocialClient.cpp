/*
 * Stands in for the social platforms inside the process: sign-ins and shares are answered from
 * scripted results held in the client. Both kinds of answer are posted to the main run loop, so a
 * callback does not run inside the call that asked. Connecting a platform must come before its
 * sign-in and before its return URLs are recognised. A share result and a share sheet may arrive
 * in either order; whichever comes first waits in a member for the other.
 */
#include "platform/services/SocialClient.h"

#include "platform/core/RunLoop.h"

#include <algorithm>

namespace services {

std::string socialPlatformName(SocialPlatform platform) {
    switch (platform) {
    case SocialPlatform::SinaWeibo:
        return "weibo";
    case SocialPlatform::QZone:
        return "qzone";
    case SocialPlatform::QQ:
        return "qq";
    case SocialPlatform::WeChatSession:
        return "wechat";
    case SocialPlatform::WeChatTimeline:
        return "moments";
    }
    return "unknown";
}

SocialClient& SocialClient::shared() {
    static SocialClient client;
    return client;
}

void SocialClient::registerApp(const std::string& appKey) {
    m_appKey = appKey;
}

void SocialClient::connectPlatform(SocialPlatform platform, std::vector<std::string> keys) {
    m_connections.push_back({platform, std::move(keys)});
}

bool SocialClient::isConnected(SocialPlatform platform) const {
    return std::any_of(m_connections.begin(), m_connections.end(),
                       [platform](const Connection& c) { return c.platform == platform; });
}

void SocialClient::scriptUser(SocialPlatform platform, SocialUser user) {
    m_scripted[platform] = {std::move(user), {}};
}

void SocialClient::scriptError(SocialPlatform platform, int code) {
    m_scripted[platform] = {std::nullopt, {code, "sign-in refused by the platform"}};
}

void SocialClient::getUserInfo(SocialPlatform platform, UserInfoCallback callback) {
    Answer answer{std::nullopt, {-1, "sign-in cancelled"}};
    // The connection check comes first, so a scripted answer for an unconnected platform stays
    // stored for a later sign-in.
    if (!isConnected(platform)) {
        answer.second = {-2, "platform not connected"};
    } else if (auto found = m_scripted.find(platform); found != m_scripted.end()) {
        answer = found->second;
        m_scripted.erase(found);
    }
    core::RunLoop::main().post([answer, callback = std::move(callback)] {
        if (!callback) return;
        if (answer.first)
            callback(true, *answer.first, {});
        else
            callback(false, {}, answer.second);
    });
}

bool SocialClient::handleOpenURL(const std::string& url, const std::string& sourceApplication,
                                 bool withWeChatDelegate) {
    // Recorded before any check, so URLs answered with false are kept too.
    m_handedUrls.push_back({url, sourceApplication, withWeChatDelegate});
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    // A platform's application returns to the scheme made from the identifier it was given.
    std::string scheme = url.substr(0, colon);
    for (const auto& connection : m_connections) {
        // An empty identifier is a suffix of every scheme and would match any URL.
        if (connection.keys.empty() || connection.keys.front().empty()) continue;
        const std::string& id = connection.keys.front();
        if (scheme.size() >= id.size() && scheme.compare(scheme.size() - id.size(), id.size(), id) == 0)
            return true;
    }
    return false;
}

namespace {

void answerShare(SocialClient::ShareCallback callback, SocialClient::ShareState state) {
    core::RunLoop::main().post([callback = std::move(callback), state] {
        SocialError error;
        if (state == SocialClient::ShareState::Fail) error = {-1, "share failed"};
        if (callback) callback(state, error);
    });
}

} // namespace

void SocialClient::showShareActionSheet(ShareContent content, ShareCallback callback) {
    m_shared.push_back(std::move(content));
    if (m_scriptedShare) {
        answerShare(std::move(callback), *m_scriptedShare);
        // The stored result serves one sheet; left set, it would answer the next one too.
        m_scriptedShare.reset();
        return;
    }
    m_openSheet = std::move(callback);
}

void SocialClient::scriptShareResult(ShareState state) {
    if (!m_openSheet) {
        m_scriptedShare = state;
        return;
    }
    answerShare(std::move(m_openSheet), state);
    // A moved-from std::function has an unspecified value, and isShareSheetOpen reads this member,
    // so it is emptied explicitly.
    m_openSheet = nullptr;
}

// An open sheet's callback is dropped without being called.
void SocialClient::reset() {
    *this = SocialClient();
}

} // namespace services
