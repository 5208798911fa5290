// Replies no honest server sends: nested past any sensible depth, larger than a phone would hold, with
// values that must not reach the stored state. The application refuses them as malformed, keeps what
// it had and says in the log which request it was.
#include "client/App/HTTPRequest/VTHTTPManager.h"
#include "client/App/SignInRecord.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using server::Fault;

constexpr const char* kSwitchPath = "AppActionName.asmx/GetPublicLogin";

class HostileReplyTest : public support::VeltaroTest {
protected:
    // Sends the public-login switch request and waits for its outcome: the error, or nothing on success.
    std::optional<net::Error> askSwitch() {
        bool done = false;
        std::optional<net::Error> failed;
        VTHTTPManager::sharedInstance()->GetStateshowHud(
            false, [&](const net::RequestOperation&, const core::Value&) { done = true; },
            [&](const net::RequestOperation&, const net::Error& error) {
                failed = error;
                done = true;
            });
        EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return done; }, 30));
        return failed;
    }
};

TEST_F(HostileReplyTest, RepliesTooDeepOrTooLargeFailAndNameTheirRequest) {
    struct Case {
        const char* name;
        std::string body;
        const char* domain;
        long code;
    };
    const Case cases[] = {
        {"arrays 10,000 deep", std::string(10000, '[') + std::string(10000, ']'), net::kParseErrorDomain,
         net::kErrorBadJson},
        {"objects 10,000 deep, never closed", [] {
             std::string text;
             for (int i = 0; i < 10000; ++i) text += "{\"a\":";
             return text;
         }(),
         net::kParseErrorDomain, net::kErrorBadJson},
        {"20 MB of rows", "[" + std::string(20 * 1024 * 1024, ' ') + "]", net::kClientErrorDomain,
         net::kErrorReplyTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::clearLog();
        injectFault(kSwitchPath, Fault::bareText(c.body));
        auto error = askSwitch();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->domain, c.domain);
        EXPECT_EQ(error->code, c.code);
        EXPECT_TRUE(core::logContains(std::string("请求失败 ") + kSwitchPath));
    }
    // The same request works again once the server is honest.
    EXPECT_FALSE(askSwitch());
}

TEST_F(HostileReplyTest, AnOversizedNameFromASignInKeepsTheOldNameAndTheSignIn) {
    auto& defaults = core::UserDefaults::standard();
    defaults.setObject("老用户", "name");
    ASSERT_TRUE(defaults.synchronize());

    const std::string row = R"({"S_ID":"880101","S_RealName":")" + std::string(10 * 1024 * 1024, 'n') +
                            R"(","S_Head":"http://x/a.png"})";
    auto record = SignInRecord::fromRow(core::Value::parseReply(row).value());
    ASSERT_TRUE(record);
    record->store(SignInRecord::Road::Password);

    defaults.reload();
    EXPECT_EQ(defaults.stringForKey("name"), core::Value("老用户"));
    EXPECT_EQ(defaults.stringForKey("access_token"), core::Value("880101"));
    EXPECT_EQ(defaults.stringForKey("login"), core::Value("YES"));
}

} // namespace
