/*
 * Appends log lines under one mutex to a bounded list in memory, echoing them to standard error
 * when that is on. The overloads for other text types build a string and hand it to the one taking
 * std::string&&, which does the work. g_bytes is the total size of the lines in g_lines, so
 * whatever changes one must change the other under g_logMutex.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <numeric>

namespace core {

namespace {
std::mutex g_logMutex;
std::vector<std::string> g_lines;
std::atomic<bool> g_toStderr = false;
std::atomic<bool> g_kept = true;
std::size_t g_bytes = 0;
// The log kept in memory is bounded by lines and by bytes: a long list's description can take
// megabytes, and a long run writes many of them.
constexpr std::size_t kKeptLines = 5000;
constexpr std::size_t kKeptBytes = 16u << 20;

// Called with g_logMutex held. The half is rounded up, so a list of one line loses that line ((1 +
// 1) / 2 = 1) and the loop in log always ends; 5000 lines leave 2500.
void dropOlderHalf() {
    auto end = g_lines.begin() + static_cast<std::ptrdiff_t>((g_lines.size() + 1) / 2);
    for (auto line = g_lines.begin(); line != end; ++line)
        g_bytes -= line->size();
    g_lines.erase(g_lines.begin(), end);
}
} // namespace

void log(std::string&& line) {
    std::lock_guard lock(g_logMutex);
    if (g_toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    if (!g_kept) return;
    // A line larger than kKeptBytes empties the list and is then kept alone.
    while (!g_lines.empty() && (g_lines.size() >= kKeptLines || g_bytes + line.size() > kKeptBytes))
        dropOlderHalf();
    g_bytes += line.size();
    g_lines.push_back(std::move(line));
}

void log(std::string_view line) {
    log(std::string(line));
}

void log(const char* line) {
    log(std::string(line));
}

std::string format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(std::accumulate(args.begin(), args.end(), pattern.size(),
                                [](std::size_t sum, const std::string& arg) { return sum + arg.size(); }));
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        std::size_t j = i + 1;
        if (pattern[j] == '%') {
            out += '%';
            i = j;
            continue;
        }
        // Width, precision and length are skipped, not applied: "%.2f" takes the next argument
        // text as it stands.
        while (j < pattern.size() &&
               (pattern[j] == 'l' || pattern[j] == '.' || (pattern[j] >= '0' && pattern[j] <= '9')))
            ++j;
        if (j < pattern.size() && (pattern[j] == '@' || pattern[j] == 'd' || pattern[j] == 'f' ||
                                   pattern[j] == 's' || pattern[j] == 'u' || pattern[j] == 'i')) {
            out += next < args.size() ? args[next] : std::string("(null)");
            ++next;
            i = j;
            continue;
        }
        // Not a known conversion: the '%' is copied and the scan goes on right after it, so "%x"
        // comes out unchanged.
        out += pattern[i];
    }
    return out;
}

const std::vector<std::string>& logLines() {
    return g_lines;
}

void clearLog() {
    std::lock_guard lock(g_logMutex);
    g_lines.clear();
    g_bytes = 0;
}

bool logContains(std::string_view fragment) {
    std::lock_guard lock(g_logMutex);
    for (const auto& line : g_lines)
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

void setLogToStderr(bool on) {
    g_toStderr = on;
}

void setLogKept(bool on) {
    // log tests the flag under this same lock, so no line slips in after the list is emptied.
    std::lock_guard lock(g_logMutex);
    g_kept = on;
    if (!on) {
        g_lines.clear();
        g_bytes = 0;
    }
}

bool logIsOn() {
    return g_kept || g_toStderr;
}

} // namespace core
