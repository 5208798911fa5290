#include "client/App/AppConfig.h"
#include "client/Order/Model/OrderSigner.h"
#include "platform/core/FileUtil.h"
#include "shell/AppHost.h"
#include "shell/ShellOptions.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>

namespace {

class MerchantKeyOptionTest : public support::VeltaroTest {
protected:
    // Prepares the shell's application with --merchant-key FILE; the message when it refuses.
    std::string prepareWithKey(const std::string& file) {
        shell::ShellOptions options;
        options.baseUrl = server().baseUrl();
        options.home = home();
        options.merchantKey = file;
        shell::AppHost host(options);
        std::string error;
        return host.prepare(error) ? std::string() : error;
    }
};

// The key file as a key tool writes it signs the payments; anything else stops the start with a
// message that names the file and never shows what it holds.
TEST_F(MerchantKeyOptionTest, TheKeyFileSignsThePaymentsOrTheShellSaysWhyNot) {
    const auto pair = *MerchantKeyPair::generate();
    std::string pem = "-----BEGIN PRIVATE KEY-----\n";
    for (std::size_t at = 0; at < pair.privateKey.size(); at += 64)
        pem += pair.privateKey.substr(at, 64) + "\n";
    pem += "-----END PRIVATE KEY-----\n";
    const std::string good = home() + "/merchant.pem";
    ASSERT_TRUE(core::writeFileAtomically(good, pem));
    EXPECT_EQ(prepareWithKey(good), "");
    EXPECT_EQ(AppConfig::merchant().privateKey, pair.privateKey);

    const std::string publicHalf = home() + "/public.pem";
    ASSERT_TRUE(core::writeFileAtomically(publicHalf, pair.publicPem));
    const std::string refused = prepareWithKey(publicHalf);
    EXPECT_NE(refused.find("is no PKCS #8 private key file"), std::string::npos) << refused;
    EXPECT_EQ(refused.find(pair.publicPem.substr(30, 40)), std::string::npos);
    EXPECT_NE(prepareWithKey(home() + "/missing.pem").find("cannot be read"), std::string::npos);
}

} // namespace
