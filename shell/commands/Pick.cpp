// Picking a picture, refused until the image picker has a stand-in that a script can answer for.
#include "shell/CommandTable.h"
#include "shell/Shell.h"

namespace shell {

namespace {

bool pick(Shell& shell, const Arguments&) {
    return shell.fail("pick: not yet (the image picker has no stand-in to hand back a picture yet)");
}

const CommandRegistration kPick{{
    .name = "pick",
    .usage = "pick FILE",
    .help = "(not yet) script the picture the image picker hands back next",
    .run = pick,
}};

} // namespace

} // namespace shell
