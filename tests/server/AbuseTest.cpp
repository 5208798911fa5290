// Clients that misbehave on purpose: slow ones, huge ones, malformed ones. The server keeps answering
// the others, refuses at once what it will never read, logs every refusal and stays bounded in memory.
#include "tests/server/ServerTestFixture.h"

#include "server/src/RequestBody.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace servertest {
namespace {

// A plain TCP connection to the server, to send what no HTTP client library would.
class RawConnection {
public:
    explicit RawConnection(int port) : RawConnection() { connectTo(port); }
    // Its socket made, not connected yet.
    RawConnection() { m_fd = ::socket(AF_INET, SOCK_STREAM, 0); }
    void connectTo(int port) {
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
        if (m_fd >= 0) ::setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    }
    ~RawConnection() {
        if (m_fd >= 0) ::close(m_fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool send(const std::string& bytes) {
        return m_fd >= 0 && ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
    }
    // Sends all of `bytes`; false when the server no longer takes them.
    bool sendAll(std::string_view bytes) {
        while (!bytes.empty()) {
            const auto sent = m_fd >= 0 ? ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) : -1;
            if (sent <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }
    // Whether the connection is open with nothing answered on it yet.
    bool waiting() {
        char c = 0;
        return m_fd >= 0 && ::recv(m_fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
    }
    // The status line of the answer, or "" when none came.
    std::string statusLine() {
        std::string got;
        char c = 0;
        while (m_fd >= 0 && ::recv(m_fd, &c, 1, 0) == 1 && c != '\n')
            got += c;
        return got;
    }
    // The status line of a whole answer, read to the end of its body (by its length), so that the
    // connection can carry the next request; "" when none came.
    std::string wholeAnswer() {
        const std::string status = statusLine();
        std::size_t length = 0;
        for (std::string line = statusLine(); line.size() > 1; line = statusLine())
            if (line.rfind("Content-Length:", 0) == 0) length = std::stoul(line.substr(15));
        std::string body(length, '\0');
        for (std::size_t got = 0; got < length;) {
            const auto read = ::recv(m_fd, body.data() + got, length - got, 0);
            if (read <= 0) return "";
            got += static_cast<std::size_t>(read);
        }
        return status;
    }
    // Whether an answer (or the end of the connection) is there within `milliseconds`.
    bool answered(int milliseconds) {
        pollfd in{m_fd, POLLIN, 0};
        return m_fd >= 0 && ::poll(&in, 1, milliseconds) > 0;
    }
    // With a small buffer, a send returns only once the server read most of what it sent.
    void setSendBuffer(int bytes) {
        if (m_fd >= 0) ::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    }

private:
    int m_fd = -1;
};

constexpr const char* kSwitchPath = "AppActionName.asmx/GetPublicLogin";

// Whether `done` comes true within a generous while, looked at again and again: for what the server's
// workers do on their own time.
bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// Lowers the process's limit of descriptors and takes all it leaves but `room`, until released.
class DescriptorsTaken {
public:
    explicit DescriptorsTaken(int room) {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowest);
        rlimit lowered = m_saved;
        lowered.rlim_cur = static_cast<rlim_t>(lowest + 64);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd = 0; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
        for (int i = 0; i < room && !m_taken.empty(); ++i) {
            ::close(m_taken.back());
            m_taken.pop_back();
        }
    }
    ~DescriptorsTaken() {
        restoreLimit();
        for (const int fd : m_taken)
            ::close(fd);
    }
    DescriptorsTaken(const DescriptorsTaken&) = delete;
    DescriptorsTaken& operator=(const DescriptorsTaken&) = delete;

    // New descriptors can be had again, numbered past those still taken.
    void restoreLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }

private:
    rlimit m_saved{};
    std::vector<int> m_taken;
};

TEST_F(ServerTest, SlowClientsHoldingConnectionsDoNotStallOthers) {
    // Far more than the workers kept at rest, each sending part of a request and then nothing, and a
    // deadline far past the test. The library itself drops a connection silent for 5 s: an honest
    // request answered only after that would find the slow ones gone.
    server::SchoolServer::Options options;
    options.requestDeadlineSeconds = 120;
    startServer(options);
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 200; ++i) {
        slow.push_back(std::make_unique<RawConnection>(school().port()));
        ASSERT_TRUE(slow.back()->send("POST /" + std::string(kSwitchPath) + " HTTP/1.1\r\nHost: x\r\n"));
    }
    m_client->set_read_timeout(30, 0);
    auto reply = post(kSwitchPath, {});
    ASSERT_TRUE(reply) << "an honest request waited behind the slow ones";
    EXPECT_EQ(reply->status, 200);
    int waiting = 0;
    for (const auto& connection : slow)
        waiting += connection->waiting() ? 1 : 0;
    EXPECT_EQ(waiting, 200) << "answered while every slow client still held its connection";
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

TEST_F(ServerTest, OutOfDescriptorsEveryConnectionKeepsItsOwnDeadline) {
    server::SchoolServer::Options options;
    options.requestDeadlineSeconds = 1;
    startServer(options);
    const std::string request = "POST /" + std::string(kSwitchPath) + " HTTP/1.1\r\nHost: x\r\n";
    const std::string whole = request + "Content-Length: 0\r\n\r\n";
    {
        // The sanitizers open a pipe to check a type the first time they meet it: the server's road is
        // walked to the connection's end before descriptors run out.
        RawConnection before(school().port());
        ASSERT_TRUE(before.send(whole));
        ASSERT_NE(before.wholeAnswer().find("200"), std::string::npos);
        ASSERT_TRUE(before.send(request + "Content-Length: 0\r\nConnection: close\r\n\r\n"));
        ASSERT_NE(before.wholeAnswer().find("200"), std::string::npos);
        ASSERT_EQ(before.statusLine(), "") << "closed by the server";
    }
    // While descriptors are out the test only sends and reads: what it saw is looked at afterwards.
    RawConnection slow; // its socket made while descriptors are there
    DescriptorsTaken taken(2);
    // A keep-alive client takes one descriptor and the server accepts it with the last.
    RawConnection keptAlive(school().port());
    const bool firstSent = keptAlive.send(whole);
    const std::string first = keptAlive.wholeAnswer();
    const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int noneWhy = errno;
    // Another client connects, which the server cannot accept yet, and never finishes its request.
    slow.connectTo(school().port());
    const bool slowSent = slow.send(request);
    const bool secondSent = keptAlive.send(whole);
    const std::string second = keptAlive.wholeAnswer();
    taken.restoreLimit();
    ASSERT_TRUE(firstSent);
    ASSERT_NE(first.find("200"), std::string::npos) << first;
    ASSERT_LT(none, 0);
    ASSERT_EQ(noneWhy, EMFILE);
    ASSERT_TRUE(slowSent);
    ASSERT_TRUE(secondSent);
    ASSERT_NE(second.find("200"), std::string::npos) << "answered while accepting fails: " << second;

    // The slow client is accepted with a descriptor numbered past the keep-alive one. Its deadline is
    // its own: it alone is refused, while the keep-alive client goes on asking within its keep-alive time.
    int asked = 0;
    while (!slow.answered(200) && asked < 100) {
        ASSERT_TRUE(keptAlive.send(whole));
        ASSERT_NE(keptAlive.wholeAnswer().find("200"), std::string::npos) << "request " << asked;
        ++asked;
    }
    EXPECT_NE(slow.statusLine().find("408"), std::string::npos);
    ASSERT_TRUE(keptAlive.send(whole));
    EXPECT_NE(keptAlive.wholeAnswer().find("200"), std::string::npos);
}

TEST_F(ServerTest, BodiesPastTheBudgetOfAllWaitForRoomOrAreRefused) {
    // Whole bodies at the cap, held while their requests are held in turn, fill the budget of bodies
    // held at once. Separators alone, they take no time to read as forms.
    const std::size_t cap = server::RequestBody::kMaxBytes;
    const std::size_t count = server::RequestBody::kMaxBytesInFlight / cap;
    ASSERT_EQ(server::RequestBody::kMaxBytesInFlight % cap, 0u);
    school().setFault(kSwitchPath, server::Fault::delay(60, true));
    const std::string head = "POST /" + std::string(kSwitchPath) +
                             " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                             "Content-Length: ";
    std::vector<std::unique_ptr<RawConnection>> large;
    for (std::size_t i = 0; i < count; ++i) {
        large.push_back(std::make_unique<RawConnection>(school().port()));
        ASSERT_TRUE(large.back()->sendAll(head + std::to_string(cap) + "\r\n\r\n" + std::string(cap, '&')));
    }
    ASSERT_TRUE(eventually([&] { return school().delayedCount() == static_cast<int>(count); }));
    ASSERT_EQ(school().bodiesHeld().bytes, count * cap);
    // Even a small body waits for room, and none comes in time.
    RawConnection small(school().port());
    ASSERT_TRUE(small.send(head + "3\r\n\r\na=1"));
    EXPECT_EQ(small.statusLine().substr(0, 12), "HTTP/1.1 503");
    const auto log = school().requestLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().refusal.find("503"), std::string::npos) << log.back().refusal;

    // The large ones are answered: their room is given back, and the next body has it.
    school().clearFaults();
    school().releaseDelayed();
    const auto reply = post(kSwitchPath, {{"a", "1"}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
}

TEST_F(ServerTest, ClientsThatAnnounceLargeBodiesAndSendNothingHoldNoneOfTheBudget) {
    // As many as the budget holds bodies at the cap, each announcing one and sending none of it, with a
    // deadline past the test.
    server::SchoolServer::Options options;
    options.requestDeadlineSeconds = 120;
    startServer(options);
    const std::size_t cap = server::RequestBody::kMaxBytes;
    std::vector<std::unique_ptr<RawConnection>> silent;
    for (std::size_t i = 0; i < server::RequestBody::kMaxBytesInFlight / cap; ++i) {
        silent.push_back(std::make_unique<RawConnection>(school().port()));
        ASSERT_TRUE(silent.back()->send("POST /" + std::string(kSwitchPath) +
                                        " HTTP/1.1\r\nHost: x\r\nContent-Length: " + std::to_string(cap) +
                                        "\r\n\r\n"));
    }
    // Their bodies are being read.
    ASSERT_TRUE(eventually([&] { return school().bodiesHeld().requests == silent.size(); }));
    const auto signIn = json(call("StudentWebService.asmx/CheckLoginTwo", "Student", {"SName", "SPassword"},
                                  {"zhangsan", "123456"}, true));
    ASSERT_TRUE(signIn.is_array() && signIn.size() == 1) << signIn;
    EXPECT_EQ(signIn[0]["S_ID"], "10001");
    EXPECT_EQ(school().bodiesHeld().bytes, 0u);
    for (const auto& connection : silent)
        EXPECT_TRUE(connection->waiting()) << "refused for sending nothing yet";
}

TEST_F(ServerTest, RefusalsAreAnsweredAtOnceAndLogged) {
    // A refusal that waited for the body it refused would come after this deadline, as a 408.
    server::SchoolServer::Options options;
    options.requestDeadlineSeconds = 3;
    startServer(options);
    const std::string post = "POST /" + std::string(kSwitchPath) + " HTTP/1.1\r\nHost: x\r\n";
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    const Case cases[] = {
        {"a body announced past any request of the protocol",
         post + "Content-Length: 107374182400\r\n\r\nStudent=", "413"},
        {"the same, by a client that waits to be told to go on",
         post + "Content-Length: 107374182400\r\nExpect: 100-continue\r\n\r\n", "413"},
        {"the same by another method", "PUT /x HTTP/1.1\r\nHost: x\r\nContent-Length: 20000000\r\n\r\n",
         "413"},
        {"a body length that is no number", post + "Content-Length: 12abc\r\n\r\nStudent=1234", "400"},
        // The HTTP library would read it whole itself, beside the budget of all bodies.
        {"a body on a method that takes none",
         "GET /" + std::string(kSwitchPath) + " HTTP/1.1\r\nHost: x\r\nContent-Length: 16000000\r\n\r\nab",
         "400"},
        {"the same on HEAD", "HEAD /x HTTP/1.1\r\nHost: x\r\nContent-Length: 16000000\r\n\r\n", "400"},
        {"the same on OPTIONS", "OPTIONS /x HTTP/1.1\r\nHost: x\r\nContent-Length: 16000000\r\n\r\n", "400"},
        {"the same in chunks", "GET /x HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n100000\r\nab",
         "400"},
        {"an address longer than the library reads",
         "GET /" + std::string(20000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n", "414"},
        // The library would read a line of the head to its end, however long, before refusing it.
        {"an address that never ends", "GET /" + std::string(1 << 20, 'a'), "414"},
        {"a header that never ends", "GET /x HTTP/1.1\r\nHost: x\r\nX-Note: " + std::string(1 << 20, 'a'),
         "400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        school().clearRequestLog();
        RawConnection connection(school().port());
        ASSERT_TRUE(connection.send(c.request));
        EXPECT_EQ(connection.statusLine().substr(0, 12), std::string("HTTP/1.1 ") + c.status);
        // The refusal is logged once the answer went out.
        eventually([&] { return !school().requestLog().empty(); });
        auto log = school().requestLog();
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().refusal.find(c.status), std::string::npos) << log.back().refusal;
    }
}

// A method the HTTP library does not know is refused by the library itself, before any handler, and
// its body is left unread: the connection ends with that answer. Kept open, it would read the body,
// whole and beside the budget of all bodies, as its next request, and answer that too.
TEST_F(ServerTest, ABodyOnAMethodTheLibraryDoesNotKnowIsNeverRead) {
    const std::size_t size = server::RequestBody::kMaxBytes;
    RawConnection connection(school().port());
    std::thread sender([&] {
        // One line of body, as a request line would be: read whole before it is refused.
        connection.sendAll("FOO /" + std::string(kSwitchPath) + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                           std::to_string(size) + "\r\n\r\n" + std::string(size - 2, 'a') + "\r\n");
    });
    EXPECT_EQ(connection.statusLine().substr(0, 12), "HTTP/1.1 400");
    std::string rest;
    for (std::string line = connection.statusLine(); !line.empty(); line = connection.statusLine())
        rest += line + "\n";
    sender.join();
    EXPECT_EQ(rest.find("HTTP/1.1"), std::string::npos) << "the body was answered as a request:\n" << rest;
    // The refusal is logged once the answer went out.
    eventually([&] { return !school().requestLog().empty(); });
    const auto log = school().requestLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].refusal.find("400"), std::string::npos) << log[0].refusal;
    EXPECT_EQ(school().bodiesHeld().bytes, 0u);
}

TEST_F(ServerTest, ABodySentInChunksIsRefusedOnceItPassesTheCap) {
    // Read on to its end, the body would be answered only at this deadline, as a 408.
    server::SchoolServer::Options options;
    options.requestDeadlineSeconds = 5;
    startServer(options);
    RawConnection connection(school().port());
    ASSERT_TRUE(connection.send("POST /" + std::string(kSwitchPath) +
                                " HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n\r\n"));
    // Chunks of 1 MB past the cap of 16, the body never ended.
    const std::string chunk = "100000\r\n" + std::string(1 << 20, 'a') + "\r\n";
    for (int i = 0; i < 20 && connection.sendAll(chunk); ++i) {
    }
    EXPECT_EQ(connection.statusLine().substr(0, 12), "HTTP/1.1 413");
    auto log = school().requestLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().refusal.find("413"), std::string::npos) << log.back().refusal;
    // Under the cap, a body in chunks is read as any other.
    auto reply = m_client->Post(("/" + std::string(kSwitchPath)).c_str(),
                                [](std::size_t, httplib::DataSink& sink) {
                                    sink.write("a=1&", 4);
                                    sink.write("b=2", 3);
                                    sink.done();
                                    return true;
                                },
                                "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(school().requestLog().back().form, (server::FormFields{{"a", "1"}, {"b", "2"}}));
}

TEST_F(ServerTest, AFormPastTheLibrarysEightKilobytesIsRead) {
    const std::string nickname = [] {
        std::string text;
        for (int i = 0; i < 1000; ++i)
            text += "学";
        return text;
    }();
    const auto set = json(call("StudentWebService.asmx/SetUserNickName", "Student",
                               {"StudentID", "NewNickName"}, {"10001", nickname}, true));
    EXPECT_EQ(set["ResultState"], "1") << set;
    const auto info =
        json(call("StudentWebService.asmx/GetUserMainInfo", "Student", {"StudentID"}, {"10001"}, true));
    EXPECT_EQ(info["ResultData"]["S_NickName"], nickname);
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
