#pragma once

namespace shell {

// Ctrl-C. A press is counted, not acted on where it lands: the command that is running looks at the
// count and stops, and whoever reads the next command decides what the presses mean (the first stops
// a command, a second ends the shell as `quit` does). A third press that nobody took ends the process
// as Ctrl-C always did, for a shell that no longer answers.
class Interruption {
public:
    // Counts SIGINT from now on, unless the program was started with it ignored. Reads that it
    // interrupts fail with EINTR rather than go on.
    static void install();
    // SIGINT is taken by one thread only: the thread reading the commands, and there only while it
    // waits (for input, for a press, for the command it handed over). Every thread started later
    // inherits the blocking of the thread that starts it.
    static void blockInThisThread();
    static void unblockInThisThread();

    // Waits until the descriptor has something to read, or its end (true), or until Ctrl-C is
    // pressed (false; a press not yet taken counts too). SIGINT, blocked in the calling thread, is let
    // in only during the wait itself, so that a press never lands between a look at the count and
    // the wait, where the wait would not see it.
    static bool waitForInput(int descriptor);
    // Waits for a press, the same way.
    static void waitForPress();

    // The presses not yet taken.
    static int pending();
    // The presses not yet taken, which are then forgotten.
    static int take();
    // A press, as the terminal's Ctrl-C makes it (tests).
    static void press();
};

} // namespace shell
