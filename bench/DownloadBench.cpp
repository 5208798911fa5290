// A lesson downloaded by the hosted-video downloader into a file, beside bare libcurl in this process
// fetching the same signed address into a file of its own and doing what the downloader does once the
// bytes are in: the file flushed to the disk, closed, and its header read back against its size. The
// downloader runs on the main loop, timed from start() to its finish callback; libcurl is timed from
// the handle's making to the header read. Both open a new connection each time. The two take turns,
// round after round, against a stand-in server in this process. Prints both medians with their spread,
// and the ratio of the two figures of each round with its spread.
// Usage: bench_download [ROUNDS]
#include "bench/CurlTiming.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/RunLoop.h"
#include "platform/services/HostedVideoPlayer.h"
#include "platform/services/VideoDownloader.h"
#include "server/SchoolServer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr const char* kUser = "7E51A08F3C26B4D9";
constexpr const char* kKey = "Hq7TbWzoNe3RsLxcVu9GpKd2AyJmFfiE";
// The longest lesson; its default quality.
constexpr const char* kVideo = "C9D8E7F6A5B4C3D2E1F0A9B8C7D6E503";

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
    return bench::millisecondsSince(start);
}

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* fd) {
    const std::size_t bytes = size * count;
    for (std::size_t written = 0; written < bytes;) {
        const ssize_t n = ::write(*static_cast<int*>(fd), data + written, bytes - written);
        if (n <= 0) return 0;
        written += static_cast<std::size_t>(n);
    }
    return bytes;
}

// The plain peer: one libcurl transfer into the file, flushed, closed and its header checked.
double libcurlMilliseconds(const std::string& url, const std::string& file) {
    std::filesystem::remove(file);
    const auto start = std::chrono::steady_clock::now();
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    CURL* curl = curl_easy_init();
    if (!curl) {
        ::close(fd);
        return -1;
    }
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fd);
    const bool fetched = curl_easy_perform(curl) == CURLE_OK;
    curl_off_t size = 0;
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &size);
    curl_easy_cleanup(curl);
    const bool flushed = ::fdatasync(fd) == 0;
    ::close(fd);
    std::ifstream written(file, std::ios::binary);
    std::string head(core::MediaHeader::kHeaderSize, '\0');
    written.read(head.data(), static_cast<std::streamsize>(head.size()));
    const auto header = core::MediaHeader::decode(head);
    const bool whole =
        header && static_cast<curl_off_t>(core::MediaHeader::kHeaderSize + header->length) == size;
    if (!fetched || !flushed || !whole) return -1;
    return bench::millisecondsSince(start);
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

    // The address as the downloader asks it, signed for this moment.
    const auto paired = bench::byTurns(
        rounds, [&] { return downloaderMilliseconds(ours); },
        [&] {
            return libcurlMilliseconds(services::VideoDownloader::downloadAddress(kUser, kVideo, kKey),
                                       theirs);
        });
    if (!paired) {
        std::fprintf(stderr, "a transfer failed\n");
        return 1;
    }
    std::error_code ignored;
    const auto bytes = std::filesystem::file_size(ours, ignored);
    if (bytes == 0 || bytes != std::filesystem::file_size(theirs, ignored)) {
        std::fprintf(stderr, "the two files differ in size\n");
        return 1;
    }
    std::printf("lesson of %ju bytes\n", static_cast<std::uintmax_t>(bytes));
    paired->print("downloader, to its finish callback", "libcurl in this process, same flush", "ms",
                  "<= 1.00");
    school.stop();
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
