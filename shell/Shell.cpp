#include "shell/Shell.h"

#include "client/App/AppDelegate.h"
#include "platform/core/RunLoop.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/Debounce.h"
#include "platform/ui/Window.h"
#include "shell/AppHost.h"
#include "shell/CommandTable.h"
#include "shell/Interruption.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

namespace shell {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// How long a command that found nothing lets a pending delayed call come due (a debounced button
// acts 0.2 s after its tap) before it gives up.
constexpr double kDelayedCallGrace = 1.0;
// How many debounced steps, each scheduled by the one before, a script lets run after a command.
constexpr int kDebouncePasses = 8;

// The entry a line names and the argument it gives it ("server fault P delay": the entry "server fault"
// and "P delay"); nothing when no command is called so.
const CommandEntry* entryFor(const Command& command, std::string& argument) {
    const auto& table = CommandTable::shared();
    argument = command.argument;
    if (const CommandEntry* entry = table.find(command.name)) return entry;
    if (table.subcommands(command.name).empty()) return nullptr;
    // A command of two words: the second word is the first of the argument.
    const auto blank = argument.find_first_of(kWordBlanks);
    const CommandEntry* entry = table.find(command.name + " " + argument.substr(0, blank));
    if (entry)
        argument =
            blank == std::string::npos ? std::string() : core::trim(argument.substr(blank), kWordBlanks);
    return entry;
}

std::string secondsText(double seconds) {
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << seconds;
    std::string out = text.str();
    while (out.size() > 1 && out.back() == '0')
        out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

} // namespace

std::shared_ptr<ui::Window> Shell::window() const {
    if (auto delegate = m_host.delegate()) return delegate->window();
    return nullptr;
}

bool Shell::fail(const std::string& message) {
    // A message quotes what it was given; with a long text, its end still says what went wrong.
    *m_out << "error: " << printable(message, 400) << "\n";
    return false;
}

bool Shell::interruptPending() {
    return Interruption::pending() > 0;
}

bool Shell::interrupted() {
    return fail(m_quit ? "stopped: veltaro is ending" : "stopped by Ctrl-C");
}

bool Shell::notFound(const std::string& message) {
    m_foundNothing = true;
    return fail(message);
}

bool Shell::executeLine(const std::string& line) {
    auto command = parseCommandLine(line);
    if (!command) return true;
    return execute(*command);
}

bool Shell::runEntry(const Command& command) {
    const auto& table = CommandTable::shared();
    std::string argument;
    const CommandEntry* entry = entryFor(command, argument);
    if (!entry && !table.subcommands(command.name).empty()) {
        const std::string second = command.argument.substr(0, command.argument.find_first_of(kWordBlanks));
        std::string list;
        for (const auto& word : table.subcommands(command.name))
            list += (list.empty() ? "" : ", ") + word;
        return fail(command.name + " takes " + list + (second.empty() ? "" : ", not \"" + second + "\""));
    }
    if (!entry) return fail("unknown command: " + command.name + " (help lists the commands)");
    Arguments arguments;
    arguments.text = argument;
    if (auto error = entry->parse(argument, arguments)) return fail(*error);
    return entry->run(*this, arguments);
}

void Shell::settleBefore(const Command& command) {
    auto& loop = core::RunLoop::main();
    std::string argument;
    const CommandEntry* entry = entryFor(command, argument);
    if (!entry || entry->awaitsHeldRequests) {
        loop.settle();
        return;
    }
    if (m_host.server()) settleUpToHeld();
}

void Shell::settleUpToHeld() {
    auto& loop = core::RunLoop::main();
    const EmbeddedServer* stand = m_host.server();
    if (!stand) {
        loop.settle();
        return;
    }
    // What the application sent meanwhile has reached the server, and a held request waits for the
    // command, not the command for it.
    loop.runUntil(
        [&] {
            if (loop.settle(0)) return true;
            const int held = stand->delayedCount();
            return held > 0 && loop.activityCount() - loop.incidentalCount() <= held;
        },
        10);
}

bool Shell::execute(const Command& command) {
    // The first look is held back: when it finds nothing while a delayed call is about to run (the
    // action of a button tapped just before), the call runs and the command looks again.
    std::ostringstream held;
    std::ostream* out = m_out;
    m_out = &held;
    m_foundNothing = false;
    bool done = runEntry(command);
    m_out = out;
    if (done || !m_foundNothing) {
        *m_out << held.str();
        return done;
    }
    auto& loop = core::RunLoop::main();
    const double dueIn = loop.nextDelayedCallTime() - loop.now();
    if (dueIn > kDelayedCallGrace) {
        *m_out << held.str();
        if (std::isfinite(dueIn))
            *m_out << "(a delayed call is due in " << secondsText(dueIn) << " s: wait lets it run)\n";
        return false;
    }
    loop.advance(std::max(0.0, dueIn));
    loop.settle();
    held.str("");
    m_out = &held;
    done = runEntry(command);
    m_out = out;
    *m_out << held.str();
    if (!done && m_foundNothing)
        *m_out << "(a delayed call was pending: it ran and the screen was looked at again)\n";
    return done;
}

void Shell::runDebouncedSteps() {
    // A person's next command comes later than a tapped button's debounced step, so a script's does
    // too: time runs to the step (what falls due on the way runs in order, as under `wait`) and the
    // application settles. Only steps due soon; a step that keeps scheduling another ends the passes.
    // The settling stops at the requests the stand-in server holds: one the step sent waits for the
    // script, whose next line looks at the screen waiting for it, as after a button that acts at once.
    auto& loop = core::RunLoop::main();
    const double start = loop.now();
    const double until = start + kDelayedCallGrace;
    for (int pass = 0; pass < kDebouncePasses && !stopRequested(); ++pass) {
        const double due = ui::nextDebouncedStepTime();
        if (due > until) break;
        loop.advance(std::max(0.0, due - loop.now()), 0);
        settleUpToHeld();
    }
    m_timeRunAhead += loop.now() - start;
}

double Shell::takeTimeRunAhead() {
    return std::exchange(m_timeRunAhead, 0.0);
}

int Shell::runScript(std::istream& in) {
    std::string line;
    int lineNumber = 0;
    auto& loop = core::RunLoop::main();
    auto stopped = [&] {
        *m_out << "script stopped by Ctrl-C at line " << lineNumber << "\n";
        return kInterruptedStatus;
    };
    while (!m_quit && std::getline(in, line)) {
        ++lineNumber;
        // An editor may start a UTF-8 file with a byte-order mark; it is not part of the command.
        if (lineNumber == 1 && line.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
            line.erase(0, kByteOrderMark.size());
        auto command = parseCommandLine(line);
        if (!command) continue;
        settleBefore(*command);
        if (auto status = m_host.exitStatus()) {
            *m_out << "the application ended with status " << *status << "\n";
            return *status;
        }
        // A press while the application settled stops the script before the command.
        if (interruptPending()) return stopped();
        const std::string shown = printable(core::trim(line, kWordBlanks));
        *m_out << "> " << shown << "\n";
        const bool done = execute(*command);
        if (interruptPending()) return stopped();
        if (!done) {
            *m_out << "script stopped at line " << lineNumber << "\n";
            return 1;
        }
        runDebouncedSteps();
        // Whoever reads the output through a pipe sees each answer as soon as it is given.
        m_out->flush();
        recordShot(*command, lineNumber, shown);
    }
    if (in.bad()) {
        *m_out << "error: the script could not be read past line " << lineNumber << "\n";
        return 1;
    }
    loop.settle();
    if (auto status = m_host.exitStatus()) {
        *m_out << "the application ended with status " << *status << "\n";
        return *status;
    }
    return 0;
}

std::string Shell::helpText() {
    return CommandTable::shared().helpText();
}

bool Shell::recordShots(const std::string& folder, std::string& error) {
    m_shots = ShotRecorder(folder);
    return m_shots.prepare(error);
}

void Shell::recordShot(const Command& command, int lineNumber, const std::string& shown) {
    if (!m_shots.recording()) return;
    // What the command led to is in its picture, settled as before a command of its kind.
    settleBefore(command);
    std::string error;
    m_shots.afterCommand(window(), "line " + std::to_string(lineNumber) + ": " + shown, error);
    if (!error.empty()) fail(error);
}

} // namespace shell
