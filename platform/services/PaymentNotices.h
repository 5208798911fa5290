#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services {

// The notices of paid orders that the payment provider still owes the merchant's site. A notice is the
// signed order text posted to the order's `notify_url`; the site takes it by answering "success" with
// status 200. Any other answer (a 503 of a busy moment, a 500, "fail"), a dropped connection or a
// time-out leaves it owed, and it is sent again after a pause of kFirstPause seconds that doubles after
// every send not taken up to kLongestPause: a site refusing for a moment has its notice within seconds,
// and one that keeps refusing is asked once an hour.
//
// A notice the site refuses as not believed ("fail": a signature it cannot verify, an order it does
// not know) is sent again like any other and never dropped. The site may be the one that is wrong (a
// key it was given late), and forgetting the notice would lose the payment for good; at one request an
// hour, one that is never believed costs nothing worth saving. The site applies a notice once, so a
// notice sent again pays nothing twice.
//
// Each owed notice is kept in the application's home (kFile in Library: a binary property list, an
// array of the order texts, written atomically) from before its first send until the site takes it,
// so a relaunch over the same home picks it up again (resume). A file that was read and holds no list
// is set aside and holds nothing; one that could not be read is left as it is, and what it holds is
// unknown until it reads (resume reads it again after a pause). A notice the home cannot keep (a full disk)
// is sent once (sendOnce): what came of that send tells whether the payment stands. When that is unknown (no
// answer) the site may have taken it, so it is owed from memory for the rest of the run (oweUnkept), sent
// again as a kept one is, and kept in the home as soon as the home can keep it: tried every kKeepPause
// seconds, whatever pause its sends have grown to, since the run may be killed at any moment. When the run
// ends (reset), every notice whose outcome is unknown, one owed from memory or one still on its one send,
// is kept in the home if the home can keep it then.
//
// A notice names the site's address of the run that paid, and a site on loopback moves when its port
// is taken at the next start. Whoever starts the application says where this run's notices go
// (setRoute): a notice naming an address the home's own stand-in server had goes to where that server
// listens now, one naming this run's site goes there, and any other is kept and not sent, so that a
// notice never reaches a program that happens to hold an old port. Without a route a notice goes to its
// `notify_url`. The text sent is the signed text as it was signed, old address and all.
//
// Sends run off the main loop; their outcomes, the time-outs and the pauses are the main run loop's (its
// clock).
class PaymentNotices {
public:
    PaymentNotices();
    PaymentNotices(const PaymentNotices&) = delete;
    PaymentNotices& operator=(const PaymentNotices&) = delete;

    // What came of one send of a notice.
    enum class Outcome {
        // The site answered "success": it has the notice.
        Taken,
        // The site answered something else (but a relay's 502 or 504), or the notice never reached it (no
        // connection could be
        // made, or it went nowhere in this run): it does not have the notice from this send.
        Refused,
        // No answer within kTimeout, the connection ended after the notice went out, or a relay in front
        // of the site answered for it (502, 504): the site may have taken it.
        Unknown,
    };

    struct Route {
        // This run's site: a notice naming it is sent there.
        std::string site;
        // Where the home's own stand-in server listens in this run; empty when none runs.
        std::string standIn;
        // Every address the home's stand-in server has listened on: a notice naming one is sent to
        // standIn.
        std::vector<std::string> standInAddresses;
        // Whether the home records standIn for a later start. When it could not, a notice naming it is
        // not kept (no later start could send it anywhere) but sent as one the home cannot keep.
        bool standInKept = true;
    };
    // Where the notices of this run go (none: to their `notify_url`); it outlasts a reset.
    void setRoute(std::optional<Route> route);
    // Runs on the main loop when the site has taken an owed notice, before the home forgets it: false
    // (the order could not be remembered as paid) leaves it kept, so that the order still counts as
    // paid and the notice is sent again at the next start. It outlasts a reset.
    void setWhenTaken(std::function<bool(const std::string& order)> whenTaken);

    // Keeps the notice of a paid order (its text, naming its `notify_url`) in the home, before it is
    // sent; false when the home could not keep it, or could not record the address it names.
    bool keep(const std::string& order);
    // Owes the notice (kept in the home, or owed from memory already) and sends it now, whatever pause
    // it was waiting out. answered runs on the main loop with the outcome of this send (Refused at once
    // when the notice goes nowhere in this run).
    void send(const std::string& order, std::function<void(Outcome)> answered);
    // Sends the notice of a paid order the home could not keep, once, and owes nothing: told runs on
    // the main loop with the outcome. Not told after a reset, which keeps the notice in the home if it
    // can, its outcome being unknown.
    void sendOnce(const std::string& order, std::function<void(Outcome)> told);
    // Owes, from memory, the notice the home could not keep whose send had no known outcome: it is sent
    // again after the first pause and then as a kept one is, until the site takes it or a reset, and kept
    // in the home now or as soon as the home can keep it.
    void oweUnkept(const std::string& order);
    // Picks up the notices kept in the home that are not owed already; each is sent after the first
    // pause. When their file cannot be read, it is read again after a pause, until a reset.
    void resume();
    // Stops sending and forgets the notices owed; those kept in the home stay for resume, and those owed
    // from memory or on their one send are kept in the home first, if it can keep them now.
    void reset();
    // The order texts of the notices owed, in the order they became owed.
    std::vector<std::string> owed() const;

    // A notice owed of an order: its text, and whether the home keeps it (else it is owed from memory).
    struct OwedNotice {
        std::string order;
        bool kept = true;
    };
    // The notice of the order (its `out_trade_no`) owed in this run or kept in the home; nothing when
    // there is none, and then unknown, if given, says whether the home's notices could not be read (one
    // may be kept there).
    std::optional<OwedNotice> owedNotice(const std::string& tradeNo, bool* unknown = nullptr) const;

    // The owed notices, a binary property list in the home's Library.
    static constexpr const char* kFile = "PaymentNotices.plist";
    // The pause before a notice the site did not take is sent again, doubling up to the longest.
    static constexpr double kFirstPause = 2;
    static constexpr double kLongestPause = 3600;
    // The pause between two tries to keep in the home a notice owed from memory.
    static constexpr double kKeepPause = 3;
    // How long the provider waits for the site's answer to a notice.
    static constexpr double kTimeout = 15;

private:
    struct State;
    // Where a notice is sent in this run; nothing when it is kept and not sent.
    std::optional<std::string> addressOf(const std::string& order) const;
    // Whether a later start would know where to send the notice, were it kept.
    bool laterStartsRoute(const std::string& order) const;

    std::optional<Route> m_route;
    std::function<bool(const std::string& order)> m_whenTaken;
    // Shared with the sends and pauses in flight, which drop their outcome once it is replaced.
    std::shared_ptr<State> m_state;
};

} // namespace services
