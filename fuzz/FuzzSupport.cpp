#include "fuzz/FuzzSupport.h"

#include "platform/core/Log.h"
#include "platform/core/Sandbox.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

namespace fuzz {

void useTemporaryHome() {
    static const bool made = [] {
        // In memory where the system offers it: the stores flush every file they write, and a disk's
        // flushes would hold each input for milliseconds.
        std::string pattern = "/dev/shm/veltaro-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            pattern = (std::filesystem::temp_directory_path() / "veltaro-fuzz-XXXXXX").string();
            if (!::mkdtemp(pattern.data())) fail("cannot make a temporary home");
        }
        core::Sandbox::setRoot(pattern);
        // The folder goes when the fuzzer ends normally; a crash leaves it for a look.
        static const std::string home = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
        });
        return true;
    }();
    (void)made;
}

void emptyFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

void quietLog() {
    core::setLogToStderr(false);
    core::clearLog();
}

namespace {

bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // Continuation bytes that follow the lead byte; 9 marks a byte that cannot lead.
        std::size_t extra = c < 0x80           ? 0
                            : (c >> 5) == 0x6  ? 1
                            : (c >> 4) == 0xE  ? 2
                            : (c >> 3) == 0x1E ? 3
                                               : 9;
        if (extra == 9 || i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

bool textsAreUtf8(const core::Value& value) {
    if (value.isString()) return isUtf8(value.string());
    for (const auto& item : value.items())
        if (!textsAreUtf8(item)) return false;
    for (const auto& [key, member] : value.members())
        if (!isUtf8(key) || !textsAreUtf8(member)) return false;
    return true;
}

void fail(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

} // namespace fuzz
