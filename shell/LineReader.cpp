#include "shell/LineReader.h"

#include "shell/Interruption.h"

#include <dlfcn.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace shell {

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
    // Chinese text is typed at the prompt: the editor reads the terminal's characters, not bytes.
    std::setlocale(LC_CTYPE, "");
}

LineReader::Read LineReader::readLine(const std::string& prompt) {
    using Kind = Read::Kind;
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
    std::string line;
    if (!std::getline(std::cin, line)) {
        if (m_terminal) std::cout << std::endl;
        // A read that Ctrl-C ended looks like the end of the input; the next read tells them apart.
        if (Interruption::pending() > 0) {
            std::cin.clear();
            std::clearerr(stdin);
            return {Kind::Interrupted, {}};
        }
        return {Kind::End, {}};
    }
    return {Kind::Line, std::move(line)};
}

void LineReader::restoreTerminal() {
    if (m_terminalSettings) ::tcsetattr(STDIN_FILENO, TCSANOW, &*m_terminalSettings);
}

} // namespace shell
