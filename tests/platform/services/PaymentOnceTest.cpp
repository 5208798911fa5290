#include "platform/services/PaymentClient.h"

#include "platform/core/RunLoop.h"
#include "tests/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace {

using services::PaymentClient;

// The merchant's end of the provider's notices: every order text it was sent, in order.
class NoticeSink {
public:
    NoticeSink() {
        m_http.server().Post("/", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            m_notices.push_back(PaymentClient::orderValue(request.body, "out_trade_no"));
            response.set_content("success", "text/plain");
            // No connection kept open, for the sink to stop at once.
            response.set_header("Connection", "close");
        });
        m_http.start();
    }
    std::vector<std::string> notices() {
        std::lock_guard lock(m_mutex);
        return m_notices;
    }
    std::string order(const std::string& tradeNo) const {
        return "partner=\"1\"&out_trade_no=\"" + tradeNo + "\"&total_fee=\"1.00\"&notify_url=\"" +
               m_http.baseUrl() + "\"";
    }

private:
    support::LocalHttpServer m_http;
    std::mutex m_mutex;
    std::vector<std::string> m_notices;
};

std::vector<std::string> payEach(PaymentClient& client, const std::vector<std::string>& orders) {
    std::vector<std::string> codes;
    for (const auto& order : orders) {
        client.pay(order, "alisdkdemo",
                   [&codes](const core::Value& result) { codes.push_back(result["resultStatus"].text()); });
        core::RunLoop::main().settle();
    }
    return codes;
}

} // namespace

// An order is paid once: a second payment of its out_trade_no is refused with a failure code and no
// notice, whatever the payment application would answer; an order that did not go through, or another
// order, still pays. A reset forgets what was paid.
TEST(PaymentOnce, ASecondPaymentOfAPaidOrderIsRefusedWithoutANotice) {
    NoticeSink sink;
    PaymentClient client;
    // The first payment of B is cancelled; everything else completes.
    auto cancelled = std::make_shared<bool>(false);
    client.setResultHook([cancelled](const std::string& order) {
        if (PaymentClient::orderValue(order, "out_trade_no") == "B" && !*cancelled) {
            *cancelled = true;
            return PaymentClient::resultCode("6001")(order);
        }
        return PaymentClient::resultCode(PaymentClient::kSuccess)(order);
    });
    EXPECT_EQ(payEach(client, {sink.order("A"), sink.order("A"), sink.order("B"), sink.order("B"),
                               sink.order("B"), sink.order("C")}),
              (std::vector<std::string>{"9000", "4000", "6001", "9000", "4000", "9000"}));
    EXPECT_EQ(sink.notices(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(client.payments().size(), 6u) << "a refused payment was still handed over";

    client.reset();
    EXPECT_EQ(payEach(client, {sink.order("A")}), std::vector<std::string>{"9000"});
}

// A payment paid by its result URL counts as paid too; a refusal leaves a payment still waiting as it
// was, and an order text without an out_trade_no is never refused.
TEST(PaymentOnce, APaymentPaidByItsResultUrlIsPaidToo) {
    NoticeSink sink;
    PaymentClient client;
    client.setResultHook(PaymentClient::holdResult());
    std::vector<std::string> codes;
    const auto record = [&codes](const core::Value& result) {
        codes.push_back(result["resultStatus"].text());
    };
    client.pay(sink.order("A"), "alisdkdemo", record);
    client.processOrderWithPaymentResult("alisdkdemo://safepay/?resultStatus=9000", nullptr);
    core::RunLoop::main().settle();
    client.pay(sink.order("B"), "alisdkdemo", record);
    client.pay(sink.order("A"), "alisdkdemo", record);
    core::RunLoop::main().settle();
    EXPECT_EQ(codes, (std::vector<std::string>{"9000", "4000"}));
    EXPECT_TRUE(client.isPaymentWaiting()) << "B still waits for its result";

    client.setResultHook(PaymentClient::resultCode(PaymentClient::kSuccess));
    EXPECT_EQ(payEach(client, {"partner=\"1\"", "partner=\"1\""}),
              (std::vector<std::string>{"9000", "9000"}));
    EXPECT_EQ(sink.notices(), std::vector<std::string>{"A"});
}
