#pragma once

// What the benchmarks that set a curl process beside our own code share: timing one curl process to its
// exit, and a median with its spread.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Milliseconds of one `curl -s -f -o FILE URL`, its process start included; -1 when it failed.
inline double curlMilliseconds(const std::string& url, const std::string& file = "/dev/null") {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::execlp("curl", "curl", "-s", "-f", "-o", file.c_str(), url.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// "median ms (min to max)".
inline std::string spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, "%8.1f ms (%.1f to %.1f)", values[values.size() / 2], values.front(),
                  values.back());
    return text;
}

} // namespace bench
