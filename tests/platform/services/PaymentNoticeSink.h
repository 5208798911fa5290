#pragma once

#include "platform/core/RunLoop.h"
#include "platform/services/PaymentClient.h"
#include "tests/support/LocalHttpServer.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace paymenttest {

// The merchant's site as the payment provider's notices reach it: it records every notice (its text and
// its `out_trade_no`), answers as scripted (by default it takes each one, "success"), and pays an order the
// first time a notice of it is taken, as the school's site does.
class PaymentNoticeSink {
public:
    enum class Answer {
        Take,  // 200 "success"
        Busy,  // 503, a moment of load
        Fail,  // 200 "fail", the notice not believed
        Drop,  // the connection closes before the answer
        Hold,  // taken once released (release()), and answered then
        Relay, // taken, but answered 504 as by a relay in front of the site that stopped waiting for it
    };

    PaymentNoticeSink() {
        m_http.server().Post("/", [this](const httplib::Request& request, httplib::Response& response) {
            // No connection kept open, for the sink to stop at once.
            response.set_header("Connection", "close");
            std::unique_lock lock(m_mutex);
            const std::string tradeNo = services::PaymentClient::orderValue(request.body, "out_trade_no");
            m_notices.push_back(tradeNo);
            m_texts.push_back(request.body);
            Answer answer = m_always;
            if (!m_next.empty()) {
                answer = m_next.front();
                m_next.pop_front();
            }
            if (answer == Answer::Hold) {
                ++m_held;
                m_release.wait(lock, [this] { return m_released; });
                --m_held;
            }
            switch (answer) {
            case Answer::Hold:
            case Answer::Take:
                if (std::find(m_paid.begin(), m_paid.end(), tradeNo) == m_paid.end())
                    m_paid.push_back(tradeNo);
                response.set_content("success", "text/plain");
                return;
            case Answer::Relay:
                if (std::find(m_paid.begin(), m_paid.end(), tradeNo) == m_paid.end())
                    m_paid.push_back(tradeNo);
                response.status = 504;
                response.set_content("Gateway Time-out", "text/html");
                return;
            case Answer::Busy:
                response.status = 503;
                response.set_content("busy", "text/plain");
                return;
            case Answer::Fail:
                response.set_content("fail", "text/plain");
                return;
            case Answer::Drop:
                response.set_content_provider(
                    64, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
                return;
            }
        });
        m_http.start();
    }

    // Its handlers use what follows the server: they end before it goes.
    ~PaymentNoticeSink() {
        release();
        m_http.stop();
    }

    // Lets the notices held go: each is taken and answered now, and so is every later one held.
    void release() {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_release.notify_all();
    }
    // How many notices are held now.
    int held() {
        std::lock_guard lock(m_mutex);
        return m_held;
    }

    // The answers to the next notices, in order; then every notice gets the standing answer.
    void answerNext(std::vector<Answer> answers) {
        std::lock_guard lock(m_mutex);
        m_next.assign(answers.begin(), answers.end());
    }
    void answerAlways(Answer answer) {
        std::lock_guard lock(m_mutex);
        m_always = answer;
    }
    // The out_trade_no of every notice received, in order.
    std::vector<std::string> notices() {
        std::lock_guard lock(m_mutex);
        return m_notices;
    }
    // The text of every notice received, in order.
    std::vector<std::string> texts() {
        std::lock_guard lock(m_mutex);
        return m_texts;
    }
    // The orders paid by a notice taken, each once, in order.
    std::vector<std::string> paid() {
        std::lock_guard lock(m_mutex);
        return m_paid;
    }
    // An order text naming this site as its notify_url.
    std::string order(const std::string& tradeNo) const {
        return "partner=\"1\"&out_trade_no=\"" + tradeNo + "\"&total_fee=\"1.00\"&notify_url=\"" + address() +
               "\"";
    }
    std::string address() const { return m_http.baseUrl(); }

private:
    support::LocalHttpServer m_http;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_released = false;
    int m_held = 0;
    std::deque<Answer> m_next;
    Answer m_always = Answer::Take;
    std::vector<std::string> m_notices;
    std::vector<std::string> m_texts;
    std::vector<std::string> m_paid;
};

// Pays each order text in turn, each to its end; the result codes, in order.
inline std::vector<std::string> payEach(services::PaymentClient& client,
                                        const std::vector<std::string>& orders) {
    std::vector<std::string> codes;
    for (const auto& order : orders) {
        client.pay(order, "alisdkdemo",
                   [&codes](const core::Value& result) { codes.push_back(result["resultStatus"].text()); });
        core::RunLoop::main().settle();
    }
    return codes;
}

} // namespace paymenttest
