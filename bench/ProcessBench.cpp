// Whole-process figures of the shell: cold start to the end of the process (the first root screen
// shown, the application resigned and its state saved) side by side with a curl process sending the
// same switch request to its end, the two run by turns; the walk of every built screen with a picture
// of each beside the same walk without pictures, by turns, and the peak memory of the first. Each start
// gets a fresh, empty home, as an application installed a moment ago finds its own; the home is made
// before and removed after the timed process, as a device does with an application's folder, not by
// the application. Given an earlier build's shell as well, its cold start runs by turns with the other
// two, so the two builds are compared in one run under the same load.
// Usage: bench_process VELTARO BASE_URL WALK_SCRIPT [RUNS [EARLIER_VELTARO]]
// Beside this file: the program links nothing of the project.
#include "CurlTiming.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

using bench::secondsSince;
using bench::spread;

struct Run {
    double seconds = 0;      // to the end of the process
    double markSeconds = -1; // to the first appearance of the mark on its output
    long peakKilobytes = 0;
    int status = -1;
};

// Runs a process to its end. With a mark, its output is read as it comes and the time the mark
// first shows is kept; without one the output goes nowhere.
Run spawnAndWait(const std::vector<std::string>& args, const std::string& mark = {}) {
    std::vector<char*> argv;
    for (const auto& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int output[2] = {-1, -1};
    if (!mark.empty() && ::pipe(output) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (mark.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        posix_spawn_file_actions_addclose(&actions, output[1]);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Run run;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (!mark.empty()) {
        ::close(output[1]);
        std::string seen;
        char buffer[4096];
        ssize_t got = 0;
        while (spawned && (got = ::read(output[0], buffer, sizeof buffer)) > 0) {
            if (run.markSeconds >= 0) continue;
            seen.append(buffer, static_cast<std::size_t>(got));
            if (seen.find(mark) != std::string::npos) run.markSeconds = secondsSince(start);
        }
        ::close(output[0]);
    }
    if (!spawned) return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = secondsSince(start);
    run.peakKilobytes = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// "median x (min to max)" of ratios.
std::string ratioSpread(const std::vector<double>& values) {
    if (values.empty()) return "-";
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, "%7.2f x  (%.2f to %.2f)", median(values), *low, *high);
    return text;
}

// A new empty folder for one start's home.
std::string freshHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltaro-bench-home-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string writeScript(const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / "veltaro-bench-start.vsh";
    std::ofstream(path) << text;
    return path.string();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s VELTARO BASE_URL WALK_SCRIPT [RUNS [EARLIER_VELTARO]]\n", argv[0]);
        return 2;
    }
    const std::string veltaro = argv[1];
    const std::string baseUrl = argv[2];
    const std::string walk = argv[3];
    const int runs = argc > 4 ? std::atoi(argv[4]) : 15;
    const std::string earlier = argc > 5 ? argv[5] : "";

    // The script runs once the launch has settled, that is once the switch reply built the first root;
    // the screen is shown when its outline (the line after the echoed command) is out.
    const std::string start = writeScript("screen\n");
    const std::string shown = "> screen\nWelcomeViewController\n";
    auto coldStart = [&](const std::string& program) {
        const std::string home = freshHome();
        Run run = spawnAndWait({program, "--base-url", baseUrl, "--home", home, "--script", start}, shown);
        std::filesystem::remove_all(home);
        return run;
    };
    // Each round starts the sides in another order (the shell, curl and the earlier build taking turns
    // at going first), and the ratios are of the figures of one round, measured next to each other.
    std::vector<double> shell, shellEnd, curl, earlierEnd, ratios, earlierRatios;
    int failures = 0;
    for (int i = 0; i < runs; ++i) {
        Run s, c, e;
        const int sides = earlier.empty() ? 2 : 3;
        for (int turn = 0; turn < sides; ++turn) {
            switch ((i + turn) % sides) {
            case 0:
                s = coldStart(veltaro);
                break;
            case 1:
                c = spawnAndWait({"curl", "-s", "-o", "/dev/null", "-X", "POST", "-d", "",
                                  baseUrl + "AppActionName.asmx/GetPublicLogin"});
                break;
            default:
                e = coldStart(earlier);
            }
        }
        failures += s.status != 0 || s.markSeconds < 0 || c.status != 0;
        shell.push_back(s.markSeconds * 1000);
        shellEnd.push_back(s.seconds * 1000);
        curl.push_back(c.seconds * 1000);
        ratios.push_back(s.seconds / c.seconds);
        if (earlier.empty()) continue;
        failures += e.status != 0 || e.markSeconds < 0;
        earlierEnd.push_back(e.seconds * 1000);
        earlierRatios.push_back(e.seconds / c.seconds);
    }
    // The walk's pictures against the walk itself: each round walks with --shots and without, the side
    // going first changing from round to round. The walk changes the school's data (a project followed, a
    // practice handed in), so each walk has a fresh server of its own: the shell's embedded one.
    const auto shots = std::filesystem::temp_directory_path() / "veltaro-bench-shots";
    int pictures = 0;
    auto walkOnce = [&](bool withShots) {
        std::filesystem::remove_all(shots);
        std::vector<std::string> args{veltaro, "--script", walk};
        if (withShots) args.insert(args.end(), {"--shots", shots.string()});
        Run run = spawnAndWait(args);
        if (withShots) {
            std::error_code ignored;
            // The pictures, not their list.
            pictures = static_cast<int>(std::count_if(
                std::filesystem::directory_iterator(shots, ignored), std::filesystem::directory_iterator(),
                [](const auto& entry) { return entry.path().extension() == ".png"; }));
        }
        std::filesystem::remove_all(shots);
        return run;
    };
    const int walkRounds = std::max(3, runs / 3);
    std::vector<double> walkShots, walkPlain, walkRatios, walkPeaks;
    int walkFailures = 0;
    for (int i = 0; i < walkRounds; ++i) {
        Run withShots, plain;
        if (i % 2 == 0) {
            withShots = walkOnce(true);
            plain = walkOnce(false);
        } else {
            plain = walkOnce(false);
            withShots = walkOnce(true);
        }
        walkFailures += withShots.status != 0 || plain.status != 0;
        walkShots.push_back(withShots.seconds);
        walkPlain.push_back(plain.seconds);
        walkRatios.push_back(withShots.seconds / plain.seconds);
        walkPeaks.push_back(withShots.peakKilobytes / 1024.0);
    }

    std::printf("%-36s %s\n", "measure", "median (min to max)");
    std::printf("%-36s %s\n", "veltaro to its first screen", spread(shell).c_str());
    std::printf("%-36s %s\n", "veltaro to its end (state saved)", spread(shellEnd).c_str());
    std::printf("%-36s %s\n", "curl, same request, to its end", spread(curl).c_str());
    std::printf("%-36s %s  (target <= 1.25)\n", "ratio of the ends, round by round",
                ratioSpread(ratios).c_str());
    if (!earlier.empty()) {
        std::printf("%-36s %s\n", "earlier build to its end", spread(earlierEnd).c_str());
        std::printf("%-36s %s\n", "its ratio to curl, round by round", ratioSpread(earlierRatios).c_str());
    }
    std::printf("%-36s %s\n", "walk of every screen, no pictures", spread(walkPlain, "s", 2).c_str());
    const std::string withPictures = "walk with a picture of each (" + std::to_string(pictures) + ")";
    std::printf("%-36s %s\n", withPictures.c_str(), spread(walkShots, "s", 2).c_str());
    std::printf("%-36s %s  (target <= 3)\n", "ratio of the walks, round by round",
                ratioSpread(walkRatios).c_str());
    std::printf("%-36s %s\n", "peak memory, walk with pictures", spread(walkPeaks, "MiB").c_str());
    std::printf("%-34s %12d\n", "failed starts", failures);
    std::printf("%-34s %12d%s\n", "failed walks", walkFailures,
                walkFailures ? "  (the walk script failed)" : "");
    std::printf("%-36s %s\n", "load average", bench::loadAverage().c_str());
    std::filesystem::remove(start);
    return failures == 0 && walkFailures == 0 ? 0 : 1;
}
