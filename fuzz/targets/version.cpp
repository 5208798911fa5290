// The version check: the server's LastVersion against the bundle's version, any texts at all.
// Input: the two texts separated by a NUL byte.
#include "fuzz/FuzzSupport.h"

#include "client/App/AppDelegate.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLog();
    std::string_view input = fuzz::textOf(data, size);
    auto cut = input.find('\0');
    std::string server(input.substr(0, cut));
    std::string local(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));

    bool newer = AppDelegate::isNewerVersion(server, local);
    // An order: nothing is newer than itself, and of two versions at most one is the newer.
    FUZZ_CHECK(!AppDelegate::isNewerVersion(server, server));
    FUZZ_CHECK(!(newer && AppDelegate::isNewerVersion(local, server)));
    return 0;
}
