// veltaro: the application, driven from a terminal or a script.
#include "platform/core/Clock.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "shell/AppHost.h"
#include "shell/CommandReader.h"
#include "shell/Display.h"
#include "shell/Interruption.h"
#include "shell/Shell.h"
#include "shell/ShellOptions.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// At a terminal the loop runs all the time (timers tick in real time); the reader hands it each line.
int runInteractive(shell::AppHost& host, shell::Shell& commands) {
    auto& loop = core::RunLoop::main();
    int status = 0;
    host.setExitHandler([&](int code) {
        status = code;
        std::cout << "the application ended with status " << code << std::endl;
        loop.stop();
    });
    shell::CommandReader reader(
        commands, [&loop] { loop.stop(); }, false);
    reader.start();
    loop.run();
    reader.restoreTerminal();
    // The handler holds this run's locals.
    host.setExitHandler(nullptr);
    return status;
}

// A start-up error. It quotes what was given (an option, a path), which may hold anything: escaped,
// it never reaches the terminal raw.
void complain(const std::string& message) {
    std::cerr << "veltaro: " << shell::printable(message, std::string::npos) << "\n";
}

// Opens the script, or says why it cannot be read.
bool openScript(const std::string& path, std::ifstream& script, std::string& why) {
    const core::PathStatus status = core::pathStatus(path);
    if (status.isNothing()) {
        why = "the script " + path + " does not exist";
        return false;
    }
    // A folder opens like a file but reads as nothing: it is no script.
    if (status.isFolder()) {
        why = "cannot read " + path + ": it is a folder, not a script";
        return false;
    }
    errno = 0;
    script.open(path);
    if (script) return true;
    const int error = errno;
    why =
        "cannot read the script " + path + (error ? std::string(": ") + std::strerror(error) : std::string());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = shell::parseShellOptions(args);
    if (!parsed.error.empty()) {
        complain(parsed.error);
        std::cerr << shell::shellUsage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << shell::shellUsage() << "\ncommands:\n" << shell::Shell::helpText();
        return 0;
    }
    core::setLogToStderr(std::getenv("VELTARO_LOG") != nullptr);

    // Ctrl-C is counted, not fatal (see Interruption). At a terminal or in a window only the thread that
    // reads the commands takes it: blocked here, before any other thread starts, and so in them all.
    shell::Interruption::install();
    if (!parsed.options.script) shell::Interruption::blockInThisThread();

    std::ifstream script;
    if (parsed.options.script) {
        std::string why;
        if (!openScript(*parsed.options.script, script, why)) {
            complain(why);
            return 2;
        }
        // Scripts run in virtual time, starting at the real present.
        core::RunLoop::main().setClock(std::make_shared<core::ManualClock>(core::RealClock().now()));
    } else {
        core::RunLoop::main().setClock(std::make_shared<core::RealClock>());
    }

    shell::AppHost host(parsed.options);
    std::string error;
    if (!host.prepare(error)) {
        complain(error);
        return host.homeInUse() ? 1 : 2;
    }
    host.launch();
    shell::Shell commands(host, std::cout);
    if (parsed.options.shots) {
        std::string shotError;
        if (!commands.recordShots(*parsed.options.shots, shotError)) {
            complain(shotError);
            return 2;
        }
    }
    int status = 0;
    if (parsed.options.script) {
        status = commands.runScript(script);
    } else if (parsed.options.window) {
        std::string displayError;
        shell::Display* display = shell::Display::shared(displayError);
        if (!display) {
            complain(displayError);
            return 2;
        }
        status = display->runWindow(host, commands);
    } else {
        status = runInteractive(host, commands);
    }
    std::cout << std::flush;
    return status;
}
