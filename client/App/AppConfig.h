#pragma once

#include <functional>
#include <string>

// Compiled-in configuration of the application: the web site, the store page, the keys
// of the sharing platforms, the reachability host, the playback proxy's port and the time-out of the
// version check. The service base
// address itself lives with the request managers (MHBaseManager::serviceBaseAddress).
class AppConfig {
public:
    // The school's main web site; the service base address until the shell or a test sets another.
    static std::string siteBaseAddress();
    static void setSiteBaseAddress(std::string url);
    // The hosted-video service the players and the playback proxy use (on the site).
    static std::string videoServiceAddress();
    // The avatar shown for a student without a picture of his own, on the site in use.
    static std::string defaultAvatarAddress();
    // The address an avatar is drawn from: the one given, or the default avatar's for a blank one (the
    // profile reply gives "" for a student without a picture, where the sign-in reply gives null).
    static std::string avatarAddress(const std::string& given);

    // The application's page in the application store (opened by "更新程序").
    static std::string storePageAddress();

    // The public web host whose reachability the application watches.
    static std::string reachabilityHost();

    // The hosted-video playback proxy listens here (20140 unless the shell or a test sets another; 0 is
    // a free port). When the proxy had to take another port (0, or one another process held), the port
    // it took is kept here for the rest of the run, since an open player keeps the port it read.
    static int playbackProxyPort();
    static void setPlaybackProxyPort(int port);

    // How long the version check may hold the main thread, in seconds. It blocks while it waits, so
    // a server that does not answer must not freeze the application for the network's default time.
    static constexpr double kVersionCheckTimeout = 5;
    static double versionCheckTimeout();
    static void setVersionCheckTimeout(double seconds);

    // The merchant the school is paid as. The private key (Base64 of a PKCS #8 RSA key, no marker lines)
    // is never compiled in: the shell hands one over at start, tests make their own.
    struct Merchant {
        std::string partner;
        std::string seller;
        std::string privateKey;
        std::string notifyAddress; // where the payment provider reports a payment: the web site
        std::string showAddress;   // the provider's mobile site, a bare host name
    };
    static constexpr const char* kMerchantPartner = "4417305928460153";
    static Merchant merchant();
    static void setMerchantPrivateKey(std::string base64);
    // A key made only when the merchant is first asked for (once; an empty key if it fails).
    static void setMerchantPrivateKeySource(std::function<std::string()> source);

    // Back to the compiled-in values (between tests).
    static void reset();

    // The hosted-video service account of the players (never logged).
    static constexpr const char* kVideoUserId = "7E51A08F3C26B4D9";
    static constexpr const char* kVideoApiKey = "Hq7TbWzoNe3RsLxcVu9GpKd2AyJmFfiE";

    // The sharing service and its platforms.
    static constexpr const char* kShareAppKey = "4a7c19e2b05d";
    static constexpr const char* kWeiboAppKey = "2817364590";
    static constexpr const char* kWeiboAppSecret = "9c1f0e7a2b5d4c83a6e1f02b7d9c4e51";
    static constexpr const char* kWeiboRedirectUri = "https://share.veltaro.com/oauth/callback";
    static constexpr const char* kQQAppId = "1104857362";
    static constexpr const char* kQQAppKey = "Vt7kQ2mX9pLr4sNa";
    static constexpr const char* kWeChatAppId = "wx5e2a9c1b7d40f386";
    static constexpr const char* kWeChatAppSecret = "3d8b1f6c0a9e47d2b5c18f0e6a2d7b94";
    // The interface and authorisation classes the QQ and WeChat packages register with.
    static constexpr const char* kQQApiClass = "QQInterface";
    static constexpr const char* kQQAuthClass = "QQAuthorization";
    static constexpr const char* kWeChatApiClass = "WeChatInterface";
};
