#include "shell/LineReader.h"

#include "shell/Interruption.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <iostream>
#include <utility>

namespace shell {

namespace {

// One character of the terminal for the line editor, in place of its own read: it waits in a way
// Ctrl-C always ends. A press gives -1, the end of the input to the editor, which drops the line.
// Bytes that make no character of the terminal's encoding are dropped, as the editor does.
int readCharacter(std::FILE*) {
    std::mbstate_t state{};
    for (;;) {
        if (!Interruption::waitForInput(STDIN_FILENO)) return -1;
        char byte = 0;
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return -1;
        wchar_t character = 0;
        const std::size_t used = std::mbrtowc(&character, &byte, 1, &state);
        if (used == static_cast<std::size_t>(-2)) continue;
        if (used == static_cast<std::size_t>(-1)) {
            state = {};
            continue;
        }
        return static_cast<int>(character);
    }
}

} // namespace

LineReader::LineReader(bool terminal) : m_terminal(terminal) {
    if (!m_terminal) return;
    if (termios settings{}; ::tcgetattr(STDIN_FILENO, &settings) == 0) m_terminalSettings = settings;
    // Kept for the rest of the process, like the shell's modules.
    void* library = ::dlopen("libedit.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    m_read = reinterpret_cast<ReadFunction>(::dlsym(library, "readline"));
    m_addHistory = reinterpret_cast<AddHistoryFunction>(::dlsym(library, "add_history"));
    if (!m_read || !m_addHistory) {
        m_read = nullptr;
        return;
    }
    // Ctrl-C is the shell's own (see Interruption): the editor must not catch it and send it again to
    // every process of the terminal's group.
    if (auto* catchSignals = static_cast<int*>(::dlsym(library, "rl_catch_signals"))) *catchSignals = 0;
    // Its reads of the terminal are ours, so that a press just before one is not lost.
    using CharacterFunction = int (*)(std::FILE*);
    if (auto* reader = static_cast<CharacterFunction*>(::dlsym(library, "rl_getc_function")))
        *reader = readCharacter;
    // Chinese text is typed at the prompt: the editor reads the terminal's characters, not bytes.
    std::setlocale(LC_CTYPE, "");
}

LineReader::Read LineReader::readLine(const std::string& prompt) {
    using Kind = Read::Kind;
    // Whoever drives the shell through a pipe sees each answer before the shell waits for the next line
    // (reading from the standard streams flushed the output first; reading the descriptor does not).
    std::cout.flush();
    if (m_read) {
        char* typed = m_read(prompt.c_str());
        if (!typed) {
            // Ctrl-D leaves the cursor after the prompt, and so does Ctrl-C: what follows starts on a
            // line of its own.
            std::cout << std::endl;
            if (Interruption::pending() > 0) return {Kind::Interrupted, {}};
            return {Kind::End, {}};
        }
        std::string line(typed);
        std::free(typed);
        if (line.find_first_not_of(" \t") != std::string::npos) m_addHistory(line.c_str());
        return {Kind::Line, std::move(line)};
    }
    if (m_terminal) std::cout << prompt << std::flush;
    Read read = readPlainLine();
    if (m_terminal && read.kind != Kind::Line) std::cout << std::endl;
    return read;
}

LineReader::Read LineReader::readPlainLine() {
    using Kind = Read::Kind;
    for (;;) {
        if (const auto end = m_unread.find('\n'); end != std::string::npos) {
            std::string line = m_unread.substr(0, end);
            m_unread.erase(0, end + 1);
            return {Kind::Line, std::move(line)};
        }
        // A last line without its line break is a line all the same.
        if (m_ended)
            return m_unread.empty() ? Read{Kind::End, {}} : Read{Kind::Line, std::exchange(m_unread, {})};
        if (!Interruption::waitForInput(STDIN_FILENO)) return {Kind::Interrupted, {}};
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0)
            m_ended = true;
        else
            m_unread.append(buffer, static_cast<std::size_t>(got));
    }
}

void LineReader::restoreTerminal() {
    if (m_terminalSettings) ::tcsetattr(STDIN_FILENO, TCSANOW, &*m_terminalSettings);
}

} // namespace shell
