#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace core {

namespace {
std::mutex g_logMutex;
std::vector<std::string> g_lines;
bool g_toStderr = false;
constexpr std::size_t kKeptLines = 5000;
} // namespace

void log(std::string_view line) {
    std::lock_guard lock(g_logMutex);
    if (g_lines.size() >= kKeptLines) g_lines.erase(g_lines.begin(), g_lines.begin() + kKeptLines / 2);
    g_lines.emplace_back(line);
    if (g_toStderr) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

std::string format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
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

} // namespace core
