#include "platform/services/VideoDownloader.h"
#include "platform/core/FileUtil.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/services/HostedVideoPlayer.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kUser = "7E51A08F3C26B4D9";
constexpr const char* kKey = "Hq7TbWzoNe3RsLxcVu9GpKd2AyJmFfiE";
constexpr const char* kVideo = "8F3A1C2B7D6E4F5098A1B2C3D4E5F604"; // 962 s, default quality 10
constexpr std::int64_t kVideoBytes = core::MediaHeader::kHeaderSize + 962 * 600;

// What one downloader told, in order.
struct Events {
    std::vector<std::int64_t> progress;
    std::vector<std::string> failures;
    int finished = 0;

    bool ended() const { return finished > 0 || !failures.empty(); }
};

class VideoDownloaderTest : public support::VeltaroTest {
protected:
    void SetUp() override {
        VeltaroTest::SetUp();
        services::HostedVideoPlayer::setServiceAddress(server().baseUrl() + "video/");
    }

    std::string pathOf(const std::string& name) const { return core::Sandbox::documents() + "/" + name; }

    std::unique_ptr<services::VideoDownloader> downloader(Events& events, const std::string& path,
                                                          const std::string& videoId = kVideo) {
        auto made = std::make_unique<services::VideoDownloader>(kUser, videoId, kKey, path);
        made->setTimeoutSeconds(5);
        made->setProgressBlock([&events](std::int64_t bytes) { events.progress.push_back(bytes); });
        made->setFailBlock([&events](const std::string& error) { events.failures.push_back(error); });
        made->setFinishBlock([&events] { ++events.finished; });
        return made;
    }

    static bool runUntilEnded(const Events& events, double seconds = 20) {
        return core::RunLoop::main().runUntil([&] { return events.ended(); }, seconds);
    }
};

TEST_F(VideoDownloaderTest, DownloadsTheDefaultQualityToTheLastByte) {
    Events events;
    const std::string path = pathOf("lesson.pcm");
    auto loader = downloader(events, path);
    loader->start();
    ASSERT_TRUE(runUntilEnded(events));
    ASSERT_TRUE(events.failures.empty()) << events.failures.front();
    EXPECT_EQ(events.finished, 1);
    EXPECT_EQ(loader->remoteFileSize(), kVideoBytes);
    ASSERT_FALSE(events.progress.empty());
    EXPECT_EQ(events.progress.back(), kVideoBytes);
    EXPECT_TRUE(std::is_sorted(events.progress.begin(), events.progress.end()));
    const auto file = core::readWholeFile(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(static_cast<std::int64_t>(file->size()), kVideoBytes);
    const auto downloads = requestsTo("video/download");
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_TRUE(downloads[0].range.empty());
}

} // namespace
