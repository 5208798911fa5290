#pragma once

#include "platform/core/Value.h"
#include "platform/services/MoviePlayer.h"

#include <functional>
#include <string>

namespace services {

// The hosted-video client's player: a movie player that first asks the video service for the play
// information of a video id. The request is signed with the account's API key, which is never sent or
// logged. On success the default quality (else the first) becomes the content, then the play
// information is handed on; a failure is handed on as a message. Callbacks come on the main loop;
// none comes after cancel.
class HostedVideoPlayer : public MoviePlayer {
public:
    using FailBlock = std::function<void(const std::string& error)>;
    using PlayInfoBlock = std::function<void(const core::Value& playInfo)>;

    HostedVideoPlayer(std::string userId, std::string apiKey);
    static std::shared_ptr<HostedVideoPlayer> create(std::string userId, std::string apiKey);

    // The video service's address ("http://host:port/video/"), shared by every player and the proxy.
    static std::string serviceAddress();
    static void setServiceAddress(std::string address);

    const std::string& videoId() const { return m_videoId; }
    void setVideoId(std::string videoId) { m_videoId = std::move(videoId); }
    double timeoutSeconds() const { return m_timeout; }
    void setTimeoutSeconds(double seconds) { m_timeout = seconds; }
    void setFailBlock(FailBlock block) { m_failBlock = std::move(block); }
    void setGetPlayUrlsBlock(PlayInfoBlock block) { m_playInfoBlock = std::move(block); }

    void startRequestPlayInfo();
    void cancelRequestPlayInfo();

protected:
    std::string qualityNameOf(const std::string& address) const override;

private:
    void answered(const core::Value& reply, const std::string& error);

    std::string m_userId;
    std::string m_apiKey;
    std::string m_videoId;
    double m_timeout = 10;
    FailBlock m_failBlock;
    PlayInfoBlock m_playInfoBlock;
    core::Value m_playInfo;
    unsigned m_request = 0;
};

} // namespace services
