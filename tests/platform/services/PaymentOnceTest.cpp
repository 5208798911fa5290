#include "platform/services/PaymentClient.h"

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "tests/platform/services/PaymentNoticeSink.h"
#include "tests/support/VeltaroTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using services::PaymentClient;

using NoticeSink = paymenttest::PaymentNoticeSink;
using paymenttest::payEach;

// A home of its own for each test, where the client keeps the orders it paid.
class PaymentOnce : public support::VeltaroTest {
protected:
    static std::string paidOrdersPath() {
        return core::Sandbox::library() + "/" + PaymentClient::kPaidOrdersFile;
    }
};

} // namespace

// An order is paid once: a second payment of its out_trade_no is refused with a failure code and no
// notice, whatever the payment application would answer; an order that did not go through, or another
// order, still pays.
TEST_F(PaymentOnce, ASecondPaymentOfAPaidOrderIsRefusedWithoutANotice) {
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
}

// What was paid is kept in the home: neither a reset (as a relaunch makes one) nor a new client over
// the same home pays it again, whichever of them paid it; another home knows nothing of it.
TEST_F(PaymentOnce, WhatWasPaidOutlastsARestartOverTheSameHome) {
    NoticeSink sink;
    PaymentClient client;
    EXPECT_EQ(payEach(client, {sink.order("A")}), std::vector<std::string>{"9000"});
    client.reset();
    PaymentClient restarted;
    EXPECT_EQ(payEach(client, {sink.order("A")}), std::vector<std::string>{"4000"});
    EXPECT_EQ(payEach(restarted, {sink.order("A"), sink.order("B")}),
              (std::vector<std::string>{"4000", "9000"}));
    EXPECT_EQ(payEach(client, {sink.order("B")}), std::vector<std::string>{"4000"});
    EXPECT_EQ(sink.notices(), (std::vector<std::string>{"A", "B"}));
}

// A record that cannot be read holds nothing: it is set aside (logged) and every order pays, the one
// paid then being kept in a fresh record. A record that cannot be written still keeps the order from a
// second payment while the client runs.
TEST_F(PaymentOnce, ARecordThatCannotBeReadOrWrittenBlocksNoPayment) {
    NoticeSink sink;
    const std::string damaged[] = {"", "\x01\x02 not a property list",
                                   "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"};
    int paid = 0;
    for (const auto& bytes : damaged) {
        ASSERT_TRUE(core::writeFileAtomically(paidOrdersPath(), bytes));
        core::clearLog();
        const std::string order = sink.order("D" + std::to_string(++paid));
        PaymentClient client;
        EXPECT_EQ(payEach(client, {order}), std::vector<std::string>{"9000"}) << bytes;
        EXPECT_TRUE(core::logContains("payment: the paid orders cannot be read")) << bytes;
        PaymentClient restarted;
        EXPECT_EQ(payEach(restarted, {order}), std::vector<std::string>{"4000"}) << bytes;
    }
    EXPECT_EQ(sink.notices().size(), std::size(damaged));
    EXPECT_TRUE(core::pathStatus(paidOrdersPath() + ".corrupt").exists()) << "kept for whoever wants to look";

    // Library is a file: nothing can be written below it.
    const std::string library = core::Sandbox::library(); // asking for a path makes the folders
    std::filesystem::remove_all(library);
    ASSERT_TRUE(core::writeFileAtomically(library, "in the way"));
    core::clearLog();
    PaymentClient client;
    EXPECT_EQ(payEach(client, {sink.order("E"), sink.order("E")}),
              (std::vector<std::string>{"9000", "4000"}));
    EXPECT_TRUE(core::logContains("payment: the paid orders could not be kept"));
}

// The provider reads the order text before anything else: a text that names a key twice (a product
// name that smuggled in an amount or a notice address) or that is not key="value" pairs joined by "&" is
// refused with its own code, logged, and nobody is told; a text of one order still pays.
TEST_F(PaymentOnce, AnOrderTextThatIsNotOneOrderIsRefusedWithoutANotice) {
    NoticeSink sink;
    const std::string order = sink.order("F");
    const std::string texts[] = {
        order + "&total_fee=\"0.01\"",
        "subject=\"x\"&notify_url=\"http://127.0.0.1:9/\"&" + order,
        order + "&out_trade_no=\"G\"",
        "partner=\"1\"&subject=\"a\"b\"&" + order.substr(order.find("out_trade_no")),
        "partner=\"1\"&&" + order.substr(order.find("out_trade_no")),
        order + "&",
        "partner=1&" + order.substr(order.find("out_trade_no")),
        "=\"1\"&" + order.substr(order.find("out_trade_no")),
        "",
    };
    PaymentClient client;
    for (const auto& text : texts) {
        core::clearLog();
        EXPECT_EQ(payEach(client, {text}), std::vector<std::string>{PaymentClient::kMalformed}) << text;
        EXPECT_TRUE(core::logContains("payment: the order text is refused")) << text;
    }
    EXPECT_TRUE(sink.notices().empty());
    EXPECT_EQ(payEach(client, {order}), std::vector<std::string>{"9000"});
    EXPECT_EQ(sink.notices(), std::vector<std::string>{"F"});
}
// A payment paid by its result URL counts as paid too; a refusal leaves a payment still waiting as it
// was, and an order text without an out_trade_no is never refused.
TEST_F(PaymentOnce, APaymentPaidByItsResultUrlIsPaidToo) {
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
