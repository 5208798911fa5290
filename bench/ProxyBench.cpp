// The playback proxy serving a large downloaded lesson, unsealing it on the way, beside curl reading
// the same number of bytes from the video service directly. Each side is one curl process timed to its
// exit; the two take turns, round after round. Prints both medians with their spread and their ratio.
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
    const std::string media = service + "media/" + kVideo + "/30.pcm";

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

    std::vector<double> proxyTimes, directTimes;
    for (int round = 0; round < rounds; ++round) {
        const double p = bench::curlMilliseconds(throughProxy);
        const double d = bench::curlMilliseconds(media);
        if (p < 0 || d < 0) {
            std::fprintf(stderr, "a transfer failed\n");
            return 1;
        }
        proxyTimes.push_back(p);
        directTimes.push_back(d);
    }
    std::sort(proxyTimes.begin(), proxyTimes.end());
    std::sort(directTimes.begin(), directTimes.end());
    std::printf("lesson of %zu bytes, %d rounds\n", sealed->body.size(), rounds);
    std::printf("proxy, .pcm unsealed  %s\n", bench::spread(proxyTimes).c_str());
    std::printf("video service direct  %s\n", bench::spread(directTimes).c_str());
    std::printf("ratio proxy / direct  %.2f x\n",
                proxyTimes[proxyTimes.size() / 2] / directTimes[directTimes.size() / 2]);
    proxy.stop();
    school.stop();
    std::filesystem::remove_all(folder);
    return 0;
}
