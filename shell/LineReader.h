#pragma once

#include <termios.h>

#include <optional>
#include <string>

namespace shell {

// Reads the commands a person types. At a terminal the lines can be edited and earlier ones called
// back with the arrow keys, through the system's editline library, loaded only then; from a pipe,
// or where that library is missing, lines are read plainly. Either way every wait for input is one
// that Ctrl-C ends (see Interruption::waitForInput), a press made before it too.
class LineReader {
public:
    struct Read {
        enum class Kind { Line, End, Interrupted };
        Kind kind = Kind::End;
        // The line without its line break.
        std::string line;
    };

    explicit LineReader(bool terminal);

    // The next line; the end of the input; or a read that Ctrl-C ended (the line being typed is
    // dropped, as a terminal does). A press not yet taken ends it at once.
    Read readLine(const std::string& prompt);
    // Puts the terminal back as it was found (the shell may end while a line is being edited).
    void restoreTerminal();

private:
    Read readPlainLine();

    using ReadFunction = char* (*)(const char*);
    using AddHistoryFunction = int (*)(const char*);

    bool m_terminal = false;
    ReadFunction m_read = nullptr;
    AddHistoryFunction m_addHistory = nullptr;
    std::optional<termios> m_terminalSettings;
    // Read plainly: what came after the last line handed out, and whether the input has ended.
    std::string m_unread;
    bool m_ended = false;
};

} // namespace shell
