// The payment application's stand-in: what it answers the next payment, or that it keeps it waiting
// until a result URL comes back (`openurl`).
#include "platform/services/PaymentClient.h"
#include "shell/CommandTable.h"
#include "shell/Shell.h"

#include <memory>

namespace shell {

namespace {

using services::PaymentClient;

// The next payment ends as `once` says; the ones after it complete, as the client does by default.
PaymentClient::ResultHook nextPayment(PaymentClient::ResultHook once) {
    auto used = std::make_shared<bool>(false);
    return [once = std::move(once), used](const std::string& order) {
        if (*used) return PaymentClient::resultCode(PaymentClient::kSuccess)(order);
        *used = true;
        return once(order);
    };
}

bool pay(Shell&, const Arguments& arguments) {
    const std::string& code = arguments.name;
    PaymentClient::shared().setResultHook(
        nextPayment(code == "hold" ? PaymentClient::holdResult() : PaymentClient::resultCode(code)));
    return true;
}

const CommandRegistration kPay{{
    .name = "pay",
    .usage = "pay CODE | hold",
    .help =
        "script the payment application's answer to the next payment: its result code (9000 paid), or "
        "hold to keep it waiting until `openurl` hands its result back "
        "(alisdkdemo://safepay/?resultStatus=CODE; "
        "a URL of another scheme or host changes nothing). A payment of an order it has paid already, before "
        "a "
        "relaunch too, is refused before that (4000, and the server is sent no notice), as is an order text "
        "naming a key twice (4001); the answer stays for the next payment. Paying again an order whose "
        "notice "
        "the site has not taken yet charges nothing: the notice is sent at once, and the payment ends as the "
        "first did. A payment whose notice the home cannot keep (a full disk) is undone if the site refuses "
        "the "
        "notice (6002); with no answer within 15 s (a script's wait) the site may have it, so the payment "
        "ends "
        "as being confirmed (8000) and the notice is sent again until the site takes it. Before the screen "
        "says a payment failed, it asks the school whether the order is paid",
    .parse = arguments::codeOrWord("hold", "pay takes a result code, digits only (9000 paid, 6001 cancelled, "
                                           "...), or hold"),
    .run = pay,
}};

} // namespace

} // namespace shell
