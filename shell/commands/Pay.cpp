// Payment, refused until the payment application has a stand-in that a script can answer for.
#include "shell/CommandTable.h"
#include "shell/Shell.h"

namespace shell {

namespace {

bool pay(Shell& shell, const Arguments&) {
    return shell.fail("pay: not yet (the payment application has no stand-in to answer for it yet)");
}

const CommandRegistration kPay{{
    .name = "pay",
    .usage = "pay CODE",
    .help = "(not yet) script the payment application's next answer",
    .run = pay,
}};

} // namespace

} // namespace shell
