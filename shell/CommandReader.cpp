#include "shell/CommandReader.h"

#include "platform/core/RunLoop.h"
#include "shell/Interruption.h"
#include "shell/LineReader.h"
#include "shell/Shell.h"

#include <unistd.h>

#include <future>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace shell {

struct CommandReader::State {
    State(Shell& shell, std::function<void()> quitting, bool keep)
        : commands(&shell), quit(std::move(quitting)), keepAfterEnd(keep), lines(::isatty(STDIN_FILENO)) {}

    // Both cleared by the reader's owner on the loop's thread, where everything handed over runs.
    Shell* commands;
    std::function<void()> quit;
    const bool keepAfterEnd;
    LineReader lines;
    // Set by the reader's owner as the shell ends. The thread, which may still wait for a line then
    // (or for a Ctrl-C), hands nothing more to the loop: the loop and every static object may be
    // destroyed by the time it wakes.
    std::mutex handing;
    bool ended = false;
};

namespace {

using State = std::shared_ptr<CommandReader::State>;

void endShell(const State& state) {
    std::lock_guard lock(state->handing);
    if (state->ended) return;
    core::RunLoop::main().post([state] {
        if (state->quit) state->quit();
    });
}

// Runs the line on the loop and waits for it; whether the shell is to end.
bool runLine(const State& state, std::string line) {
    std::promise<bool> ran;
    {
        std::lock_guard lock(state->handing);
        if (state->ended) return true;
        // A line handed over as the shell ends may never run: this thread then waits here for good,
        // which holds nothing up.
        core::RunLoop::main().post([&] {
            bool quit = false;
            if (state->commands) {
                if (auto command = parseCommandLine(line)) state->commands->settleBefore(*command);
                // A press while the application settled stops the command before it starts.
                if (Shell::interruptPending())
                    state->commands->interrupted();
                else
                    state->commands->executeLine(line);
                quit = state->commands->quitRequested();
            }
            ran.set_value(quit);
        });
    }
    // A press while the command runs is looked at by the command itself.
    Interruption::unblockInThisThread();
    const bool quit = ran.get_future().get();
    Interruption::blockInThisThread();
    return quit;
}

void readCommands(const State& state) {
    using Kind = LineReader::Read::Kind;
    // Presses are let in where this thread waits (see Interruption::waitForInput).
    Interruption::blockInThisThread();
    // Ctrl-C presses in a row: since the last command that ran without one.
    int presses = 0;
    bool inputLeft = true;
    for (;;) {
        if (inputLeft) {
            auto typed = state->lines.readLine("veltaro> ");
            if (typed.kind == Kind::End) {
                if (!state->keepAfterEnd) return endShell(state);
                inputLeft = false;
                continue;
            }
            if (typed.kind == Kind::Line) {
                if (runLine(state, std::move(typed.line))) return endShell(state);
                presses = 0;
            }
        } else {
            // The input ended and the window stays: only Ctrl-C is taken here.
            Interruption::waitForPress();
        }
        presses += Interruption::take();
        if (presses >= 2) return endShell(state);
        if (presses == 1) std::cout << CommandReader::kAgainEnds << std::endl;
    }
}

} // namespace

CommandReader::CommandReader(Shell& commands, std::function<void()> quit, bool keepAfterEnd)
    : m_state(std::make_shared<State>(commands, std::move(quit), keepAfterEnd)) {}

CommandReader::~CommandReader() {
    std::lock_guard lock(m_state->handing);
    m_state->ended = true;
    m_state->commands = nullptr;
    m_state->quit = nullptr;
}

void CommandReader::start() {
    std::thread(readCommands, m_state).detach();
}

void CommandReader::restoreTerminal() {
    m_state->lines.restoreTerminal();
}

} // namespace shell
