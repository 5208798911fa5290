// A lesson downloaded by the hosted-video downloader into a file, beside a curl process fetching the same
// signed address into a file of its own. The downloader runs in this process on the main loop, timed
// from start() to its finish callback; curl is timed to its exit, its process start included. The two
// take turns, round after round, against a stand-in server in this process. Prints both medians with
// their spread and their ratio.
#include "bench/CurlTiming.h"
#include "platform/core/RunLoop.h"
#include "platform/services/HostedVideoPlayer.h"
#include "platform/services/VideoDownloader.h"
#include "server/SchoolServer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kUser = "7E51A08F3C26B4D9";
constexpr const char* kKey = "Hq7TbWzoNe3RsLxcVu9GpKd2AyJmFfiE";
// The longest lesson; its default quality.
constexpr const char* kVideo = "C9D8E7F6A5B4C3D2E1F0A9B8C7D6E503";

double milliseconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double downloaderMilliseconds(const std::string& file) {
    std::filesystem::remove(file);
    services::VideoDownloader downloader(kUser, kVideo, kKey, file);
    bool finished = false;
    bool failed = false;
    downloader.setFinishBlock([&] { finished = true; });
    downloader.setFailBlock([&](const std::string& error) {
        std::fprintf(stderr, "the download failed: %s\n", error.c_str());
        failed = true;
    });
    const auto start = std::chrono::steady_clock::now();
    downloader.start();
    core::RunLoop::main().runUntil([&] { return finished || failed; }, 120);
    if (!finished) return -1;
    return milliseconds(start);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    server::SchoolServer school;
    if (!school.start()) {
        std::fprintf(stderr, "the stand-in server did not start: %s\n", school.lastError().c_str());
        return 1;
    }
    services::HostedVideoPlayer::setServiceAddress(school.baseUrl() + "video/");
    const auto folder =
        std::filesystem::temp_directory_path() / ("veltaro-download-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string ours = (folder / "downloader.pcm").string();
    const std::string theirs = (folder / "curl.pcm").string();

    std::vector<double> downloaderTimes, curlTimes;
    for (int round = 0; round < rounds; ++round) {
        const double d = downloaderMilliseconds(ours);
        // The address as the downloader asks it, signed for this moment.
        const double c =
            bench::curlMilliseconds(services::VideoDownloader::downloadAddress(kUser, kVideo, kKey), theirs);
        if (d < 0 || c < 0) {
            std::fprintf(stderr, "a transfer failed\n");
            return 1;
        }
        downloaderTimes.push_back(d);
        curlTimes.push_back(c);
    }
    std::error_code ignored;
    const auto bytes = std::filesystem::file_size(ours, ignored);
    if (bytes == 0 || bytes != std::filesystem::file_size(theirs, ignored)) {
        std::fprintf(stderr, "the two files differ in size\n");
        return 1;
    }
    std::sort(downloaderTimes.begin(), downloaderTimes.end());
    std::sort(curlTimes.begin(), curlTimes.end());
    std::printf("lesson of %ju bytes, %d rounds\n", static_cast<std::uintmax_t>(bytes), rounds);
    std::printf("downloader, in process  %s\n", bench::spread(downloaderTimes).c_str());
    std::printf("curl process            %s\n", bench::spread(curlTimes).c_str());
    std::printf("ratio downloader / curl %.2f x\n",
                downloaderTimes[downloaderTimes.size() / 2] / curlTimes[curlTimes.size() / 2]);
    school.stop();
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
