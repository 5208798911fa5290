#include "platform/services/PaymentNotices.h"

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/net/FetchSync.h"
#include "platform/services/KeptTexts.h"
#include "platform/services/PaymentClient.h"

#include <algorithm>
#include <map>
#include <thread>

namespace services {

namespace {

using Outcome = PaymentNotices::Outcome;

const KeptTexts& keptNotices() {
    static const KeptTexts kept(PaymentNotices::kFile, "payment notices owed");
    return kept;
}

std::string tradeNo(const std::string& order) {
    return PaymentClient::orderValue(order, "out_trade_no");
}

// Adds a notice to those the home keeps; false when the home could not keep it (a full disk, or a file
// of notices that cannot be read now, which is never written over).
bool keepInHome(const std::string& order) {
    auto kept = keptNotices().read();
    if (!kept) return false;
    if (std::find(kept->begin(), kept->end(), order) != kept->end()) return true;
    kept->push_back(order);
    return keptNotices().write(*kept);
}

// Keeps in the home a notice it could not keep when its order was paid, and says so when it did.
bool keepInHomeAtLast(const std::string& order) {
    if (!keepInHome(order)) return false;
    core::log("payment: the notice of order " + tradeNo(order) + " is kept in the home now");
    return true;
}

// Takes a notice the site took out of those the home keeps.
void forget(const std::string& order) {
    auto kept = keptNotices().read();
    if (!kept) {
        core::log("payment: the notice of order " + tradeNo(order) + " stays in " + keptNotices().where() +
                  ", which could not be read; a relaunch sends it again");
        return;
    }
    const auto end = std::remove(kept->begin(), kept->end(), order);
    if (end == kept->end()) return;
    kept->erase(end, kept->end());
    if (!keptNotices().write(*kept))
        core::log("payment: the notice of order " + tradeNo(order) + " could not be taken out of " +
                  keptNotices().where() + "; a relaunch sends it again");
}

// What the site's answer (or its absence) says of a send. A notice that never left (no connection could
// be made) was not taken; one that left and had no answer may have been, and so may one that a relay in
// front of the site answered for it, having lost the site's answer (502) or stopped waiting for it (504).
Outcome outcomeOf(const net::HttpResponse& response) {
    if (response.answered()) {
        if (response.status == 200 && response.body == "success") return Outcome::Taken;
        return response.status == 502 || response.status == 504 ? Outcome::Unknown : Outcome::Refused;
    }
    switch (response.error) {
    case net::TransportError::CannotConnect:
    case net::TransportError::CannotFindHost:
    case net::TransportError::BadUrl:
        return Outcome::Refused;
    default:
        return Outcome::Unknown;
    }
}

} // namespace

struct PaymentNotices::State : std::enable_shared_from_this<State> {
    struct Notice {
        std::string order;
        // Where it is sent in this run.
        std::string address;
        // The pause before the next send, should this one not be taken.
        double pause = kFirstPause;
        // Whether the home keeps it; else it is owed from memory, for this run only, and kept in the home
        // as soon as the home can keep it, when keepable.
        bool kept = true;
        bool keepable = false;
    };
    std::vector<Notice> owed;
    // A notice the home could not keep, on its one send (sendOnce) until its outcome.
    struct FirstSend {
        std::string order;
        // Whether a later start could send it, were it kept.
        bool keepable = false;
    };
    std::map<unsigned, FirstSend> firstSends;
    std::function<bool(const std::string& order)> whenTaken;
    // The sends waiting for their outcome, by number: whichever comes first, the answer or the
    // time-out, is told, and the other finds nothing.
    std::map<unsigned, std::function<void(Outcome)>> sends;
    unsigned lastSend = 0;
    // The pause before the notices kept are read again, after a read that failed.
    double resumePause = kFirstPause;

    std::vector<Notice>::iterator find(const std::string& order) {
        return std::find_if(owed.begin(), owed.end(),
                            [&](const Notice& notice) { return notice.order == order; });
    }

    // Posts the notice off the main loop; its outcome comes back on the main loop, while this state
    // lives: the site's answer, or Unknown after kTimeout of the loop's clock. The send is in flight until
    // the post returns: settling waits for it. Its number.
    unsigned attempt(const std::string& order, const std::string& address,
                     std::function<void(Outcome)> told) {
        auto& loop = core::RunLoop::main();
        const unsigned send = ++lastSend;
        sends.emplace(send, std::move(told));
        loop.performAfter(kTimeout, this, "timeOut", core::Value(send),
                          [weak = weak_from_this(), send, address] {
                              auto state = weak.lock();
                              if (!state) return;
                              core::log("payment: the notice to " + address + " had no answer within " +
                                        core::Value(kTimeout).text() + " s; the site may have taken it");
                              state->conclude(send, Outcome::Unknown);
                          });
        loop.beginActivity();
        // The thread holds nothing of the callers': what it tells is delivered on the main loop.
        std::thread([weak = weak_from_this(), order, address, send] {
            const auto response = net::postSync(address, order, "text/plain; charset=utf-8", kTimeout);
            auto& main = core::RunLoop::main();
            main.post([weak, address, response, send] {
                auto state = weak.lock();
                if (!state) return;
                const Outcome outcome = outcomeOf(response);
                if (!state->sends.contains(send)) {
                    core::log("payment: the notice to " + address + " was answered after its time-out" +
                              (outcome == Outcome::Taken ? " (taken)" : ""));
                    return;
                }
                if (!response.answered())
                    core::log("payment: the notice to " + address + " failed: " + response.errorText);
                else if (outcome != Outcome::Taken)
                    core::log("payment: the notice to " + address +
                              (outcome == Outcome::Unknown ? " had no answer from the site behind a relay ("
                                                           : " was not taken (") +
                              std::to_string(response.status) + " " + response.body.substr(0, 40) + ")");
                core::RunLoop::main().cancelPerforms(state.get(), "timeOut", core::Value(send));
                state->conclude(send, outcome);
            });
            main.endActivity();
            main.wake();
        }).detach();
        return send;
    }

    void conclude(unsigned send, Outcome outcome) {
        const auto waiting = sends.find(send);
        if (waiting == sends.end()) return;
        auto told = std::move(waiting->second);
        sends.erase(waiting);
        firstSends.erase(send);
        if (told) told(outcome);
    }

    // Keeps a notice owed from memory in the home, if the home can keep it now; false while it cannot.
    static bool keepNow(Notice& notice) {
        if (notice.kept || !notice.keepable) return notice.kept;
        if (!keepInHomeAtLast(notice.order)) return false;
        notice.kept = true;
        return true;
    }

    // Tries to keep a notice owed from memory every kKeepPause, whatever pause its sends have grown to, until
    // the home keeps it: a run killed once the home could keep it then leaves it to the next start, and the
    // order is never paid a second time.
    void keepSoon(const std::string& order) {
        core::RunLoop::main().performAfter(kKeepPause, this, "keep", core::Value(order),
                                           [weak = weak_from_this(), order] {
                                               auto state = weak.lock();
                                               if (!state) return;
                                               const auto notice = state->find(order);
                                               if (notice != state->owed.end() && !keepNow(*notice))
                                                   state->keepSoon(order);
                                           });
    }

    // Sends an owed notice; a notice taken is owed no more, one that was not is sent again after its
    // pause, which then grows. One owed from memory is first kept in the home, if the home can keep it
    // now.
    void attemptOwed(Notice& notice, std::function<void(Outcome)> answered) {
        keepNow(notice);
        attempt(
            notice.order, notice.address,
            [weak = weak_from_this(), order = notice.order, answered = std::move(answered)](Outcome outcome) {
                if (auto state = weak.lock()) state->outcome(order, outcome == Outcome::Taken);
                if (answered) answered(outcome);
            });
    }

    void outcome(const std::string& order, bool taken) {
        const auto notice = find(order);
        if (notice == owed.end()) return; // taken by another send of the same text
        if (taken) {
            const bool kept = notice->kept;
            owed.erase(notice);
            const bool remembered = !whenTaken || whenTaken(order);
            if (!kept) return;
            // Forgotten only once the order is remembered as paid: else, once forgotten, nothing would
            // say it was paid, and it could be paid a second time.
            if (!remembered) {
                core::log("payment: the notice of order " + tradeNo(order) +
                          " was taken but stays kept until the order can be remembered as paid");
                return;
            }
            forget(order);
            return;
        }
        sendAgain(*notice);
    }

    void sendAgain(Notice& notice) {
        auto& loop = core::RunLoop::main();
        const core::Value key(notice.order);
        loop.cancelPerforms(this, "sendAgain", key);
        loop.performAfter(notice.pause, this, "sendAgain", key,
                          [weak = weak_from_this(), order = notice.order] {
                              if (auto state = weak.lock()) {
                                  if (const auto owed = state->find(order); owed != state->owed.end())
                                      state->attemptOwed(*owed, nullptr);
                              }
                          });
        core::log("payment: the notice of order " + tradeNo(notice.order) + " is sent again in " +
                  core::Value(notice.pause).text() + " s");
        notice.pause = std::min(notice.pause * 2, kLongestPause);
    }
};

PaymentNotices::PaymentNotices() : m_state(std::make_shared<State>()) {}

void PaymentNotices::setRoute(std::optional<Route> route) {
    m_route = std::move(route);
}

void PaymentNotices::setWhenTaken(std::function<bool(const std::string& order)> whenTaken) {
    m_whenTaken = std::move(whenTaken);
    m_state->whenTaken = m_whenTaken;
}

std::optional<std::string> PaymentNotices::addressOf(const std::string& order) const {
    const std::string named = PaymentClient::orderValue(order, "notify_url");
    if (named.empty()) return std::nullopt;
    if (!m_route) return named;
    const auto& standIns = m_route->standInAddresses;
    if (named == m_route->standIn || std::find(standIns.begin(), standIns.end(), named) != standIns.end()) {
        // The signed text keeps the address it was paid with; the home's server takes it wherever it
        // listens now.
        if (!m_route->standIn.empty()) return m_route->standIn;
        core::log("payment: the notice of order " + tradeNo(order) + " is for this home's stand-in server, " +
                  "which does not run now; it is kept and sent when it does");
        return std::nullopt;
    }
    if (named == m_route->site) return named;
    core::log("payment: the notice of order " + tradeNo(order) + " names " + named +
              ", neither this run's site nor this home's stand-in server; it is kept and not sent");
    return std::nullopt;
}

bool PaymentNotices::laterStartsRoute(const std::string& order) const {
    return !m_route || m_route->standInKept || m_route->standIn.empty() ||
           PaymentClient::orderValue(order, "notify_url") != m_route->standIn;
}

bool PaymentNotices::keep(const std::string& order) {
    if (!laterStartsRoute(order)) {
        core::log("payment: the notice of order " + tradeNo(order) +
                  " is not kept: the home could not record " +
                  "the address of its stand-in server, which it names");
        return false;
    }
    if (keepInHome(order)) return true;
    core::log("payment: the notice of order " + tradeNo(order) + " could not be kept in " +
              keptNotices().where());
    return false;
}

void PaymentNotices::send(const std::string& order, std::function<void(Outcome)> answered) {
    auto notice = m_state->find(order);
    if (notice == m_state->owed.end()) {
        const auto address = addressOf(order);
        if (!address) {
            if (answered)
                core::RunLoop::main().post([answered = std::move(answered)] { answered(Outcome::Refused); });
            return;
        }
        m_state->owed.push_back({.order = order, .address = *address});
        notice = std::prev(m_state->owed.end());
    }
    m_state->attemptOwed(*notice, std::move(answered));
}

void PaymentNotices::sendOnce(const std::string& order, std::function<void(Outcome)> told) {
    const auto address = addressOf(order);
    if (!address) {
        core::RunLoop::main().post([told = std::move(told)] {
            if (told) told(Outcome::Refused);
        });
        return;
    }
    const unsigned send = m_state->attempt(order, *address, std::move(told));
    m_state->firstSends.emplace(send, State::FirstSend{.order = order, .keepable = laterStartsRoute(order)});
}

void PaymentNotices::oweUnkept(const std::string& order) {
    if (m_state->find(order) != m_state->owed.end()) return;
    const auto address = addressOf(order);
    if (!address) return;
    m_state->owed.push_back(
        {.order = order, .address = *address, .kept = false, .keepable = laterStartsRoute(order)});
    auto& notice = m_state->owed.back();
    if (notice.keepable && !State::keepNow(notice)) {
        core::log("payment: the notice of order " + tradeNo(order) + " is owed from memory; it is kept in " +
                  "the home as soon as the home can keep it");
        m_state->keepSoon(order);
    }
    m_state->sendAgain(notice);
}

void PaymentNotices::resume() {
    const auto kept = keptNotices().read();
    if (!kept) {
        // A read error says nothing of the notices kept, and one read that failed must not hold them back
        // for the rest of the run: the file is read again after a pause that grows as a send's does.
        // Meanwhile their orders count as paid (owedNotice).
        auto& loop = core::RunLoop::main();
        const double pause = m_state->resumePause;
        m_state->resumePause = std::min(pause * 2, kLongestPause);
        loop.cancelPerforms(m_state.get(), "resume", core::Value());
        loop.performAfter(pause, m_state.get(), "resume", core::Value(),
                          [this, weak = std::weak_ptr<State>(m_state)] {
                              if (weak.lock()) resume();
                          });
        core::log("payment: the notices kept are read again in " + core::Value(pause).text() + " s");
        return;
    }
    m_state->resumePause = kFirstPause;
    for (const auto& order : *kept) {
        if (m_state->find(order) != m_state->owed.end()) continue;
        if (PaymentClient::orderValue(order, "notify_url").empty()) {
            core::log("payment: a kept notice names no notify_url and is not sent");
            continue;
        }
        const auto address = addressOf(order);
        if (!address) continue;
        m_state->owed.push_back({.order = order, .address = *address});
        m_state->sendAgain(m_state->owed.back());
    }
}

void PaymentNotices::reset() {
    // The run ends. A notice owed from memory is of a payment that stands, and one still on its one send
    // may be: the site may have it. Each is kept in the home if the home can keep it now, else no later
    // start would know of it and the order could be paid a second time.
    std::vector<std::string> unknown;
    for (const auto& notice : m_state->owed)
        if (!notice.kept && notice.keepable) unknown.push_back(notice.order);
    for (const auto& [send, first] : m_state->firstSends)
        if (first.keepable) unknown.push_back(first.order);
    for (const auto& order : unknown) {
        if (!keepInHomeAtLast(order))
            core::log("payment: the notice of order " + tradeNo(order) +
                      " could not be kept in the home and is lost with this run");
    }
    core::RunLoop::main().cancelPerforms(m_state.get());
    m_state = std::make_shared<State>();
    m_state->whenTaken = m_whenTaken;
}

std::vector<std::string> PaymentNotices::owed() const {
    std::vector<std::string> orders;
    for (const auto& notice : m_state->owed)
        orders.push_back(notice.order);
    return orders;
}

std::optional<PaymentNotices::OwedNotice> PaymentNotices::owedNotice(const std::string& orderNumber,
                                                                     bool* unknown) const {
    if (unknown) *unknown = false;
    for (const auto& notice : m_state->owed)
        if (tradeNo(notice.order) == orderNumber)
            return OwedNotice{.order = notice.order, .kept = notice.kept};
    const auto kept = keptNotices().read();
    if (!kept) {
        if (unknown) *unknown = true;
        return std::nullopt;
    }
    for (const auto& order : *kept)
        if (tradeNo(order) == orderNumber) return OwedNotice{.order = order};
    return std::nullopt;
}

} // namespace services
