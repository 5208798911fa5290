// Any local process can connect to the playback proxy. A flood of connections that send their request
// heads slowly, or never, or that ask for a lesson and never read it, must not take the process's
// descriptors from the rest of the application, nor keep the proxy from serving for long.
#include "platform/core/FileUtil.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/Sandbox.h"
#include "platform/services/PlaybackProxy.h"
#include "tests/support/VeltaroTest.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The soft limit of descriptors under which exactly `room` more can be opened: new descriptors take
// the lowest free numbers below the limit, and the numbers in use need not be consecutive.
int limitLeaving(int room) {
    std::set<int> open;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (dirent* entry = ::readdir(folder))
            if (entry->d_name[0] != '.') open.insert(std::atoi(entry->d_name));
        open.erase(::dirfd(folder));
        ::closedir(folder);
    }
    int number = 0;
    for (int free = 0;; ++number)
        if (!open.count(number) && free++ == room) return number;
}

// Lowers the soft limit of descriptors for a scope; the limit before comes back afterwards.
class DescriptorLimit {
public:
    explicit DescriptorLimit(int soft) {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        set(soft);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;
    void set(int soft) {
        rlimit lower = m_saved;
        lower.rlim_cur = static_cast<rlim_t>(soft);
        ::setrlimit(RLIMIT_NOFILE, &lower);
    }

private:
    rlimit m_saved{};
};

// A connection to the loopback port that sends what it is given; connecting does not wait for the
// listener to take it.
class Client {
public:
    explicit Client(int port) : Client() { connectTo(port); }
    // Not connected yet.
    Client() { m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0); }
    void connectTo(int port) {
        if (m_fd < 0) return;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~Client() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool opened() const { return m_fd >= 0; }
    // Before connecting: the least room the system allows for what comes in.
    void receiveLittle() {
        const int bytes = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    }
    int localPort() const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }
    void send(const std::string& bytes) {
        if (m_fd >= 0) ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
    // The status line of the answer, waiting for it at most a few seconds; "" when none came.
    std::string statusLine() {
        std::string line;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_fd >= 0 && std::chrono::steady_clock::now() < until) {
            pollfd in{m_fd, POLLIN, 0};
            if (::poll(&in, 1, 100) <= 0) continue;
            char c = 0;
            if (::recv(m_fd, &c, 1, 0) != 1 || c == '\r') break;
            line += c;
        }
        return line;
    }
    // Whether an answer is there to read now (or the proxy closed).
    bool answered() const {
        pollfd in{m_fd, POLLIN, 0};
        return m_fd >= 0 && ::poll(&in, 1, 0) > 0;
    }

private:
    int m_fd = -1;
};

// How many of the clients' connections to the port this process took: the socket of the other end,
// found by its addresses among the system's connections, is one of the process's descriptors. (A
// connection still waiting in the backlog has no descriptor yet.) The system's table is read a part
// at a time while connections come and go, so a socket may be listed twice: sockets are counted once.
int takenOf(const std::vector<std::unique_ptr<Client>>& clients, int port) {
    std::set<std::string> sockets;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (dirent* entry = ::readdir(folder)) {
            char target[64] = {};
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            if (::readlink(link.c_str(), target, sizeof target - 1) > 0) sockets.insert(target);
        }
        ::closedir(folder);
    }
    std::set<int> ports;
    for (const auto& client : clients)
        ports.insert(client->localPort());
    std::set<std::string> taken;
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // the titles
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, field;
        fields >> slot >> local >> remote;
        for (int i = 0; i < 7; ++i)
            fields >> field; // the inode is the tenth field
        const auto colon = remote.find(':');
        char ours[16];
        std::snprintf(ours, sizeof ours, "0100007F:%04X", port);
        if (local != ours || colon == std::string::npos) continue;
        const int remotePort = static_cast<int>(std::strtol(remote.c_str() + colon + 1, nullptr, 16));
        const std::string socket = "socket:[" + field + "]";
        if (ports.count(remotePort) && sockets.count(socket)) taken.insert(socket);
    }
    return static_cast<int>(taken.size());
}

const std::string kRequestStart = "GET /play?url=file%3A%2F%2F%2Fnone.pcm HTTP/1.1\r\n";
const std::string kRequestEnd = "Host: 127.0.0.1\r\n\r\n";

class PlaybackProxyFloodTest : public support::VeltaroTest {
protected:
    services::PlaybackProxy& startProxy(int maxConnections, services::PlaybackProxy::Routes routes = {},
                                        double headSeconds = 10) {
        services::PlaybackProxy::Limits limits;
        limits.maxConnections = maxConnections;
        limits.headSeconds = headSeconds;
        limits.sendSeconds = 10;
        limits.clock = &clock();
        m_proxy = std::make_unique<services::PlaybackProxy>(0, std::move(routes), limits);
        EXPECT_TRUE(m_proxy->start());
        return *m_proxy;
    }
    void TearDown() override {
        m_proxy.reset();
        VeltaroTest::TearDown();
    }
    // The stand-in server answers a request of this process.
    bool serverReached() {
        httplib::Client client("127.0.0.1", server().port());
        auto reply =
            client.Post("/AppActionName.asmx/GetPublicLogin", "", "application/x-www-form-urlencoded");
        return reply && reply->status == 200;
    }
    // Waits in real time, a few seconds at most, for something the proxy's thread does.
    static bool eventually(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until) {
            pollfd none{-1, 0, 0};
            ::poll(&none, 0, 10);
        }
        return done();
    }

    std::unique_ptr<services::PlaybackProxy> m_proxy;
};

TEST_F(PlaybackProxyFloodTest, SlowConnectionsHoldABoundedNumberOfDescriptorsAndAreCutAtTheHeadDeadline) {
    const int bound = 8;
    const int flood = 60;
    auto& proxy = startProxy(bound);
    // Room for the flood, the connections the proxy may hold and a few more: a proxy that took every
    // connection would take the process's last descriptors.
    DescriptorLimit limit(limitLeaving(flood + bound + 12));
    std::vector<std::unique_ptr<Client>> slow;
    for (int i = 0; i < flood; ++i) {
        slow.push_back(std::make_unique<Client>(proxy.listenPort()));
        slow.back()->send(kRequestStart);
    }
    ASSERT_TRUE(eventually([&] { return takenOf(slow, proxy.listenPort()) >= bound; }));
    EXPECT_TRUE(serverReached()) << "the rest of the process still has descriptors";
    EXPECT_EQ(takenOf(slow, proxy.listenPort()), bound);

    // A head that trickles in within the deadline is answered; the others are cut once it passed, as
    // many at a time as the proxy holds.
    advance(5);
    slow[0]->send(kRequestEnd);
    EXPECT_EQ(slow[0]->statusLine(), "HTTP/1.1 404 Not Found");
    advance(6);
    int cut = 0;
    ASSERT_TRUE(eventually([&] {
        cut = 0;
        for (int i = 1; i < flood; ++i)
            cut += slow[static_cast<std::size_t>(i)]->answered();
        return cut >= bound - 1;
    }));
    EXPECT_EQ(slow[1]->statusLine(), "HTTP/1.1 408 Request Timeout");
    EXPECT_TRUE(eventually([&] { return takenOf(slow, proxy.listenPort()) == bound; }))
        << "as many taken from the backlog";

    // Once the flood is gone the proxy serves again.
    slow.clear();
    advance(11);
    Client honest(proxy.listenPort());
    honest.send(kRequestStart + kRequestEnd);
    EXPECT_EQ(honest.statusLine(), "HTTP/1.1 404 Not Found");
}

TEST_F(PlaybackProxyFloodTest, OutOfDescriptorsItPausesTakingConnectionsAndServesThoseItHolds) {
    auto& proxy = startProxy(8);
    // One request answered first: the sanitizer checks the type of the answering thread once, and the
    // check takes descriptors of its own.
    Client first(proxy.listenPort());
    first.send(kRequestStart + kRequestEnd);
    ASSERT_EQ(first.statusLine(), "HTTP/1.1 404 Not Found");

    std::vector<std::unique_ptr<Client>> held;
    for (int i = 0; i < 2; ++i) {
        held.push_back(std::make_unique<Client>(proxy.listenPort()));
        held.back()->send(kRequestStart);
    }
    ASSERT_TRUE(eventually([&] { return takenOf(held, proxy.listenPort()) == 2; }));

    std::vector<std::unique_ptr<Client>> waiting;
    for (int i = 0; i < 3; ++i) {
        waiting.push_back(std::make_unique<Client>());
        ASSERT_TRUE(waiting.back()->opened());
    }
    {
        // No descriptor is left for the proxy's ends of the waiting clients' connections.
        DescriptorLimit limit(limitLeaving(0));
        for (const auto& client : waiting) {
            client->connectTo(proxy.listenPort());
            client->send(kRequestStart);
        }
        // While it cannot take them it still answers a connection it holds.
        held[0]->send(kRequestEnd);
        EXPECT_EQ(held[0]->statusLine(), "HTTP/1.1 404 Not Found");
    }
    // Descriptors are there again, but the pause lasts until its time has come: the proxy, answering
    // meanwhile, has not tried again.
    held[1]->send(kRequestEnd);
    EXPECT_EQ(held[1]->statusLine(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(takenOf(waiting, proxy.listenPort()), 0);
    advance(1);
    EXPECT_TRUE(eventually([&] { return takenOf(waiting, proxy.listenPort()) == 3; }));
    waiting[0]->send(kRequestEnd);
    EXPECT_EQ(waiting[0]->statusLine(), "HTTP/1.1 404 Not Found");
}

// A client that asks for a lesson and never reads it leaves its answer's thread waiting for room in
// the socket. Past the send deadline the proxy drops it, so that clients holding every place it has do
// not stop playback for good.
TEST_F(PlaybackProxyFloodTest, ClientsThatNeverReadAreDroppedAtTheSendDeadline) {
    // A lesson far larger than what the sockets can hold on the way.
    core::MediaHeader header;
    header.duration = 600;
    header.quality = 20;
    header.length = 4 << 20;
    header.sealed = true;
    header.digest = std::string(32, '0');
    header.videoId = "8F3A1C2B7D6E4F5098A1B2C3D4E5F602";
    const std::string path = core::Sandbox::documents() + "/lesson.pcm";
    ASSERT_TRUE(core::writeFileAtomically(
        path, header.encode().value() + std::string(static_cast<std::size_t>(header.length), 'x')));
    const int places = 32;
    // No head deadline comes into it: time is moved on until the deadline of the stalled answers passed.
    auto& proxy = startProxy(places, {"", core::Sandbox::documents()}, 1e9);
    const std::string request = "GET " + [&] {
        const auto address = services::PlaybackProxy::playAddress(proxy.listenPort(), "file://" + path);
        return address.substr(address.find("/play"));
    }() + " HTTP/1.1\r\n" + kRequestEnd;

    std::vector<std::unique_ptr<Client>> stalled;
    for (int i = 0; i < places; ++i) {
        stalled.push_back(std::make_unique<Client>());
        stalled.back()->receiveLittle();
        stalled.back()->connectTo(proxy.listenPort());
        stalled.back()->send(request);
    }
    ASSERT_TRUE(eventually([&] { return takenOf(stalled, proxy.listenPort()) == places; }));
    Client player(proxy.listenPort());
    player.send(request);
    advance(9);
    EXPECT_FALSE(player.answered()) << "every place is held, and no deadline has passed";

    // The stalled answers are dropped once they have waited the deadline, whenever their wait began.
    ASSERT_TRUE(eventually([&] {
        advance(1);
        return player.answered();
    }));
    EXPECT_EQ(player.statusLine(), "HTTP/1.1 200 OK");
    EXPECT_TRUE(eventually([&] {
        advance(1);
        return takenOf(stalled, proxy.listenPort()) == 0;
    })) << "every stalled client's place given back";
}

} // namespace
