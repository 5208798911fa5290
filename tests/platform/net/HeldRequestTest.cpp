// The fixture's settle() does not wait for a request the server holds until released, but waits for
// every reply that will come by itself.
#include "platform/core/RunLoop.h"
#include "platform/net/FileDownload.h"
#include "platform/net/HttpClient.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using HeldRequestTest = support::VeltaroTest;

const char* const kMedia = "video/media/8F3A1C2B7D6E4F5098A1B2C3D4E5F602/20.pcm";

// A held download is no activity of the loop: a request sent beside it is still waited for.
TEST_F(HeldRequestTest, SettleWaitsForAReplyBesideAHeldDownload) {
    injectFault(kMedia, server::Fault::delay(30));
    net::FileDownload download({.url = server().baseUrl() + kMedia, .filePath = home() + "/media.pcm"});
    std::string error;
    ASSERT_TRUE(download.start(error)) << error;
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return server().delayedCount() == 1; }, 10));

    int status = 0;
    net::HttpClient::shared().get(server().baseUrl() + "no/such/page",
                                  [&](const net::HttpResponse& response) { status = response.status; });
    settle();
    EXPECT_EQ(status, 404);

    server().releaseDelayed();
    download.stop();
}

} // namespace
