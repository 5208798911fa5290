#include "platform/services/PaymentClient.h"

#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/TextUtil.h"
#include "platform/services/KeptTexts.h"

#include <algorithm>
#include <map>

namespace services {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = hexDigit(text[i + 1]);
            int low = hexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i] == '+' ? ' ' : text[i]);
    }
    return out;
}

// The pairs of an order text as the provider reads it: key="value" joined by "&", a key holding none
// of '=', '"' and '&', a value neither '"' nor '&'. Nothing, and why in reason, for a text not made so
// or naming a key twice.
std::optional<std::map<std::string, std::string>> orderPairs(std::string_view order, std::string& reason) {
    std::map<std::string, std::string> pairs;
    for (;;) {
        const std::size_t amp = order.find('&');
        const std::string_view pair = order.substr(0, amp);
        const std::size_t equals = pair.find('=');
        const std::string_view key = pair.substr(0, equals);
        if (equals == std::string_view::npos || key.empty() || key.find('"') != std::string_view::npos ||
            pair.size() < equals + 3 || pair[equals + 1] != '"' || pair.back() != '"' ||
            pair.substr(equals + 2, pair.size() - equals - 3).find('"') != std::string_view::npos) {
            reason = "not key=\"value\" pairs joined by &, at " + std::string(pair.substr(0, 60));
            return std::nullopt;
        }
        if (!pairs.emplace(key, pair.substr(equals + 2, pair.size() - equals - 3)).second) {
            reason = "the key " + std::string(key.substr(0, 60)) + " comes twice";
            return std::nullopt;
        }
        if (amp == std::string_view::npos) return pairs;
        order.remove_prefix(amp + 1);
    }
}

const KeptTexts& keptPaidOrders() {
    static const KeptTexts kept(PaymentClient::kPaidOrdersFile, "paid orders");
    return kept;
}

core::Value resultWith(const char* code) {
    core::Value result = core::Value::object();
    result.set("resultStatus", core::Value(code));
    return result;
}

} // namespace

PaymentClient::PaymentClient() : m_resultHook(resultCode("9000")) {
    // A notice owed counts as a payment made; once the site has it, the paid orders say so.
    m_notices.setWhenTaken(
        [this](const std::string& order) { return rememberPaid(orderValue(order, "out_trade_no")); });
}

PaymentClient::ResultHook PaymentClient::resultCode(std::string code) {
    return [code = std::move(code)](const std::string&) -> std::optional<core::Value> {
        return resultWith(code.c_str());
    };
}

PaymentClient::ResultHook PaymentClient::holdResult() {
    return [](const std::string&) -> std::optional<core::Value> { return std::nullopt; };
}

void PaymentClient::setResultHook(ResultHook hook) {
    m_resultHook = hook ? std::move(hook) : resultCode("9000");
}

void PaymentClient::reset() {
    m_handedUrls.clear();
    m_payments.clear();
    m_paidOrders.clear();
    m_noticeOnItsWay.clear();
    m_notices.reset();
    if (m_waiting) m_waiting->done = true;
    m_waiting.reset();
    m_resultHook = resultCode("9000");
}

void PaymentClient::pay(const std::string& order, const std::string& scheme, ResultCallback handler) {
    m_payments.push_back({order, scheme});
    // Refusals come before anything is shown: a payment still waiting stays as it was.
    std::string reason;
    const auto pairs = orderPairs(order, reason);
    if (!pairs) {
        core::log("payment: the order text is refused: " + reason);
        refuse(std::move(handler), kMalformed);
        return;
    }
    if (const auto tradeNo = pairs->find("out_trade_no");
        tradeNo != pairs->end() && !tradeNo->second.empty()) {
        // A notice still owed is a payment made, whether or not the paid orders could record it.
        bool unknown = false;
        if (const auto owed = m_notices.owedNotice(tradeNo->second, &unknown)) {
            payOwed(*owed, std::move(handler));
            return;
        }
        // The first payment's notice, which the home could not keep, has not had its outcome yet: the
        // site may take it still, so nothing is charged and nothing failed as far as anybody knows.
        if (m_noticeOnItsWay.contains(tradeNo->second)) {
            core::log("payment: order " + tradeNo->second +
                      " is being paid: its notice is on its way; nothing is charged");
            refuse(std::move(handler), kPending);
            return;
        }
        if (unknown || mayBePaid(tradeNo->second)) {
            core::log("payment: order " + tradeNo->second + " is paid already" +
                      (unknown ? " or its notice owed (the notices cannot be read now)" : "") +
                      "; the payment is refused");
            refuse(std::move(handler), kRefused);
            return;
        }
    }
    if (isPaymentWaiting()) {
        core::log("payment: an earlier payment still waiting is dropped");
        m_waiting->done = true;
    }
    auto waiting =
        std::make_shared<Waiting>(Waiting{.handler = std::move(handler), .order = order, .scheme = scheme});
    m_waiting = waiting;
    auto result = m_resultHook(order);
    if (!result) return; // held until a result URL comes back
    complete(waiting, std::move(*result));
}

void PaymentClient::refuse(ResultCallback handler, const char* code) {
    core::RunLoop::main().post([handler = std::move(handler), refused = resultWith(code)] {
        if (handler) handler(refused);
    });
}

bool PaymentClient::mayBePaid(const std::string& tradeNo) const {
    if (m_paidOrders.contains(tradeNo)) return true;
    const auto stored = keptPaidOrders().read();
    // Unread, the file may name it: paying it again could charge it twice.
    return !stored || std::find(stored->begin(), stored->end(), tradeNo) != stored->end();
}

void PaymentClient::payOwed(const PaymentNotices::OwedNotice& owed, ResultCallback handler) {
    const std::string tradeNo = orderValue(owed.order, "out_trade_no");
    core::log("payment: order " + tradeNo +
              " is paid already and its notice still owed; nothing is charged, " +
              "and the notice is sent now");
    // As the first payment ended: one whose notice the home keeps is paid whatever the site answers; one
    // owed from memory is paid once the site has its notice, and still being confirmed until then.
    m_notices.send(owed.order,
                   [handler = std::move(handler), kept = owed.kept](PaymentNotices::Outcome outcome) {
                       const bool paid = kept || outcome == PaymentNotices::Outcome::Taken;
                       if (handler) handler(resultWith(paid ? kSuccess : kPending));
                   });
}

bool PaymentClient::rememberPaid(const std::string& tradeNo) {
    if (tradeNo.empty()) return true;
    m_paidOrders.insert(tradeNo);
    // What the file held, and what an earlier write could not add to it. A file that cannot be read now
    // is not written over: it may hold orders paid before.
    const auto stored = keptPaidOrders().read();
    if (!stored) {
        core::log("payment: order " + tradeNo + " is remembered as paid until the application ends; " +
                  keptPaidOrders().where() + " could not be read");
        return false;
    }
    std::set<std::string> orders(stored->begin(), stored->end());
    orders.insert(m_paidOrders.begin(), m_paidOrders.end());
    if (keptPaidOrders().write({orders.begin(), orders.end()})) return true;
    core::log("payment: the paid orders could not be kept in " + keptPaidOrders().where() + "; order " +
              tradeNo + " is refused again until the application ends");
    return false;
}

std::string PaymentClient::orderValue(const std::string& order, const std::string& key) {
    const std::string opening = key + "=\"";
    std::size_t at = order.starts_with(opening) ? 0 : order.find("&" + opening);
    if (at == std::string::npos) return {};
    at += (order[at] == '&' ? 1 : 0) + opening.size();
    const std::size_t end = order.find('"', at);
    return end == std::string::npos ? std::string() : order.substr(at, end - at);
}

void PaymentClient::complete(const std::shared_ptr<Waiting>& waiting, core::Value result) {
    if (result["resultStatus"].text() != kSuccess) {
        core::RunLoop::main().post([waiting, result = std::move(result)] { waiting->end(result); });
        return;
    }
    const std::string tradeNo = orderValue(waiting->order, "out_trade_no");
    if (orderValue(waiting->order, "notify_url").empty()) {
        core::log("payment: the order names no notify_url; nobody was told of the payment");
        rememberPaid(tradeNo);
        core::RunLoop::main().post([waiting, result = std::move(result)] { waiting->end(result); });
        return;
    }
    // Its result is in: it waits for no result URL now, and a newer payment leaves it to end.
    waiting->completing = true;
    // The notice is kept before the order is remembered as paid: a run ended between the two leaves the
    // notice owed (and an order whose notice is owed counts as paid), never a paid order nobody tells
    // the site of. The result comes once the site has answered the first notice, whether it took it or
    // not.
    if (m_notices.keep(waiting->order)) {
        rememberPaid(tradeNo);
        m_notices.send(waiting->order, [waiting, result = std::move(result)](PaymentNotices::Outcome) {
            waiting->end(result);
        });
        return;
    }
    // Nothing keeps the notice for a later send: the payment stands if the site takes it now, and is
    // undone if the site refuses it, so that the order stays payable: neither paid with nothing owed to
    // the site, nor paid a second time once the site hears of the first. With no answer the site may
    // have it: the payment stands, unconfirmed, and the notice is owed from memory.
    m_noticeOnItsWay.insert(tradeNo);
    const std::string order = waiting->order;
    m_notices.sendOnce(
        order, [this, waiting, tradeNo, order, result = std::move(result)](PaymentNotices::Outcome outcome) {
            m_noticeOnItsWay.erase(tradeNo);
            switch (outcome) {
            case PaymentNotices::Outcome::Taken:
                rememberPaid(tradeNo);
                waiting->end(result);
                return;
            case PaymentNotices::Outcome::Unknown:
                core::log(
                    "payment: order " + tradeNo + " may be paid: its notice had no answer and could not be " +
                    "kept; it is sent again until the site takes it, and the order counts as paid meanwhile");
                m_notices.oweUnkept(order);
                waiting->end(resultWith(kPending));
                return;
            case PaymentNotices::Outcome::Refused:
                core::log("payment: order " + tradeNo +
                          " is not paid: the site refused its notice, which could " +
                          "not be kept for a later send");
                waiting->end(resultWith(kUndone));
                return;
            }
        });
}

void PaymentClient::Waiting::end(const core::Value& result) {
    if (done) return;
    done = true;
    if (handler) handler(result);
}

PaymentClient& PaymentClient::shared() {
    static PaymentClient client;
    return client;
}

core::Value PaymentClient::resultOfUrl(const std::string& url) {
    core::Value result = core::Value::object();
    auto question = url.find('?');
    if (question == std::string::npos) return result;
    std::string_view query(url);
    query.remove_prefix(question + 1);
    if (auto hash = query.find('#'); hash != std::string_view::npos) query = query.substr(0, hash);
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        auto eq = pair.find('=');
        std::string key = unescape(pair.substr(0, eq));
        std::string value = eq == std::string_view::npos ? std::string() : unescape(pair.substr(eq + 1));
        result.set(key, core::Value(value));
    }
    return result;
}

void PaymentClient::processOrderWithPaymentResult(const std::string& url, ResultCallback standby) {
    process(UrlKind::PaymentResult, url, standby);
}

void PaymentClient::processAuthResult(const std::string& url, ResultCallback standby) {
    process(UrlKind::AuthResult, url, standby);
}

bool PaymentClient::isOwnResult(const std::string& url) const {
    const std::string scheme = isPaymentWaiting()   ? m_waiting->scheme
                               : m_payments.empty() ? std::string()
                                                    : m_payments.back().scheme;
    const auto start = url.find("://");
    if (scheme.empty() || start == std::string::npos) return false;
    return core::asciiLowered(url.substr(0, start)) == core::asciiLowered(scheme) &&
           core::asciiLowered(core::urlHost(url)) == "safepay";
}

void PaymentClient::process(UrlKind kind, const std::string& url, const ResultCallback& standby) {
    m_handedUrls.push_back({kind, url});
    if (kind == UrlKind::PaymentResult && !isOwnResult(url)) {
        core::log("payment: a URL that is no result of this client's payments is left alone: " +
                  core::printable(url, 120));
        return;
    }
    if (kind == UrlKind::PaymentResult && isPaymentWaiting()) {
        auto waiting = std::move(m_waiting);
        auto result = resultOfUrl(url);
        if (result["resultStatus"].text() == kSuccess) {
            complete(waiting, std::move(result));
            return;
        }
        waiting->end(result);
        return;
    }
    if (standby) standby(resultOfUrl(url));
}

} // namespace services
