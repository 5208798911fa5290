#pragma once

#include <functional>
#include <memory>

namespace shell {

class Shell;

// The commands a person types (or pipes in) while the application runs on the main thread's loop: a
// thread reads each line, hands it to the loop and waits until it has run. This thread alone takes
// Ctrl-C (see Interruption): a press at the prompt drops the line being typed, a press while a
// command runs stops it, and a second press in a row ends the shell as `quit` does.
class CommandReader {
public:
    // `quit` runs on the loop when the person ends the shell: `quit`, Ctrl-C twice, or the end of the
    // input unless `keepAfterEnd` (a window stays open when its standard input ends).
    CommandReader(Shell& commands, std::function<void()> quit, bool keepAfterEnd);
    // Nothing the reader hands over afterwards runs.
    ~CommandReader();
    CommandReader(const CommandReader&) = delete;
    CommandReader& operator=(const CommandReader&) = delete;

    // Starts reading. The thread is left to itself: it may be waiting for a line when the shell ends.
    void start();
    // Puts the terminal back as it was found, should the shell end while a line is being edited.
    void restoreTerminal();

    // What is said after a first Ctrl-C.
    static constexpr const char* kAgainEnds = "(Ctrl-C again ends veltaro, as quit does)";

    // What the reading thread shares with the reader's owner.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace shell
