#pragma once

#include "platform/core/Value.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace services {

enum class SocialPlatform { SinaWeibo, QZone, QQ, WeChatSession, WeChatTimeline };

// "weibo", "qzone", "qq", "wechat", "moments".
std::string socialPlatformName(SocialPlatform platform);

// What a platform tells about the person who signed in there.
struct SocialUser {
    std::string uid;
    std::string nickname;
    std::string profileImage;
};

struct SocialError {
    int code = 0;
    std::string description;
};

// The social sharing and sign-in client. Nothing leaves the machine: the application registers and
// connects its platforms (recorded in order with their keys), a sign-in answers what the shell or a
// test scripted for that platform, and URLs handed back by the platforms are recorded.
class SocialClient {
public:
    // result is true with the user, or false with the error.
    using UserInfoCallback =
        std::function<void(bool result, const SocialUser& user, const SocialError& error)>;

    struct Connection {
        SocialPlatform platform;
        // The keys in the order the application gave them (identifiers, secrets, redirect address).
        std::vector<std::string> keys;
    };

    struct HandedUrl {
        std::string url;
        std::string sourceApplication;
        // Whether the application gave a WeChat delegate with it.
        bool withWeChatDelegate = false;
    };

    static SocialClient& shared();

    void registerApp(const std::string& appKey);
    const std::string& appKey() const { return m_appKey; }
    void connectPlatform(SocialPlatform platform, std::vector<std::string> keys);
    const std::vector<Connection>& connections() const { return m_connections; }
    bool isConnected(SocialPlatform platform) const;

    // The answer of the next sign-in on a platform; each scripted answer is used once.
    void scriptUser(SocialPlatform platform, SocialUser user);
    void scriptError(SocialPlatform platform, int code);
    // Asks the platform who signed in; the answer comes later, on the main loop. A platform that was
    // not connected, or has no scripted answer, answers an error (code -1 when nothing was scripted:
    // the person closed the sign-in page).
    void getUserInfo(SocialPlatform platform, UserInfoCallback callback);

    // A URL opened by a platform's application: recorded; answers whether its scheme ends in the
    // identifier of a connected platform (the platform's return scheme).
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication, bool withWeChatDelegate);
    const std::vector<HandedUrl>& handedUrls() const { return m_handedUrls; }

    // Sharing. The share sheet offers every connected platform; what the person does with it is
    // scripted (the shell's `share ok|fail|cancel`, or a test): a result scripted before the sheet
    // opens answers it on a later loop pass, otherwise the sheet stays open until a result comes.
    enum class ShareState { Begin, Success, Fail, Cancel };
    // An image attached to a share by its address; the platform fetches it when the share goes out.
    struct ShareImage {
        std::string url;
    };
    static ShareImage imageWithUrl(std::string url) { return ShareImage{std::move(url)}; }
    // Media type 2 is a news item.
    struct ShareContent {
        std::string content;
        std::string defaultContent;
        std::string imageUrl;
        std::optional<ShareImage> image;
        std::string title;
        std::string url;
        std::string description;
        int mediaType = 0;
    };
    using ShareCallback = std::function<void(ShareState state, const SocialError& error)>;
    void showShareActionSheet(ShareContent content, ShareCallback callback);
    // Every share content shown, oldest first.
    const std::vector<ShareContent>& sharedContents() const { return m_shared; }
    bool isShareSheetOpen() const { return static_cast<bool>(m_openSheet); }
    void scriptShareResult(ShareState state);

    // Everything forgotten (a relaunch, between tests).
    void reset();

private:
    using Answer = std::pair<std::optional<SocialUser>, SocialError>;

    std::string m_appKey;
    std::vector<Connection> m_connections;
    std::map<SocialPlatform, Answer> m_scripted;
    std::vector<HandedUrl> m_handedUrls;
    std::vector<ShareContent> m_shared;
    ShareCallback m_openSheet;
    std::optional<ShareState> m_scriptedShare;
};

} // namespace services
