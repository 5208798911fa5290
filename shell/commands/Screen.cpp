// Looking at the screen: screen, tree, shot, expect, waitfor, and time passing with wait.
#include "client/App/AppDelegate.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "shell/AppHost.h"
#include "shell/CommandTable.h"
#include "shell/Outline.h"
#include "shell/Shell.h"
#include "shell/ShotRecorder.h"

#include <algorithm>
#include <sstream>

namespace shell {

namespace {

// The text is in a visible view, an alert or sheet, or the indicator's status.
bool isShown(Shell& shell, const std::string& text) {
    if (auto win = shell.window(); win && !ui::query::findAllContaining(win, text).empty()) return true;
    for (const auto& prompt : ui::AlertCenter::shared().prompts()) {
        if (prompt->title().find(text) != std::string::npos ||
            prompt->message().find(text) != std::string::npos)
            return true;
        for (const auto& title : prompt->buttonTitles())
            if (title.find(text) != std::string::npos) return true;
    }
    auto& hud = ui::ProgressHud::shared();
    return hud.isVisible() && hud.status().find(text) != std::string::npos;
}

// Why there is no screen yet: the first one shows once the start-up switch request is answered.
std::string whyNoScreen(Shell& shell) {
    auto delegate = shell.host().delegate();
    if (!delegate || delegate->isConnect()) return {};
    std::string why = "(the first screen shows once the start-up switch request is answered; it has had no "
                      "answer yet";
    const auto& lines = core::logLines();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->find("Error Domain=") == std::string::npos) continue;
        why += ". The last failure: " + printable(*line, std::string::npos);
        break;
    }
    return why + ")\n";
}

bool screen(Shell& shell, const Arguments&) {
    auto win = shell.window();
    shell.out() << screenOutline(win);
    if (!win || !win->visibleViewController()) shell.out() << whyNoScreen(shell);
    return true;
}

bool tree(Shell& shell, const Arguments&) {
    shell.out() << viewTree(shell.window());
    return true;
}

bool shot(Shell& shell, const Arguments& arguments) {
    std::string error;
    if (!ShotRecorder::writeShot(shell.window(), arguments.name, error)) return shell.fail(error);
    return true;
}

bool expect(Shell& shell, const Arguments& arguments) {
    if (isShown(shell, arguments.name)) return true;
    shell.out() << screenOutline(shell.window());
    return shell.notFound("\"" + arguments.name + "\" is not on the screen");
}

bool waitfor(Shell& shell, const Arguments& arguments) {
    auto& loop = core::RunLoop::main();
    // Counted from before the steps of the buttons tapped since the last wait, which ran at once.
    const double deadline = loop.now() - shell.takeTimeRunAhead() + *arguments.seconds;
    // Time moves to the next timer or delayed call, a second at most, and the screen is looked at
    // after each step, so the text is seen about the moment it shows.
    while (!isShown(shell, arguments.name)) {
        if (shell.stopRequested()) return shell.interrupted();
        const double now = loop.now();
        if (now >= deadline) {
            shell.out() << screenOutline(shell.window());
            std::ostringstream message;
            message << "\"" << arguments.name << "\" did not show within " << *arguments.seconds << " s";
            return shell.fail(message.str());
        }
        // While a file downloads, time passes as real time: the screen is looked at every tenth of a
        // second rather than once a second.
        double step = std::min(loop.transferCount() > 0 ? 0.1 : 1.0, deadline - now);
        const double due = loop.nextDueTime() - now;
        // advance fires everything due within the step in order; the step only sets how often the
        // screen is looked at (and a twentieth of a second keeps fast timers from crawling).
        if (due < step) step = std::max(due, std::min(0.05, step));
        loop.advance(step);
        loop.settle();
    }
    return true;
}

bool wait(Shell& shell, const Arguments& arguments) {
    auto& loop = core::RunLoop::main();
    // A button tapped before acted at once, its debounce's time run on (Shell::runDebouncedSteps): that
    // time has passed already, and the wait ends where it ended when the step ran within it.
    const double end = loop.now() - shell.takeTimeRunAhead() + *arguments.seconds;
    if (loop.clock().isManual()) {
        // Time moves to the next timer or delayed call, a second at most, so that Ctrl-C stops a long
        // wait between two steps, as at a terminal.
        while (loop.now() < end) {
            if (shell.stopRequested()) return shell.interrupted();
            loop.advance(std::min({loop.nextDueTime(), end, loop.now() + 1}) - loop.now());
        }
        return true;
    }
    // At a terminal the seconds are real ones, and Ctrl-C ends them.
    loop.runUntil([&] { return loop.now() >= end || shell.stopRequested(); }, *arguments.seconds + 1);
    return !shell.stopRequested() || shell.interrupted();
}

bool defaults(Shell& shell, const Arguments& arguments) {
    const core::Value value = core::UserDefaults::standard().objectForKey(arguments.name);
    // A list or a dictionary is described over several lines; any other value stays on the key's line.
    const std::string text = value.isArray() || value.isObject() ? printableLines(value.text())
                                                                 : printable(value.text(), std::string::npos);
    shell.out() << printable(arguments.name, std::string::npos) << "=" << text << "\n";
    return true;
}

const CommandRegistration kScreen{{
    .name = "screen",
    .usage = "screen",
    .help = "the top screen as an outline: what is visible, in reading order",
    .run = screen,
}};
const CommandRegistration kTree{{
    .name = "tree",
    .usage = "tree",
    .help = "the whole view tree with frames",
    .run = tree,
}};
const CommandRegistration kShot{{
    .name = "shot",
    .usage = "shot FILE",
    .help = "write the screen as a PNG",
    .parse = arguments::optionalText(),
    .run = shot,
}};
const CommandRegistration kExpect{{
    .name = "expect",
    .usage = "expect TEXT",
    .help = "pass if TEXT is on the screen, in an alert or in the indicator (prints the screen if not)",
    .parse = arguments::text("expect needs a text"),
    .run = expect,
}};
const CommandRegistration kWaitfor{{
    .name = "waitfor",
    .usage = "waitfor TEXT [SECONDS]",
    .help = "let time pass until TEXT shows as expect finds it; fail after SECONDS (default 60, a day at "
            "most)",
    .parse = arguments::textAndSeconds(60),
    .run = waitfor,
}};
const CommandRegistration kWait{{
    .name = "wait",
    .usage = "wait N",
    .help = "let N seconds pass, a day (86400) at most (timers fire, the application settles between them)",
    .parse = arguments::seconds("wait"),
    .run = wait,
}};
const CommandRegistration kDefaults{{
    .name = "defaults",
    .usage = "defaults KEY",
    .help = "print KEY=VALUE of the user defaults",
    .parse = arguments::text("defaults needs a key"),
    .run = defaults,
}};

} // namespace

} // namespace shell
