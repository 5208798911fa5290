#pragma once

#include <optional>
#include <string>

namespace shell {

// Reads the commands a person types. At a terminal the lines can be edited and earlier ones called
// back with the arrow keys, through the system's editline library, loaded only then; from a pipe,
// or where that library is missing, lines are read plainly.
class LineReader {
public:
    explicit LineReader(bool terminal);

    // The next line without its line break; nothing at the end of the input.
    std::optional<std::string> readLine(const std::string& prompt);

private:
    using ReadFunction = char* (*)(const char*);
    using AddHistoryFunction = int (*)(const char*);

    bool m_terminal = false;
    ReadFunction m_read = nullptr;
    AddHistoryFunction m_addHistory = nullptr;
};

} // namespace shell
