/*
 * Tries out a sign-in client whose answers are scripted beforehand. A test connects platforms,
 * scripts a user or an error for one of them, then asks for the user info and runs the main loop
 * until the callback comes. The other test looks at the records the client keeps: the connections
 * in the order they were made, and the URLs handed to it with the details that came along.
 */
#include "platform/services/SocialClient.h"
#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>

using services::SocialClient;
using services::SocialPlatform;

namespace {

// Copies what the callback was given, since its arguments are references. The called flag tells an
// answer with a false result from no answer at all.
struct Answer {
    bool called = false;
    bool result = false;
    services::SocialUser user;
    services::SocialError error;
};

Answer signIn(SocialClient& client, SocialPlatform platform) {
    Answer answer;
    // The callback writes into the local above, so the loop has to run here until it has fired.
    client.getUserInfo(platform, [&answer](bool result, const services::SocialUser& user,
                                           const services::SocialError& error) {
        answer = {true, result, user, error};
    });
    EXPECT_FALSE(answer.called) << "the answer comes later, on the main loop";
    core::RunLoop::main().runUntil([&] { return answer.called; }, 5);
    return answer;
}

} // namespace

TEST(SocialClient, AnswersEachScriptedSignInOnceAndPerPlatform) {
    SocialClient client;
    client.connectPlatform(SocialPlatform::SinaWeibo, {"1234567890", "secret", "http://redirect"});
    client.connectPlatform(SocialPlatform::QQ, {"1100000001", "qqkey"});

    client.scriptUser(SocialPlatform::QQ, {"uid-7", "小明", "http://x/head.png"});
    client.scriptError(SocialPlatform::SinaWeibo, 21);

    Answer weibo = signIn(client, SocialPlatform::SinaWeibo);
    EXPECT_FALSE(weibo.result);
    EXPECT_EQ(weibo.error.code, 21);

    Answer qq = signIn(client, SocialPlatform::QQ);
    ASSERT_TRUE(qq.result);
    EXPECT_EQ(qq.user.uid, "uid-7");
    EXPECT_EQ(qq.user.nickname, "小明");
    EXPECT_EQ(qq.user.profileImage, "http://x/head.png");

    // The QQ user was used up by the sign-in before, so this one fails with -1 although QQ is
    // still connected.
    Answer again = signIn(client, SocialPlatform::QQ);
    EXPECT_FALSE(again.result) << "a scripted answer is used once";
    EXPECT_EQ(again.error.code, -1);

    client.scriptUser(SocialPlatform::QZone, {"u", "n", "h"});
    EXPECT_FALSE(signIn(client, SocialPlatform::QZone).result) << "QZone was never connected";
}

TEST(SocialClient, RecordsConnectionsAndHandedUrls) {
    SocialClient client;
    client.registerApp("0123456789ab");
    client.connectPlatform(SocialPlatform::SinaWeibo, {"1234567890"});
    client.connectPlatform(SocialPlatform::QQ, {"1100000001"});
    client.connectPlatform(SocialPlatform::WeChatSession, {"wx0123456789abcdef"});
    ASSERT_EQ(client.connections().size(), 3u);
    EXPECT_EQ(client.connections()[1].platform, SocialPlatform::QQ);
    EXPECT_EQ(client.appKey(), "0123456789ab");

    // The accepted schemes end in a key connected above: wb followed by 1234567890 belongs to the
    // first connection. The last two URLs match no connection.
    EXPECT_TRUE(client.handleOpenURL("wb1234567890://response?x=1", "com.weibo", true));
    EXPECT_TRUE(client.handleOpenURL("tencent1100000001://qzapp", "", false));
    EXPECT_TRUE(client.handleOpenURL("wx0123456789abcdef://pay", "", true));
    EXPECT_FALSE(client.handleOpenURL("other://x", "", true));
    EXPECT_FALSE(client.handleOpenURL("no scheme", "", true));
    // Refused URLs are recorded too: three accepted and two refused make five.
    ASSERT_EQ(client.handedUrls().size(), 5u);
    EXPECT_EQ(client.handedUrls()[0].sourceApplication, "com.weibo");
    EXPECT_FALSE(client.handedUrls()[1].withWeChatDelegate);
}
