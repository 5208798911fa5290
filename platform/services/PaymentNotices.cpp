#include "platform/services/PaymentNotices.h"

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/net/FetchSync.h"
#include "platform/services/KeptTexts.h"
#include "platform/services/PaymentClient.h"

#include <algorithm>
#include <thread>

namespace services {

namespace {

const KeptTexts& keptNotices() {
    static const KeptTexts kept(PaymentNotices::kFile, "payment notices owed");
    return kept;
}

std::string tradeNo(const std::string& order) {
    return PaymentClient::orderValue(order, "out_trade_no");
}

// Takes a notice the site took out of those the home keeps.
void forget(const std::string& order) {
    auto kept = keptNotices().read();
    const auto end = std::remove(kept.begin(), kept.end(), order);
    if (end == kept.end()) return;
    kept.erase(end, kept.end());
    if (!keptNotices().write(kept))
        core::log("payment: the notice of order " + tradeNo(order) + " could not be taken out of " +
                  keptNotices().where() + "; a relaunch sends it again");
}

} // namespace

struct PaymentNotices::State : std::enable_shared_from_this<State> {
    struct Notice {
        std::string order;
        // Where it is sent in this run.
        std::string address;
        // The pause before the next send, should this one not be taken.
        double pause = kFirstPause;
    };
    std::vector<Notice> owed;
    std::function<bool(const std::string& order)> whenTaken;

    std::vector<Notice>::iterator find(const std::string& order) {
        return std::find_if(owed.begin(), owed.end(),
                            [&](const Notice& notice) { return notice.order == order; });
    }

    // Posts the notice off the main loop; whether the site took it comes back on the main loop, while
    // this state lives. The send is in flight until then: settling waits for it.
    void attempt(const std::string& order, const std::string& address,
                 std::function<void(bool taken)> answered) {
        auto& loop = core::RunLoop::main();
        loop.beginActivity();
        std::thread([weak = weak_from_this(), order, address, answered = std::move(answered)] {
            const auto response = net::postSync(address, order, "text/plain; charset=utf-8", kTimeout);
            auto& main = core::RunLoop::main();
            main.post([weak, address, response, answered] {
                const bool taken =
                    response.answered() && response.status == 200 && response.body == "success";
                if (!response.answered())
                    core::log("payment: the notice to " + address + " failed: " + response.errorText);
                else if (!taken)
                    core::log("payment: the notice to " + address + " was not taken (" +
                              std::to_string(response.status) + " " + response.body.substr(0, 40) + ")");
                if (auto state = weak.lock(); state && answered) answered(taken);
            });
            main.endActivity();
            main.wake();
        }).detach();
    }

    // Sends an owed notice; a notice taken is owed no more, one that was not is sent again after its
    // pause, which then grows.
    void attemptOwed(const Notice& notice, std::function<void()> answered) {
        attempt(notice.order, notice.address,
                [weak = weak_from_this(), order = notice.order, answered = std::move(answered)](bool taken) {
                    if (auto state = weak.lock()) state->outcome(order, taken);
                    if (answered) answered();
                });
    }

    void outcome(const std::string& order, bool taken) {
        const auto notice = find(order);
        if (notice == owed.end()) return; // taken by another send of the same text
        if (taken) {
            owed.erase(notice);
            // Forgotten only once the order is remembered as paid: else, once forgotten, nothing would
            // say it was paid, and it could be paid a second time.
            if (whenTaken && !whenTaken(order)) {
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

bool PaymentNotices::keep(const std::string& order) {
    auto kept = keptNotices().read();
    if (std::find(kept.begin(), kept.end(), order) != kept.end()) return true;
    kept.push_back(order);
    if (keptNotices().write(kept)) return true;
    core::log("payment: the notice of order " + tradeNo(order) + " could not be kept in " +
              keptNotices().where());
    return false;
}

void PaymentNotices::send(const std::string& order, std::function<void()> answered) {
    const auto address = addressOf(order);
    if (!address) {
        if (answered) core::RunLoop::main().post(std::move(answered));
        return;
    }
    auto notice = m_state->find(order);
    if (notice == m_state->owed.end()) {
        m_state->owed.push_back({.order = order, .address = *address});
        notice = std::prev(m_state->owed.end());
    }
    m_state->attemptOwed(*notice, std::move(answered));
}

void PaymentNotices::sendOnce(const std::string& order, std::function<void(bool taken)> taken) {
    const auto address = addressOf(order);
    if (!address) {
        core::RunLoop::main().post([taken = std::move(taken)] {
            if (taken) taken(false);
        });
        return;
    }
    m_state->attempt(order, *address, std::move(taken));
}

void PaymentNotices::resume() {
    for (const auto& order : keptNotices().read()) {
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

bool PaymentNotices::owes(const std::string& orderNumber) const {
    const auto names = [&orderNumber](const std::string& order) { return tradeNo(order) == orderNumber; };
    if (std::any_of(m_state->owed.begin(), m_state->owed.end(),
                    [&](const State::Notice& notice) { return names(notice.order); }))
        return true;
    const auto kept = keptNotices().read();
    return std::any_of(kept.begin(), kept.end(), names);
}

} // namespace services
