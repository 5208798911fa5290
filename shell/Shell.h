#pragma once

#include "platform/core/TextUtil.h"
#include "shell/CommandParser.h"
#include "shell/ShotRecorder.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Window;
}

namespace shell {

class AppHost;

// What the shell prints of the application's data or of what was typed goes through the terminal
// escaping the stand-in server's log shares.
using core::printable;
using core::printableLines;

// The commands of `veltaro`, run against the application of an AppHost. Output goes to one stream.
// The commands themselves are the entries of the CommandTable (shell/commands/); what they share of
// the shell is public here.
class Shell {
public:
    Shell(AppHost& host, std::ostream& out) : m_host(host), m_out(&out) {}

    // Runs one line (blank lines and comments do nothing); false when the command failed.
    bool executeLine(const std::string& line);
    bool execute(const Command& command);
    bool quitRequested() const { return m_quit; }
    // Lets the application settle before the command: up to the requests the stand-in server holds
    // for its own commands, fully for the others.
    void settleBefore(const Command& command);

    // Runs a script: every command settles the loop first; the first failing command ends it. Answers
    // the exit status: 0 when every command succeeded, 1 otherwise, kInterruptedStatus when Ctrl-C
    // stopped it, or the application's own status when it ended itself.
    int runScript(std::istream& in);
    static constexpr int kInterruptedStatus = 130;

    // Every command with its usage and what it does.
    static std::string helpText();

    // With a folder, runScript writes a numbered picture after every command that changed the screen.
    bool recordShots(const std::string& folder, std::string& error);

    // For the commands.
    AppHost& host() { return m_host; }
    std::ostream& out() { return *m_out; }
    std::shared_ptr<ui::Window> window() const;
    // Prints the message as an error (printable: it may quote what was typed); answers false, for
    // `return shell.fail(…)`.
    bool fail(const std::string& message);
    // The same for a command that found nothing to act on: when a delayed call is due soon the
    // shell lets it run and gives the command a second look before reporting it.
    bool notFound(const std::string& message);
    void requestQuit() { m_quit = true; }
    // Whether Ctrl-C asks the running command to stop.
    static bool interruptPending();
    // Whether the running command is to stop: Ctrl-C, or the shell ends under it (its window was
    // closed or lost its display). A command that waits looks at it and stops with interrupted().
    bool stopRequested() const { return m_quit || interruptPending(); }
    bool interrupted();
    // The seconds a script's time ran on after its commands, to the steps of debounced buttons, since
    // the last wait; reading them starts the count again. `wait` and `waitfor` count them as passed
    // already, so that a script's times stay as they were before the steps ran at once.
    double takeTimeRunAhead();

private:
    bool runEntry(const Command& command);
    // In a script, after a command: lets the steps of the buttons it tapped run, debounced as they are.
    void runDebouncedSteps();
    // Lets the application settle up to the requests the stand-in server holds (fully without one).
    void settleUpToHeld();
    // After the command of that line (shown as the script's echo shows it): the picture, listed with it.
    void recordShot(const Command& command, int lineNumber, const std::string& shown);

    AppHost& m_host;
    std::ostream* m_out;
    bool m_quit = false;
    bool m_foundNothing = false;
    double m_timeRunAhead = 0;
    ShotRecorder m_shots;
};

} // namespace shell
