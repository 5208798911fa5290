// The proxy hands on any byte range of a lesson exactly as the same bytes of the whole clear file,
// whether the range lies in the header, across it or in the payload, from a downloaded file and
// relayed from the video service alike.
#include "platform/core/FileUtil.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/Sandbox.h"
#include "platform/services/PlaybackProxy.h"
#include "tests/support/VeltaroTest.h"

#include <httplib.h>

#include <gtest/gtest.h>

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

    // The status and body the proxy answers for a content address and a Range header.
    std::pair<int, std::string> proxyGet(const std::string& content, const std::string& range) {
        httplib::Client client("127.0.0.1", m_proxy->listenPort());
        const std::string address = services::PlaybackProxy::playAddress(m_proxy->listenPort(), content);
        httplib::Headers headers;
        if (!range.empty()) headers.emplace("Range", range);
        auto reply = client.Get(address.substr(address.find("/play")).c_str(), headers);
        if (!reply) return {0, ""};
        return {reply->status, reply->body};
    }

    std::string m_service;
    std::unique_ptr<services::PlaybackProxy> m_proxy;
};

TEST_F(PlaybackProxyRangeTest, EveryRangeIsTheSameBytesAsTheWholeClearFile) {
    httplib::Client direct("127.0.0.1", server().port());
    auto stored = direct.Get(media().substr(media().find("/video/")).c_str());
    ASSERT_TRUE(stored);
    const std::string& sealed = stored->body;
    ASSERT_GT(sealed.size(), 4096u);

    // The clear file made apart from the proxy: the header unsealed, the payload as generated.
    auto header = core::MediaHeader::decode(sealed);
    ASSERT_TRUE(header && header->sealed);
    header->sealed = false;
    std::string clear = header->encode().value();
    for (std::int64_t at = 0; at < header->length; ++at)
        clear.push_back(static_cast<char>(core::mediaPayloadByte(kVideo, kQuality, at)));
    ASSERT_EQ(clear.size(), sealed.size());

    const std::string path = core::Sandbox::documents() + "/lesson.pcm";
    ASSERT_TRUE(core::writeFileAtomically(path, sealed));

    struct Case {
        std::size_t first, last; // npos: to the end
    };
    const std::size_t end = std::string::npos;
    for (const auto& source : {"file://" + path, media()}) {
        for (const Case c :
             {Case{0, 99}, Case{40, 120}, Case{0, 190}, Case{0, 191}, Case{191, 191}, Case{5, 5},
              Case{150, 400}, Case{192, 300}, Case{100, 4095}, Case{185, end}, Case{0, end}}) {
            const std::string range =
                "bytes=" + std::to_string(c.first) + "-" + (c.last == end ? "" : std::to_string(c.last));
            SCOPED_TRACE(source.substr(0, 4) + " " + range);
            const auto [status, body] = proxyGet(source, range);
            EXPECT_EQ(status, 206);
            const std::string expected = clear.substr(c.first, c.last == end ? end : c.last - c.first + 1);
            const auto differ = std::mismatch(body.begin(), body.end(), expected.begin(), expected.end());
            EXPECT_TRUE(body == expected)
                << body.size() << " bytes, of " << expected.size() << " expected; the first different one at "
                << differ.first - body.begin();
        }
        SCOPED_TRACE(source.substr(0, 4) + " without a range");
        const auto [status, body] = proxyGet(source, "");
        EXPECT_EQ(status, 200);
        EXPECT_TRUE(body == clear);
    }
}

} // namespace
