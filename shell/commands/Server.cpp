// The stand-in server and the request catalogue: served, server fault, server clear, server video and
// call.
#include "client/App/HTTPRequest/RequestManagerRegistry.h"
#include "platform/core/RunLoop.h"
#include "platform/services/PaymentClient.h"
#include "shell/AppHost.h"
#include "shell/CommandTable.h"
#include "shell/EmbeddedServer.h"
#include "shell/Shell.h"

#include <sstream>

namespace shell {

namespace {

using server::Fault;

// The fault kinds by the names scripts give them.
const std::vector<std::pair<std::string, Fault>>& faultKinds() {
    // Built on first use: kServerFault asks for the names while the constants of this file are
    // still being initialised, so the table can't depend on their order. It is shared and const,
    // so callers copy a fault before changing it.
    static const std::vector<std::pair<std::string, Fault>> kinds = {
        {"delay", Fault::delay(30)},
        {"empty_body", Fault::of(Fault::Kind::EmptyBody)},
        {"one_space", Fault::of(Fault::Kind::OneSpace)},
        {"bare_text", Fault::bareText("服务器忙")},
        {"non_json", Fault::of(Fault::Kind::NonJson)},
        {"http_500", Fault::of(Fault::Kind::Http500)},
        {"wrong_content_type", Fault::of(Fault::Kind::WrongContentType)},
        {"dropped_connection", Fault::of(Fault::Kind::DropConnection)},
        {"null_fields", Fault::of(Fault::Kind::NullFields)},
        {"object_for_array", Fault::of(Fault::Kind::ObjectForArray)},
    };
    return kinds;
}

// Feeds the parser of kServerFault from the same table serverFault searches, so a kind added there
// is accepted by both; the help text lists the kinds by hand and has to be kept in step.
std::vector<std::string> faultKindNames() {
    std::vector<std::string> names;
    for (const auto& [name, fault] : faultKinds())
        names.push_back(name);
    return names;
}

// The embedded server, or a failure that says there is none.
EmbeddedServer* embeddedServer(Shell& shell) {
    // Null means the failure has already been reported through the shell, so a caller just returns
    // false and adds no message of its own.
    EmbeddedServer* stand = shell.host().server();
    if (!stand) shell.fail("no stand-in server (the shell talks to the web services)");
    return stand;
}

// The path as the server's log and faults name it: "/" is the site's root, where the payment
// provider's notices arrive.
std::string serverPath(const std::string& path) {
    // "/" becomes the empty string, and a path such as "images/a.png" passes unchanged. The
    // commands that look up or set something by path go through here, so that they agree on the
    // key.
    return path == "/" ? std::string() : path;
}

// Walks the whole request log in its own order and prints the entries whose path equals the one
// asked for exactly. A path nobody requested is reported as "nothing" and still counts as success.
bool served(Shell& shell, const Arguments& arguments) {
    const std::string path = serverPath(arguments.name);
    const EmbeddedServer* stand = embeddedServer(shell);
    if (!stand) return false;
    // Every line quotes what was sent, which may hold anything a person typed or a client made up.
    auto print = [&shell](const std::string& line) {
        shell.out() << printable(line, std::string::npos) << "\n";
    };
    int count = 0;
    for (const auto& request : stand->requestLog()) {
        if (request.path != path) continue;
        // Counts requests, not printed lines: one request may print up to three lines, and a
        // payment notice leaves the loop early, so the count goes up before either.
        ++count;
        std::string line = "served " + arguments.name;
        // Only a POST to the root is read as a payment notice, its two order values picked out of
        // the raw body; a GET there is printed like any other request. An empty refusal reads as
        // "verified".
        if (path.empty() && request.httpMethod == "POST") {
            print(line + " payment notice out_trade_no=" +
                  services::PaymentClient::orderValue(request.body, "out_trade_no") +
                  " total_fee=" + services::PaymentClient::orderValue(request.body, "total_fee") + " (" +
                  (request.refusal.empty() ? "verified" : request.refusal) + ")");
            continue;
        }
        // Keys and values are parallel lists that may differ in length: keys a, b with the single
        // value 1 print as " a=1 b=". The form's fields are printed only when there are no such
        // keys.
        if (!request.paramKeys.empty()) {
            for (std::size_t i = 0; i < request.paramKeys.size(); ++i)
                line += " " + request.paramKeys[i] + "=" +
                        (i < request.paramValues.size() ? request.paramValues[i] : "");
        } else {
            for (const auto& [name, value] : request.form)
                line += " " + name + "=" + value;
        }
        // Three states: unset adds no mark, since there is no signature result to show; otherwise
        // the value inside chooses between signed and bad.
        if (request.signatureOk) line += *request.signatureOk ? " (signed)" : " (bad signature)";
        print(line);
        // A GET carries its fields in the address: show the request line as it arrived, escapes and all.
        if (request.httpMethod == "GET" && !request.query.empty())
            print("  GET /" + request.path + "?" + request.query);
        if (!request.range.empty()) print("  Range: " + request.range);
    }
    if (count == 0) print("served " + arguments.name + ": nothing");
    return true;
}

// Finds the kind by name in the table and hands the server a copy of its fault for the path.
// Relies on the parser for words[0], the kind, and for the flag that stands for "sticky".
bool serverFault(Shell& shell, const Arguments& arguments) {
    EmbeddedServer* stand = embeddedServer(shell);
    if (!stand) return false;
    for (const auto& [name, fault] : faultKinds()) {
        if (name != arguments.words[0]) continue;
        // A copy, because the table's entry is shared: stickiness set for one command must not
        // carry over to the next.
        Fault set = fault;
        set.sticky = arguments.flag;
        stand->setFault(serverPath(arguments.name), set);
        return true;
    }
    return shell.fail("no fault kind " + arguments.words[0]);
}

// Lifts one fault or all of them, then lets delayed requests go in both cases: the release takes
// no path, so clearing one path isn't limited to the requests held on it.
bool serverClear(Shell& shell, const Arguments& arguments) {
    EmbeddedServer* stand = embeddedServer(shell);
    if (!stand) return false;
    // Tested on the raw argument, before serverPath turns "/" into an empty string: "server clear
    // /" lifts only the root's fault, while a bare "server clear" lifts every one.
    if (arguments.name.empty())
        stand->clearFaults();
    else
        stand->clearFault(serverPath(arguments.name));
    // A request held by a delay answers now.
    stand->releaseDelayed();
    return true;
}

bool serverVideo(Shell& shell, const Arguments& arguments) {
    EmbeddedServer* stand = embeddedServer(shell);
    if (!stand) return false;
    std::istringstream words(arguments.name);
    std::string videoId, knob, extra;
    // Exactly two words pass: "v1" lacks the knob and "v1 down up" has a third word, so both fail
    // before the server is touched. Whether the knob itself is valid is left to setVideoKnob.
    if (!(words >> videoId >> knob) || (words >> extra))
        return shell.fail("server video needs a video id and one knob: server video VID KNOB");
    std::string error;
    if (!stand->setVideoKnob(videoId, knob, error)) return shell.fail(error);
    return true;
}

bool serverSms(Shell& shell, const Arguments&) {
    EmbeddedServer* stand = embeddedServer(shell);
    if (!stand) return false;
    const auto messages = stand->sentMessages();
    // No messages is an ordinary answer, so the command still succeeds.
    if (messages.empty()) shell.out() << "server sms: nothing sent\n";
    for (const auto& message : messages)
        shell.out() << printable("sms to " + message.to + ": " + message.code + " (" + message.purpose + ")",
                                 std::string::npos)
                    << "\n";
    return true;
}

// Sends one request through the named manager, then runs the main loop until a callback marks the
// answer done, the user stops the command or the wait runs out. Relies on the parser for the
// manager and the operation as the first two words.
bool call(Shell& shell, const Arguments& arguments) {
    const std::string& managerName = arguments.words[0];
    const std::string& operation = arguments.words[1];
    auto manager = requestManagerNamed(managerName);
    if (!manager) {
        std::string names;
        for (const auto& name : requestManagerNames())
            names += (names.empty() ? "" : ", ") + name;
        return shell.fail("no request manager " + managerName + " (the managers: " + names + ")");
    }
    // The reply may come after Ctrl-C stopped the command, while another one runs: the callbacks keep
    // what they are given in an answer of their own, and only the command that waits prints it.
    struct Answer {
        bool done = false;
        std::string text;
    };
    // Both callbacks hold a share of the answer, so it outlives this function when the wait ends
    // first; a late reply then fills an answer that nobody prints.
    auto answer = std::make_shared<Answer>();
    bool sent = manager->sendByName(
        operation, arguments.callArguments, false,
        [answer](const net::RequestOperation&, const core::Value& reply) {
            answer->text = "OK\n" + reply.toJson() + "\n";
            answer->done = true;
        },
        [answer](const net::RequestOperation& request, const net::Error& error) {
            answer->text = "FAIL " + error.domain + " " + std::to_string(error.code) + "\n" +
                           request.responseString() + "\n";
            answer->done = true;
        });
    // False means that nothing was sent and no callback is to be waited for, so this is checked
    // before the loop runs.
    if (!sent) return shell.fail(managerName + " has no operation " + operation + " taking those arguments");
    // The condition may capture by reference since it is used only during this wait, unlike the
    // callbacks above. False here means that neither a reply nor a stop came within the limit of
    // 120.
    if (!core::RunLoop::main().runUntil([&] { return answer->done || shell.stopRequested(); }, 120))
        return shell.fail("no answer to the call");
    // Done is tested before the stop is reported, so a reply that arrived together with Ctrl-C is
    // still printed.
    if (!answer->done) return shell.interrupted();
    shell.out() << printableLines(answer->text);
    // A failed request is an answer the script asked for, not a failed command.
    return true;
}

const CommandRegistration kServed{{
    .name = "served",
    .usage = "served PATH",
    .help = "print what the stand-in server was sent on PATH (fields, a GET's query, a Range header; / the "
            "payment notices)",
    .parse = arguments::text("served needs a method path"),
    .run = served,
    .awaitsHeldRequests = false,
}};
const CommandRegistration kServerFault{{
    .name = "server fault",
    .usage = "server fault PATH KIND [sticky]",
    .help = "the embedded server answers PATH's next request (every one, sticky) with a fault: delay (held "
            "30 s of real time, then answered as usual), "
            "empty_body, one_space, bare_text, non_json, http_500, wrong_content_type, dropped_connection, "
            "null_fields or object_for_array; PATH is a method's or a page's (a picture's: images/...; / the "
            "site's root, where the payment notices arrive)",
    .parse = arguments::faultOnPath(faultKindNames()),
    .run = serverFault,
    .awaitsHeldRequests = false,
}};
// serverClear tells "every fault" from "one path" by an empty name, so the parser has to let the
// path be left out.
const CommandRegistration kServerClear{{
    .name = "server clear",
    .usage = "server clear [PATH]",
    .help = "lift the embedded server's fault on PATH (every fault without one); delayed requests answer",
    .parse = arguments::optionalWord("server clear takes one method path at most"),
    .run = serverClear,
    .awaitsHeldRequests = false,
}};
// The parser passes the text on as one name; serverVideo splits it into id and knob itself and
// repeats the usage message when the count is wrong.
const CommandRegistration kServerVideo{{
    .name = "server video",
    .usage = "server video VID KNOB",
    .help =
        "the embedded video service's knobs for one video: rate=N (bytes a second), drop=N (bytes, then "
        "the connection ends), ignore-range, status=N (of the play information), down, up (lifts them all)",
    .parse = arguments::text("server video needs a video id and a knob: server video VID KNOB"),
    .run = serverVideo,
    .awaitsHeldRequests = false,
}};
const CommandRegistration kServerSms{{
    .name = "server sms",
    .usage = "server sms",
    .help = "print the verification codes the stand-in server has sent, oldest first: to whom (a phone "
            "number or an e-mail address), the code and what for",
    .run = serverSms,
    .awaitsHeldRequests = false,
}};
const CommandRegistration kCall{{
    .name = "call",
    .usage = "call MANAGER OPERATION ARG…",
    .help = "send one request of the catalogue ('two words' carry blanks, - is absent); print OK or FAIL "
            "and the reply",
    .parse = arguments::call(),
    .run = call,
}};

} // namespace

} // namespace shell
