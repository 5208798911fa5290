// veltaro: the application, driven from a terminal or a script.
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "shell/AppHost.h"
#include "shell/Display.h"
#include "shell/LineReader.h"
#include "shell/Shell.h"
#include "shell/ShellOptions.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// At a terminal the loop runs all the time (timers tick in real time); a reader thread hands each
// line to the loop and waits until it has run.
int runInteractive(shell::AppHost& host, shell::Shell& commands) {
    auto& loop = core::RunLoop::main();
    int status = 0;
    host.setExitHandler([&](int code) {
        status = code;
        std::cout << "the application ended with status " << code << std::endl;
        loop.stop();
    });
    // Made here, on the main thread, as it may set the locale; the detached reader shares it.
    auto lines = std::make_shared<shell::LineReader>(::isatty(STDIN_FILENO));
    std::thread reader([&loop, &commands, lines] {
        while (auto line = lines->readLine("veltaro> ")) {
            bool quit = false;
            std::promise<void> ran;
            loop.post([&] {
                loop.settle(10);
                commands.executeLine(*line);
                quit = commands.quitRequested();
                ran.set_value();
            });
            ran.get_future().wait();
            if (quit) break;
        }
        loop.post([&loop] { loop.stop(); });
    });
    // The reader may be waiting for a line when the application ends itself; it must not hold the
    // process then.
    reader.detach();
    loop.run();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    auto parsed = shell::parseShellOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "veltaro: " << parsed.error << "\n" << shell::shellUsage();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << shell::shellUsage() << "\ncommands:\n" << shell::Shell::helpText();
        return 0;
    }
    core::setLogToStderr(std::getenv("VELTARO_LOG") != nullptr);

    std::ifstream script;
    if (parsed.options.script) {
        // A folder opens like a file but reads as nothing: it is no script.
        std::error_code ignored;
        if (std::filesystem::is_directory(*parsed.options.script, ignored)) {
            std::cerr << "veltaro: cannot read " << *parsed.options.script
                      << ": it is a folder, not a script\n";
            return 2;
        }
        script.open(*parsed.options.script);
        if (!script) {
            std::cerr << "veltaro: cannot read " << *parsed.options.script << "\n";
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
        std::cerr << "veltaro: " << error << "\n";
        return 2;
    }
    host.launch();
    shell::Shell commands(host, std::cout);
    if (parsed.options.shots) {
        std::string shotError;
        if (!commands.recordShots(*parsed.options.shots, shotError)) {
            std::cerr << "veltaro: " << shotError << "\n";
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
            std::cerr << "veltaro: " << displayError << "\n";
            return 2;
        }
        status = display->runWindow(host, commands);
    } else {
        status = runInteractive(host, commands);
    }
    std::cout << std::flush;
    return status;
}
