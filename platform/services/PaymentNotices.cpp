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

// Adds the notice to those the home keeps, before it is first sent.
void keep(const std::string& order) {
    auto kept = keptNotices().read();
    if (std::find(kept.begin(), kept.end(), order) != kept.end()) return;
    kept.push_back(order);
    if (!keptNotices().write(kept))
        core::log("payment: the notice of order " + tradeNo(order) + " could not be kept in " +
                  keptNotices().where() + "; it is sent again only until the application ends");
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
        // The pause before the next send, should this one not be taken.
        double pause = kFirstPause;
    };
    std::vector<Notice> owed;

    std::vector<Notice>::iterator find(const std::string& order) {
        return std::find_if(owed.begin(), owed.end(),
                            [&](const Notice& notice) { return notice.order == order; });
    }

    // Posts the notice off the main loop; its outcome, and then answered, come back on the main loop. The
    // send is in flight until then: settling waits for it.
    void attempt(const std::string& order, std::function<void()> answered) {
        const std::string address = PaymentClient::orderValue(order, "notify_url");
        auto& loop = core::RunLoop::main();
        loop.beginActivity();
        std::thread([weak = weak_from_this(), order, address, answered = std::move(answered)] {
            const auto response = net::postSync(address, order, "text/plain; charset=utf-8", kTimeout);
            auto& main = core::RunLoop::main();
            main.post([weak, order, address, response, answered] {
                const bool taken =
                    response.answered() && response.status == 200 && response.body == "success";
                if (!response.answered())
                    core::log("payment: the notice to " + address + " failed: " + response.errorText);
                else if (!taken)
                    core::log("payment: the notice to " + address + " was not taken (" +
                              std::to_string(response.status) + " " + response.body.substr(0, 40) + ")");
                if (auto state = weak.lock()) state->outcome(order, taken);
                if (answered) answered();
            });
            main.endActivity();
            main.wake();
        }).detach();
    }

    // A notice taken is owed no more; one that was not is sent again after its pause, which then grows.
    void outcome(const std::string& order, bool taken) {
        const auto notice = find(order);
        if (notice == owed.end()) return; // taken by another send of the same text
        if (taken) {
            owed.erase(notice);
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
                              if (auto state = weak.lock(); state && state->find(order) != state->owed.end())
                                  state->attempt(order, nullptr);
                          });
        core::log("payment: the notice of order " + tradeNo(notice.order) + " is sent again in " +
                  core::Value(notice.pause).text() + " s");
        notice.pause = std::min(notice.pause * 2, kLongestPause);
    }
};

PaymentNotices::PaymentNotices() : m_state(std::make_shared<State>()) {}

void PaymentNotices::send(const std::string& order, std::function<void()> answered) {
    if (m_state->find(order) == m_state->owed.end()) m_state->owed.push_back({order});
    keep(order);
    m_state->attempt(order, std::move(answered));
}

void PaymentNotices::resume() {
    for (const auto& order : keptNotices().read()) {
        if (m_state->find(order) != m_state->owed.end()) continue;
        if (PaymentClient::orderValue(order, "notify_url").empty()) {
            core::log("payment: a kept notice names no notify_url and is not sent");
            continue;
        }
        m_state->owed.push_back({order});
        m_state->sendAgain(m_state->owed.back());
    }
}

void PaymentNotices::reset() {
    core::RunLoop::main().cancelPerforms(m_state.get());
    m_state = std::make_shared<State>();
}

std::vector<std::string> PaymentNotices::owed() const {
    std::vector<std::string> orders;
    for (const auto& notice : m_state->owed)
        orders.push_back(notice.order);
    return orders;
}

} // namespace services
