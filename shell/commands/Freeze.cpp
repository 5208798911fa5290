// A fault point for scenarios of several processes: the process stops itself at a chosen point, so
// that the scenario's driver can kill it exactly there (tests/e2e/processes).
#include "client/Video/DWDownloadItems.h"
#include "shell/CommandTable.h"
#include "shell/Shell.h"

#include <csignal>
#include <cstdio>
#include <iostream>

namespace shell {

namespace {

// Written to standard output, where the driver watches for it, before the process stops.
constexpr const char* kStoppedLine = "freeze: stopped between the two download list writes";

bool freeze(Shell&, const Arguments&) {
    DWDownloadItems::setBetweenWritesHook([] {
        // Once: a process let go on (SIGCONT) goes on as if nothing had happened.
        DWDownloadItems::setBetweenWritesHook(nullptr);
        std::cout << kStoppedLine << std::endl;
        std::fflush(stdout);
        std::raise(SIGSTOP);
    });
    return true;
}

const CommandRegistration kFreeze{{
    .name = "freeze",
    .usage = "freeze between-writes",
    .help = "at the next step that writes both download lists, say so and stop the process (SIGSTOP) "
            "after the first write: where a scenario kills it",
    .parse = arguments::choice({"between-writes"}, "freeze takes between-writes"),
    .run = freeze,
}};

} // namespace

} // namespace shell
