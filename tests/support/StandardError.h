/*
 * Captures what a call writes to descriptor 2 by pointing it at a temporary file meanwhile.
 */
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>

namespace support {

// What fn writes to standard error.
inline std::string standardErrorOf(const std::function<void()>& fn) {
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    const int kept = ::dup(STDERR_FILENO);
    ::dup2(::fileno(capture), STDERR_FILENO);
    fn();
    // Flushed while the descriptor still leads to the capture, or buffered text would miss it.
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    std::string text;
    std::rewind(capture);
    for (int c = std::fgetc(capture); c != EOF; c = std::fgetc(capture))
        text.push_back(static_cast<char>(c));
    std::fclose(capture);
    return text;
}

} // namespace support
