// The playback proxy serving a large downloaded lesson, unsealing it on the way, beside curl reading the
// same file from the disk itself (a file:// address). Each side is one curl process timed to its exit;
// the two take turns, round after round, the side that goes first changing every round. Prints both
// medians with their spread, and the ratio of the two figures of each round with its spread.
// Usage: bench_proxy [ROUNDS]
#include "bench/CurlTiming.h"
#include "platform/services/PlaybackProxy.h"
#include "server/SchoolServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The longest lesson at the best quality.
constexpr const char* kVideo = "C9D8E7F6A5B4C3D2E1F0A9B8C7D6E503";

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    server::SchoolServer school;
    if (!school.start()) {
        std::fprintf(stderr, "the stand-in server did not start: %s\n", school.lastError().c_str());
        return 1;
    }
    const std::string service = school.baseUrl() + "video/";

    const auto folder =
        std::filesystem::temp_directory_path() / ("veltaro-proxy-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "lesson.pcm").string();
    httplib::Client direct("127.0.0.1", school.port());
    direct.set_read_timeout(60, 0);
    auto sealed = direct.Get(("/video/media/" + std::string(kVideo) + "/30.pcm").c_str());
    if (!sealed || sealed->status != 200) {
        std::fprintf(stderr, "the video service did not send the lesson\n");
        return 1;
    }
    std::ofstream(file, std::ios::binary) << sealed->body;

    services::PlaybackProxy proxy(0, {service, folder.string()});
    if (!proxy.start()) {
        std::fprintf(stderr, "the proxy did not start\n");
        return 1;
    }
    const std::string throughProxy =
        services::PlaybackProxy::playAddress(proxy.listenPort(), "file://" + file);

    const auto paired = bench::byTurns(
        rounds, [&] { return bench::curlMilliseconds(throughProxy); },
        [&] { return bench::curlMilliseconds("file://" + file); });
    if (!paired) {
        std::fprintf(stderr, "a transfer failed\n");
        return 1;
    }
    std::printf("lesson of %zu bytes\n", sealed->body.size());
    paired->print("proxy, .pcm unsealed (curl process)", "curl process reading the file", "ms");
    proxy.stop();
    school.stop();
    std::filesystem::remove_all(folder);
    return 0;
}
