// The proxy hands on any byte range of a lesson exactly as the same bytes of the whole clear file,
// whether the range lies in the header, across it or in the payload, from a downloaded file and
// relayed from the video service alike; and it opens only the file or media its address names.
#include "platform/core/FileUtil.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/Sandbox.h"
#include "platform/services/PlaybackProxy.h"
#include "tests/support/VeltaroTest.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr const char* kVideo = "8F3A1C2B7D6E4F5098A1B2C3D4E5F602";
constexpr int kQuality = 10;

class PlaybackProxyRangeTest : public support::VeltaroTest {
protected:
    void SetUp() override {
        VeltaroTest::SetUp();
        m_service = server().baseUrl() + "video/";
        m_proxy = std::make_unique<services::PlaybackProxy>(
            0, services::PlaybackProxy::Routes{m_service, core::Sandbox::documents()});
        ASSERT_TRUE(m_proxy->start());
    }
    void TearDown() override {
        m_proxy.reset();
        VeltaroTest::TearDown();
    }

    std::string media() const {
        return m_service + "media/" + kVideo + "/" + std::to_string(kQuality) + ".pcm";
    }

    struct Answer {
        int status = 0; // 0: none came
        std::string body;
        std::string contentRange;
    };
    // What the proxy answers for a content address and a Range header.
    Answer proxyGet(const std::string& content, const std::string& range) {
        httplib::Client client("127.0.0.1", m_proxy->listenPort());
        const std::string address = services::PlaybackProxy::playAddress(m_proxy->listenPort(), content);
        httplib::Headers headers;
        if (!range.empty()) headers.emplace("Range", range);
        auto reply = client.Get(address.substr(address.find("/play")).c_str(), headers);
        if (!reply) return {};
        return {reply->status, reply->body, reply->get_header_value("Content-Range")};
    }

    // A lesson as the video service stores it, saved in Documents as "lesson.pcm", and the clear file
    // the player is to see, made apart from the proxy: the header unsealed, the payload as generated.
    struct Lesson {
        std::string sealed;
        std::string clear;
        std::string path;
    };
    Lesson storedLesson() {
        Lesson lesson;
        httplib::Client direct("127.0.0.1", server().port());
        auto stored = direct.Get(media().substr(media().find("/video/")).c_str());
        if (!stored) return lesson;
        lesson.sealed = stored->body;
        auto header = core::MediaHeader::decode(lesson.sealed);
        if (!header || !header->sealed) return lesson;
        header->sealed = false;
        lesson.clear = header->encode().value();
        for (std::int64_t at = 0; at < header->length; ++at)
            lesson.clear.push_back(static_cast<char>(core::mediaPayloadByte(kVideo, kQuality, at)));
        lesson.path = core::Sandbox::documents() + "/lesson.pcm";
        if (!core::writeFileAtomically(lesson.path, lesson.sealed)) lesson.path.clear();
        return lesson;
    }

    // The status line the proxy answers to a request line's target sent as it is, no byte escaped.
    std::string rawStatus(const std::string& target) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(m_proxy->listenPort()));
        std::string reply;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
            char buffer[4096];
            for (ssize_t got;
                 reply.find("\r\n") == std::string::npos && (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
                reply.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(fd);
        return reply.substr(0, reply.find("\r\n"));
    }

    std::string m_service;
    std::unique_ptr<services::PlaybackProxy> m_proxy;
};

// Where a body differs from the one expected.
std::string difference(const std::string& body, const std::string& expected) {
    const auto differ = std::mismatch(body.begin(), body.end(), expected.begin(), expected.end());
    return std::to_string(body.size()) + " bytes, of " + std::to_string(expected.size()) +
           " expected; the first different one at " + std::to_string(differ.first - body.begin());
}

TEST_F(PlaybackProxyRangeTest, EveryRangeIsTheSameBytesAsTheWholeClearFile) {
    const Lesson lesson = storedLesson();
    ASSERT_GT(lesson.sealed.size(), 4096u);
    ASSERT_EQ(lesson.clear.size(), lesson.sealed.size());
    ASSERT_FALSE(lesson.path.empty());
    const std::string& clear = lesson.clear;

    struct Case {
        std::size_t first, last; // npos: to the end
    };
    const std::size_t end = std::string::npos;
    for (const auto& source : {"file://" + lesson.path, media()}) {
        for (const Case c :
             {Case{0, 99}, Case{40, 120}, Case{0, 190}, Case{0, 191}, Case{191, 191}, Case{5, 5},
              Case{150, 400}, Case{192, 300}, Case{100, 4095}, Case{185, end}, Case{0, end}}) {
            const std::string range =
                "bytes=" + std::to_string(c.first) + "-" + (c.last == end ? "" : std::to_string(c.last));
            SCOPED_TRACE(source.substr(0, 4) + " " + range);
            const auto answer = proxyGet(source, range);
            EXPECT_EQ(answer.status, 206);
            const std::string expected = clear.substr(c.first, c.last == end ? end : c.last - c.first + 1);
            EXPECT_TRUE(answer.body == expected) << difference(answer.body, expected);
        }
        SCOPED_TRACE(source.substr(0, 4) + " without a range");
        const auto answer = proxyGet(source, "");
        EXPECT_EQ(answer.status, 200);
        EXPECT_TRUE(answer.body == clear);
    }
}

// The last N bytes, from a downloaded lesson as the video service answers them online.
TEST_F(PlaybackProxyRangeTest, ASuffixRangeIsTheLastBytesOfTheFileAndOfTheServiceAlike) {
    const Lesson lesson = storedLesson();
    ASSERT_FALSE(lesson.path.empty());
    const std::size_t size = lesson.clear.size();
    ASSERT_GT(size, 4096u);
    const std::size_t none = std::string::npos;
    const struct {
        std::string suffix;
        std::size_t first; // where the bytes answered begin; npos: none can be (416)
    } cases[] = {
        {"10", size - 10},
        {std::to_string(size - 100), 100}, // from inside the header
        {std::to_string(size), 0},
        {std::to_string(size + 1000), 0}, // past the size: the whole file
        {"0", none},
    };
    for (const auto& source : {"file://" + lesson.path, media()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(source.substr(0, 4) + " bytes=-" + c.suffix);
            const auto answer = proxyGet(source, "bytes=-" + c.suffix);
            if (c.first == none) {
                EXPECT_EQ(answer.status, 416);
                continue;
            }
            EXPECT_EQ(answer.status, 206);
            EXPECT_EQ(answer.contentRange, "bytes " + std::to_string(c.first) + "-" +
                                               std::to_string(size - 1) + "/" + std::to_string(size));
            const std::string expected = lesson.clear.substr(c.first);
            EXPECT_TRUE(answer.body == expected) << difference(answer.body, expected);
        }
    }
}

// A path is checked whole and opened as the system reads it, up to a NUL: an address holding one, or
// any control character, is refused before it is checked, however it was escaped.
TEST_F(PlaybackProxyRangeTest, AnAddressWithAControlCharacterIsRefused) {
    httplib::Client direct("127.0.0.1", server().port());
    auto stored = direct.Get(media().substr(media().find("/video/")).c_str());
    ASSERT_TRUE(stored && stored->status == 200);
    // Lesson bytes in a file that is no lesson of the player's: what a cut path would open.
    const std::string documents = core::Sandbox::documents();
    ASSERT_TRUE(core::writeFileAtomically(documents + "/a.plist", stored->body));
    ASSERT_TRUE(core::writeFileAtomically(documents + "/a.pcm", stored->body));
    // And behind every name below that the system could open, so that a 404 shows the name refused,
    // not missing.
    for (const char* control : {"\n", "\r", "\t", "\x1f", "\x7f", "\x01"})
        ASSERT_TRUE(core::writeFileAtomically(documents + "/a.plist" + control + ".pcm", stored->body));
    auto target = [&](const std::string& content) {
        const std::string address = services::PlaybackProxy::playAddress(m_proxy->listenPort(), content);
        return address.substr(address.find("/play"));
    };
    const std::string plist = target("file://" + documents + "/a.plist");
    const std::string service = target(m_service + "media/" + kVideo);

    const struct {
        std::string target;
        const char* status;
    } cases[] = {
        {target("file://" + documents + "/a.pcm"), "HTTP/1.1 200 OK"},
        {plist + "%00.pcm", "HTTP/1.1 404 Not Found"},
        {plist + "%2500.pcm", "HTTP/1.1 404 Not Found"}, // a NUL once the path is read
        {plist + "%0a.pcm", "HTTP/1.1 404 Not Found"},
        {plist + "%0D.pcm", "HTTP/1.1 404 Not Found"},
        {plist + "%09.pcm", "HTTP/1.1 404 Not Found"},
        {plist + "%1f.pcm", "HTTP/1.1 404 Not Found"},
        {plist + "%7f.pcm", "HTTP/1.1 404 Not Found"},
        {plist + "%257F.pcm", "HTTP/1.1 404 Not Found"},
        {plist + "\x01.pcm", "HTTP/1.1 404 Not Found"},
        {plist + std::string(1, '\0') + ".pcm", "HTTP/1.1 404 Not Found"},
        {service + "%00/" + std::to_string(kQuality) + ".pcm", "HTTP/1.1 404 Not Found"},
        {service + "/" + std::to_string(kQuality) + ".pcm%0a", "HTTP/1.1 404 Not Found"},
        {service + "/" + std::to_string(kQuality) + ".pcm", "HTTP/1.1 200 OK"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rawStatus(c.target), c.status) << c.target;
}

} // namespace
