// veltaro-server: the school stand-in server as a process of its own.
#include "platform/core/TextUtil.h"
#include "server/SchoolServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: veltaro-server [--port N] [--db FILE] [--host ADDRESS] [--video VID KNOB]...\n"
                 "  --port N          port to listen on (default 18080; 0 picks a free one)\n"
                 "  --db FILE         keep the school's data in FILE (default: in memory)\n"
                 "  --host ADDRESS    address to bind (default 127.0.0.1, loopback only)\n"
                 "  --video VID KNOB  a knob of the video service for one video from the start:\n"
                 "                    rate=N, drop=N, ignore-range, status=N or down\n");
}

} // namespace

// Exit codes: 0 after a stop signal or the help text, 1 when the server cannot start, 2 for
// arguments or knobs that are refused.
int main(int argc, char** argv) {
    server::SchoolServer::Options options;
    options.port = 18080;
    std::vector<std::pair<std::string, std::string>> videoKnobs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // An option given last, without its value, fails this test and ends in the usage branch
        // with code 2.
        if (arg == "--port" && hasValue) {
            char* end = nullptr;
            const long port = std::strtol(argv[++i], &end, 10);
            // strtol stops at the first character that is no digit: "80x" leaves end on the x and
            // is refused.
            if (*end != '\0' || port < 0 || port > 65535) {
                std::fprintf(stderr, "veltaro-server: not a port: %s\n", core::printable(argv[i], 80).c_str());
                return 2;
            }
            options.port = static_cast<int>(port);
        } else if (arg == "--db" && hasValue) {
            options.dbPath = argv[++i];
        } else if (arg == "--host" && hasValue) {
            options.host = argv[++i];
        } else if (arg == "--video" && i + 2 < argc) {
            // Knobs are only collected here, because the server they apply to is built after all
            // arguments are read. Repeated options are applied later in the order typed.
            videoKnobs.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            usage();
            return 2;
        }
    }

    // Block the stop signals before the server's threads start, so that only this thread takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    server::SchoolServer school(options);
    for (const auto& [videoId, knob] : videoKnobs) {
        std::string error;
        // Applied before start(), so a knob is already in force for the first request.
        if (!school.setVideoKnob(videoId, knob, &error)) {
            // What was typed is quoted as the shell quotes it: it cannot steer the terminal.
            std::fprintf(stderr, "veltaro-server: --video %s %s: %s\n", core::printable(videoId, 80).c_str(),
                         core::printable(knob, 80).c_str(), core::printable(error, 400).c_str());
            return 2;
        }
    }
    if (!school.start()) {
        std::fprintf(stderr, "veltaro-server: %s\n", core::printable(school.lastError(), 400).c_str());
        return 1;
    }
    std::printf("veltaro-server listening on %s\n", school.baseUrl().c_str());
    // Standard output is fully buffered when it is a pipe or a file; without the flush, a process
    // waiting for this line might not see it while the server runs.
    std::fflush(stdout);

    int signal = 0;
    // sigwait needs the signals blocked, as done above. A signal that arrived during start-up
    // stays pending and is taken here, so the server still stops in order.
    sigwait(&stopSignals, &signal);
    school.stop();
    return 0;
}
