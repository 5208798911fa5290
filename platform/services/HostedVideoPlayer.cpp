/*
 * Asks the video service for a video's play information and turns the reply into content to play.
 * startRequestPlayInfo sends a signed form; its reply, once found to be a JSON object, or an error
 * text goes to answered, which picks a quality, sets the content and calls one of the two blocks.
 * A request number ties a reply to the newest request, so a new request or a cancel silences the
 * older ones. The service address is shared by the whole process under a mutex.
 */
#include "platform/services/HostedVideoPlayer.h"

#include "platform/core/Log.h"
#include "platform/core/ParamText.h"
#include "platform/core/RunLoop.h"
#include "platform/net/FormEncoding.h"
#include "platform/net/HttpClient.h"

#include <cmath>
#include <mutex>

namespace services {

namespace {

std::mutex& addressMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& address() {
    static std::string value;
    return value;
}

// The play information is usable when it has entries, each with a content address.
bool hasPlayableEntries(const core::Value& qualities) {
    // An empty list is refused because answered falls back to entry 0. One entry without an
    // address refuses the whole list, so whichever entry is chosen has one.
    if (!qualities.isArray() || qualities.size() == 0) return false;
    for (std::size_t i = 0; i < qualities.size(); ++i)
        if (!qualities[i]["playurl"].isString() || qualities[i]["playurl"].text().empty()) return false;
    return true;
}

} // namespace

HostedVideoPlayer::HostedVideoPlayer(std::string userId, std::string apiKey)
    : m_userId(std::move(userId)), m_apiKey(std::move(apiKey)) {}

std::shared_ptr<HostedVideoPlayer> HostedVideoPlayer::create(std::string userId, std::string apiKey) {
    return std::make_shared<HostedVideoPlayer>(std::move(userId), std::move(apiKey));
}

std::string HostedVideoPlayer::serviceAddress() {
    std::lock_guard lock(addressMutex());
    // The copy is made while the lock is held; a returned reference would outlive it.
    return address();
}

void HostedVideoPlayer::setServiceAddress(std::string value) {
    std::lock_guard lock(addressMutex());
    address() = std::move(value);
}

void HostedVideoPlayer::startRequestPlayInfo() {
    const unsigned request = ++m_request;
    const std::string time = std::to_string(static_cast<long long>(std::floor(core::RunLoop::main().now())));
    // The hash covers the very time text the form carries, so both use one string: a clock at 12.9
    // gives "12" in each.
    const std::string hash =
        core::md5Hex("userid=" + m_userId + "&videoid=" + m_videoId + "&time=" + time + "&key=" + m_apiKey);
    net::HttpRequest http;
    http.url = serviceAddress() + "playinfo";
    http.form = {{"userid", m_userId}, {"videoid", m_videoId}, {"time", time}, {"hash", hash}};
    http.timeout = m_timeout;
    // The weak pointer lets the player go while a reply is pending. shared_from_this needs a
    // player held by a shared_ptr, as create makes it.
    net::HttpClient::shared().send(std::move(http), [weak = std::weak_ptr<MoviePlayer>(shared_from_this()),
                                                     request](const net::HttpResponse& reply) {
        auto self = std::static_pointer_cast<HostedVideoPlayer>(weak.lock());
        if (!self || request != self->m_request) return;
        if (!reply.answered())
            return self->answered({}, "the video service did not answer: " + reply.errorText);
        if (reply.status < 200 || reply.status > 299)
            return self->answered({}, "the video service answered HTTP " + std::to_string(reply.status));
        const auto json = core::Value::parseJson(reply.body);
        if (!json || !json->isObject())
            return self->answered({}, "the play information is not a JSON object");
        self->answered(*json, {});
    });
}

void HostedVideoPlayer::cancelRequestPlayInfo() {
    // The transfer itself is not stopped here; its reply finds another number and is dropped.
    ++m_request;
}

void HostedVideoPlayer::answered(const core::Value& reply, const std::string& error) {
    if (!error.empty()) {
        core::log("hosted video: " + m_videoId + ": " + error);
        if (m_failBlock) m_failBlock(error);
        return;
    }
    const core::Value& status = reply["status"];
    // The play information block thus gets refusals as well as successes and tells them apart by
    // the status; a refusal sets no content.
    if (status.isMissing() || status.integerValue() != 0) {
        // A refusal of the service is the caller's to show.
        if (m_playInfoBlock) m_playInfoBlock(reply);
        return;
    }
    const core::Value& qualities = reply["qualities"];
    if (!hasPlayableEntries(qualities)) {
        const std::string message = "the play information of " + m_videoId + " has no content address";
        core::log("hosted video: " + message);
        if (m_failBlock) m_failBlock(message);
        return;
    }
    // With the entries "low" and "high" and the default "high" this becomes 1; without a match it
    // stays 0.
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < qualities.size(); ++i)
        if (qualities[i]["quality"].text() == reply["defaultquality"].text()) {
            chosen = i;
            break;
        }
    // Kept before setContentURL, which calls qualityNameOf and so looks the new address up in
    // m_playInfo.
    m_playInfo = reply;
    setContentURL(qualities[chosen]["playurl"].text());
    if (view()->title().empty() && reply["title"].isString()) view()->setTitle(reply["title"].text());
    if (m_playInfoBlock) m_playInfoBlock(reply);
}

std::string HostedVideoPlayer::qualityNameOf(const std::string& content) const {
    const core::Value& qualities = m_playInfo["qualities"];
    for (std::size_t i = 0; i < qualities.size(); ++i)
        if (qualities[i]["playurl"].text() == content) return qualities[i]["desp"].text();
    return {};
}

} // namespace services
