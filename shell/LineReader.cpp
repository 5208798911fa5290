#include "shell/LineReader.h"

#include <dlfcn.h>

#include <clocale>
#include <cstdlib>
#include <iostream>

namespace shell {

LineReader::LineReader(bool terminal) : m_terminal(terminal) {
    if (!m_terminal) return;
    // Kept for the rest of the process, like the shell's modules.
    void* library = ::dlopen("libedit.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    m_read = reinterpret_cast<ReadFunction>(::dlsym(library, "readline"));
    m_addHistory = reinterpret_cast<AddHistoryFunction>(::dlsym(library, "add_history"));
    if (!m_read || !m_addHistory) {
        m_read = nullptr;
        return;
    }
    // Chinese text is typed at the prompt: the editor reads the terminal's characters, not bytes.
    std::setlocale(LC_CTYPE, "");
}

std::optional<std::string> LineReader::readLine(const std::string& prompt) {
    if (m_read) {
        char* typed = m_read(prompt.c_str());
        // Ctrl-D leaves the cursor after the prompt: the shell's last words start on a line of their own.
        if (!typed) {
            std::cout << std::endl;
            return std::nullopt;
        }
        std::string line(typed);
        std::free(typed);
        if (line.find_first_not_of(" \t") != std::string::npos) m_addHistory(line.c_str());
        return line;
    }
    if (m_terminal) std::cout << prompt << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) {
        if (m_terminal) std::cout << std::endl;
        return std::nullopt;
    }
    return line;
}

} // namespace shell
