// The application's life and the world around it: resign, activate, relaunch, openurl, net, social,
// share, help and quit.
#include "platform/net/Reachability.h"
#include "platform/services/SocialClient.h"
#include "shell/AppHost.h"
#include "shell/CommandTable.h"
#include "shell/Shell.h"
#include "shell/ShellOptions.h"

#include <cstdlib>

namespace shell {

namespace {

bool resign(Shell& shell, const Arguments&) {
    shell.host().resign();
    return true;
}

bool activate(Shell& shell, const Arguments&) {
    shell.host().activate();
    return true;
}

// The command reports success once the host has relaunched; whatever the new run shows is left for
// later commands such as expect or waitfor to check.
bool relaunch(Shell& shell, const Arguments&) {
    shell.host().relaunch();
    return true;
}

// Passes whatever the application makes of the URL. After `pay hold`, this is how the waiting
// payment gets its result: resultStatus=9000 in the URL ends it as paid.
bool openurl(Shell& shell, const Arguments& arguments) {
    shell.host().openUrl(arguments.name);
    return true;
}

// Relies on the parser having let through just wifi, cellular or none: words[0] is read unchecked,
// and a word that is neither of the first two counts as no network.
bool network(Shell&, const Arguments& arguments) {
    const std::string& kind = arguments.words[0];
    net::Reachability::setNetworkStatus(kind == "wifi"       ? net::Reachability::ReachableViaWiFi
                                        : kind == "cellular" ? net::Reachability::ReachableViaWWAN
                                                             : net::Reachability::NotReachable);
    return true;
}

// An optional minus, then one to nine digits. The limit keeps std::atoi within a 32-bit int:
// 999999999 fits, while ten digits might not. An empty text and a lone "-" fail the size test, and
// "+5" fails on its sign.
bool isInteger(const std::string& text) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > start && text.size() - start <= 9 &&
           text.find_first_not_of("0123456789", start) == std::string::npos;
}

// The pairs are gathered into locals first and the client is scripted at the end, so a refused
// pair leaves the answer scripted before as it was.
bool social(Shell& shell, const Arguments& arguments) {
    // The QQ sign-in button asks the QZone platform for the user, so that is where its answer goes.
    const auto platform =
        arguments.words[0] == "qq" ? services::SocialPlatform::QZone : services::SocialPlatform::SinaWeibo;
    services::SocialUser user;
    // Optional rather than a plain number, so that error=0 still counts as a given error.
    std::optional<int> errorCode;
    // An error that is not an integer falls through to the last branch: error=abc is refused like
    // an unknown key, not read as 0.
    for (const auto& [key, value] : arguments.pairs) {
        if (key == "uid")
            user.uid = value;
        else if (key == "name")
            user.nickname = value;
        else if (key == "head")
            user.profileImage = value;
        else if (key == "error" && isInteger(value))
            errorCode = std::atoi(value.c_str());
        else
            return shell.fail("social does not know \"" + key + "=" + value + "\"");
    }
    // An error wins over a user: with uid=7 error=5 the sign-in is answered with error 5. A name
    // or head without a uid, or an empty uid, is not enough for an answer.
    if (errorCode)
        services::SocialClient::shared().scriptError(platform, *errorCode);
    else if (!user.uid.empty())
        services::SocialClient::shared().scriptUser(platform, user);
    else
        return shell.fail("social needs uid=… (with name=… head=…) or error=N");
    return true;
}

// Cancel is the fallback for a word other than ok and fail, so the parser's list of choices is
// what keeps a mistyped word out.
bool share(Shell&, const Arguments& arguments) {
    using State = services::SocialClient::ShareState;
    const std::string& answer = arguments.words[0];
    // Answers the open share sheet, or the next one to open.
    services::SocialClient::shared().scriptShareResult(answer == "ok"     ? State::Success
                                                       : answer == "fail" ? State::Fail
                                                                          : State::Cancel);
    return true;
}

bool help(Shell& shell, const Arguments&) {
    shell.out() << Shell::helpText() << "\noptions:\n" << shellUsage();
    return true;
}

// Goes through the shell instead of ending the process here, and returns true so that quitting
// counts as a command that passed.
bool quit(Shell& shell, const Arguments&) {
    shell.requestQuit();
    return true;
}

// The handlers are reached through .run of these registrations. The designated initializers must
// follow the order of the fields' declaration, so a .parse goes between .help and .run.
const CommandRegistration kResign{{
    .name = "resign",
    .usage = "resign",
    .help = "the application resigns active (a call, the home button)",
    .run = resign,
}};
const CommandRegistration kActivate{{
    .name = "activate",
    .usage = "activate",
    .help = "the application becomes active again",
    .run = activate,
}};
const CommandRegistration kRelaunch{{
    .name = "relaunch",
    .usage = "relaunch",
    .help = "end the application and start it again over the same home",
    .run = relaunch,
}};
// The parser and the handler have to agree on the field: openurl reads arguments.name.
const CommandRegistration kOpenurl{{
    .name = "openurl",
    .usage = "openurl URL",
    .help = "hand a URL to the application (a payment's result: alisdkdemo://safepay/?resultStatus=CODE)",
    .parse = arguments::text("openurl needs a URL"),
    .run = openurl,
}};
// A word added to these choices needs a branch in network too, or it would act as none.
const CommandRegistration kNet{{
    .name = "net",
    .usage = "net wifi|cellular|none",
    .help = "tell the application the network changed, and no more: its requests still reach the stand-in "
            "server (server fault PATH dropped_connection sticky and server video VID down cut it off)",
    .parse = arguments::choice({"wifi", "cellular", "none"}, "net takes wifi, cellular or none"),
    .run = network,
}};
const CommandRegistration kSocial{{
    .name = "social",
    .usage = "social qq|weibo uid=… name=… head=… | social qq|weibo error=N",
    .help = "script the social client's next answer to a QQ or Weibo sign-in",
    .parse = arguments::wordAndPairs({"qq", "weibo"}, "social takes qq or weibo"),
    .run = social,
}};
const CommandRegistration kShare{{
    .name = "share",
    .usage = "share ok|fail|cancel",
    .help = "answer the share sheet (open, or the next one)",
    .parse = arguments::choice({"ok", "fail", "cancel"}, "share takes ok, fail or cancel"),
    .run = share,
}};
const CommandRegistration kHelp{{
    .name = "help",
    .usage = "help",
    .help = "list every command and option",
    .run = help,
}};
const CommandRegistration kQuit{{
    .name = "quit",
    .usage = "quit",
    .help = "end (a script ends here too)",
    .run = quit,
}};

} // namespace

} // namespace shell
