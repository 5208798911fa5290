#pragma once

#include "platform/core/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// The input as text, bytes as they came.
inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Points the sandbox at a private temporary home, made once per process; targets that go through
// files call it first.
void useTemporaryHome();
// Removes every file from one folder of the home, so a run of millions of inputs leaves no trail
// (damaged files are kept aside under new names and would pile up).
void emptyFolder(const std::string& folder);

// The platform log keeps its lines in memory; each input starts with an empty log and nothing is
// printed.
void quietLog();

// Whether every text inside value (keys included) is valid UTF-8. Property lists store texts as UTF-8 or
// UTF-16, so a text read from a damaged file that is neither cannot be written back as it was.
bool textsAreUtf8(const core::Value& value);

// A property the code promises was broken: report and stop, so the fuzzer saves the input.
[[noreturn]] void fail(const char* what);

} // namespace fuzz

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) ::fuzz::fail(#condition);                                                          \
    } while (false)
