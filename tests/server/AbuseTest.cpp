// Clients that misbehave on purpose: slow ones, huge ones, malformed ones. The server keeps answering
// the others, refuses at once what it will never read, logs every refusal and stays bounded in memory.
#include "tests/server/ServerTestFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace servertest {
namespace {

// A plain TCP connection to the server, to send what no HTTP client library would.
class RawConnection {
public:
    explicit RawConnection(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        timeval wait{10, 0};
        if (m_fd >= 0) ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~RawConnection() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(const std::string& bytes) {
        return m_fd >= 0 && ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
    }
    // The status line of the answer, or "" when none came.
    std::string statusLine() {
        std::string got;
        char c = 0;
        while (m_fd >= 0 && ::recv(m_fd, &c, 1, 0) == 1 && c != '\n')
            got += c;
        return got;
    }

private:
    int m_fd = -1;
};

constexpr const char* kSwitchPath = "AppActionName.asmx/GetPublicLogin";

TEST_F(ServerTest, SlowClientsHoldingConnectionsDoNotStallOthers) {
    // More than the library's default workers, each sending part of a request and then nothing.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<RawConnection>(school().port()));
        ASSERT_TRUE(slow.back()->send("POST /" + std::string(kSwitchPath) + " HTTP/1.1\r\nHost: x\r\n"));
    }
    m_client->set_read_timeout(3, 0);
    auto reply = post(kSwitchPath, {});
    ASSERT_TRUE(reply) << "an honest request waited behind the slow ones";
    EXPECT_EQ(reply->status, 200);
}

TEST_F(ServerTest, ARequestTricklingInPastItsDeadlineIsRefusedWhileOthersAreAnswered) {
    server::SchoolServer::Options options;
    options.requestDeadlineSeconds = 1;
    startServer(options);
    const std::string request =
        "POST /" + std::string(kSwitchPath) +
        " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\nX-Slow: " + std::string(40, 'a') + "\r\n\r\n";
    // Each byte within the library's silence limit, the whole far past the deadline.
    RawConnection drip(school().port());
    std::unique_ptr<RawConnection> inTime;
    const auto start = std::chrono::steady_clock::now();
    bool cut = false;
    for (std::size_t i = 0; i < request.size() && !cut; ++i) {
        cut = !drip.send(request.substr(i, 1));
        // Another request in two parts, slower than at once yet whole in time.
        if (i == 4) {
            inTime = std::make_unique<RawConnection>(school().port());
            ASSERT_TRUE(inTime->send(request.substr(0, 30)));
        }
        if (i == 12) {
            ASSERT_TRUE(inTime->send(request.substr(30)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cut = cut || std::chrono::steady_clock::now() - start > std::chrono::seconds(4);
    }
    ASSERT_TRUE(inTime);
    EXPECT_NE(inTime->statusLine().find("200"), std::string::npos);
    EXPECT_NE(drip.statusLine().find("408"), std::string::npos);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    auto reply = post(kSwitchPath, {});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    bool logged = false;
    for (const auto& entry : school().requestLog())
        logged = logged || entry.refusal.find("408") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ServerTest, RefusalsOfTheHttpLayerAreAnsweredAndLogged) {
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    const Case cases[] = {
        {"a body announced past any request of the protocol",
         "POST /" + std::string(kSwitchPath) + " HTTP/1.1\r\nHost: x\r\nContent-Length: 107374182400\r\n\r\n",
         "413"},
        {"an address longer than the library reads",
         "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "414"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        school().clearRequestLog();
        RawConnection connection(school().port());
        ASSERT_TRUE(connection.send(c.request));
        EXPECT_NE(connection.statusLine().find(c.status), std::string::npos);
        // The refusal is logged once the answer went out: look for it a little while.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (school().requestLog().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        auto log = school().requestLog();
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().refusal.find(c.status), std::string::npos) << log.back().refusal;
    }
}

TEST_F(ServerTest, TheRequestLogKeepsOnlyTheHeadOfLargeBodies) {
    const std::string big(2 * 1024 * 1024, 'x');
    for (int i = 0; i < 8; ++i) {
        auto reply = m_client->Post("/StudentWebService.asmx/NoSuchMethod", big, "text/plain");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 404);
    }
    auto log = school().requestLog();
    ASSERT_EQ(log.size(), 8u);
    for (const auto& entry : log) {
        EXPECT_EQ(entry.body.size(), server::RequestLog::kMaxBodyBytes);
        EXPECT_EQ(entry.bodyBytes, big.size());
    }
}

} // namespace
} // namespace servertest
