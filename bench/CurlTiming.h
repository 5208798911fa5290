#pragma once

// What the benchmarks that set a plain peer beside our own code share: timing one curl transfer by
// curl's own clock, running the two sides by turns, and a median with its spread.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace bench {

inline double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return millisecondsSince(start) / 1000;
}

// Milliseconds of the transfer of one `curl -s -f -o FILE URL`, as curl's own clock gives it (its
// `time_total`: from the start of the transfer to its end, the process's start and exit left out); -1
// when it failed.
inline double curlTransferMilliseconds(const std::string& url, const std::string& file = "/dev/null") {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execlp("curl", "curl", "-s", "-f", "-o", file.c_str(), "-w", "%{time_total}", url.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string printed;
    char buffer[64];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(got));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (child < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || printed.empty()) return -1;
    return std::strtod(printed.c_str(), nullptr) * 1000;
}

// "median unit (min to max)" with as many decimals; "-" for no figures.
inline std::string spread(std::vector<double> values, const char* unit = "ms", int decimals = 1) {
    if (values.empty()) return "-";
    std::sort(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, "%8.*f %s (%.*f to %.*f)", decimals, values[values.size() / 2], unit,
                  decimals, values.front(), decimals, values.back());
    return text;
}

// The load average of the last one, five and fifteen minutes.
inline std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Figures of our side and of its plain peer taken by turns, round after round, the side that goes first
// changing from one round to the next, so that whatever else the machine does weighs on both alike. The
// ratio is taken within each round, of the two figures measured next to each other.
struct Paired {
    std::vector<double> ours;
    std::vector<double> peer;
    std::vector<double> ratios; // ours / peer, round by round

    double medianRatio() const {
        std::vector<double> sorted = ratios;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

    // Our figures, the peer's and the ratio, each a median with its spread, and the load it ran under.
    void print(const char* oursName, const char* peerName, const char* unit,
               const std::string& target = {}) const {
        std::printf("%-40s %s\n", "", "median (min to max)");
        std::printf("%-40s %s\n", oursName, spread(ours, unit).c_str());
        std::printf("%-40s %s\n", peerName, spread(peer, unit).c_str());
        std::vector<double> sorted = ratios;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-40s %8.2f x (%.2f to %.2f)%s\n", "ratio, round by round", medianRatio(),
                    sorted.front(), sorted.back(), target.empty() ? "" : ("  target " + target).c_str());
        std::printf("%-40s %zu rounds, load average %s\n", "", ratios.size(), loadAverage().c_str());
    }
};

// rounds pairs of ours() and peer(), each answering its figure or a negative one when it failed; nothing
// when any failed.
template <class Ours, class Peer> std::optional<Paired> byTurns(int rounds, Ours&& ours, Peer&& peer) {
    Paired paired;
    for (int round = 0; round < rounds; ++round) {
        double o = 0;
        double p = 0;
        if (round % 2 == 0) {
            o = ours();
            p = peer();
        } else {
            p = peer();
            o = ours();
        }
        if (o < 0 || p < 0) return std::nullopt;
        paired.ours.push_back(o);
        paired.peer.push_back(p);
        paired.ratios.push_back(o / p);
    }
    return paired;
}

} // namespace bench
