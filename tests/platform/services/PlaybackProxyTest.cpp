/*
 * Judges the playback proxy by what a plain TCP client sees on the loopback address, and compares
 * that with what the object itself reports. A helper sends one request and gathers the whole
 * answer, and the tests call it between start and stop. Port numbers are passed from one proxy to
 * the next to try both reuse after a stop and a clash with a running listener. The path asked for
 * is expected to give a 404, which is enough to show that the proxy answered.
 */
#include "platform/services/PlaybackProxy.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Connects to the loopback port and returns what the listener answers, or nothing when the
// connection is refused.
std::optional<std::string> askLoopback(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    // A refused connection gives nullopt, but one that is accepted and closed without a byte gives
    // an empty string, so a test that needs an answer must look at the text too.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    std::string request = "GET /video HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string reply;
    char buffer[512];
    // recv returns 0 once the peer closes, so the loop counts on the listener closing the
    // connection after its answer.
    for (ssize_t got; (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        reply.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return reply;
}

} // namespace

TEST(PlaybackProxy, ListensOnLoopbackUntilStopped) {
    // Port 0 leaves the choice to the system, so the number must be read from listenPort() after
    // the start.
    services::PlaybackProxy proxy(0);
    ASSERT_TRUE(proxy.start());
    EXPECT_TRUE(proxy.start()) << "starting a running proxy keeps it running";
    int port = proxy.listenPort();
    ASSERT_GT(port, 0);

    auto reply = askLoopback(port);
    ASSERT_TRUE(reply);
    // rfind from position 0 can match at the very beginning alone, so 0 means that the reply
    // starts with this status.
    EXPECT_EQ(reply->rfind("HTTP/1.1 404", 0), 0u) << *reply;

    proxy.stop();
    EXPECT_FALSE(proxy.isRunning());
    EXPECT_FALSE(askLoopback(port)) << "a stopped proxy no longer accepts connections";

    // A new proxy takes the same port at once, as every activation does.
    services::PlaybackProxy again(port);
    EXPECT_TRUE(again.start());
}

TEST(PlaybackProxy, OnATakenPortItFailsOrTakesAFreeOneAsAsked) {
    services::PlaybackProxy first(0);
    ASSERT_TRUE(first.start());
    services::PlaybackProxy second(first.listenPort());
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(second.isRunning());
    EXPECT_NE(second.startError().find("Address already in use"), std::string::npos) << second.startError();
    second.stop(); // harmless on a proxy that never started
    EXPECT_TRUE(askLoopback(first.listenPort())) << "the failed start left the running proxy alone";

    // The object that just failed is started again, so its earlier error has to be cleared as
    // well.
    ASSERT_TRUE(second.start(services::PlaybackProxy::PortChoice::OrAnyFree));
    EXPECT_TRUE(second.startError().empty());
    EXPECT_NE(second.listenPort(), first.listenPort());
    const auto reply = askLoopback(second.listenPort());
    ASSERT_TRUE(reply) << "it listens on the port it tells";
    EXPECT_EQ(reply->rfind("HTTP/1.1 404", 0), 0u) << *reply;

    // A port that cannot be is no port to fall back from.
    services::PlaybackProxy nowhere(70000);
    // 70000 is above 65535, the largest number that fits a 16-bit port.
    EXPECT_FALSE(nowhere.start(services::PlaybackProxy::PortChoice::OrAnyFree));
    EXPECT_FALSE(nowhere.startError().empty());
}
