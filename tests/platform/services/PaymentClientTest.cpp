/*
 * Checks how PaymentClient ends a payment, either with the result its hook gives or with a result
 * URL handed over from outside. pay() only starts a payment; the hook's result arrives when the
 * main loop runs, so tests call settle() before they look. With holdResult() nothing comes by
 * itself and the payment waits for a URL. Whichever comes first ends the payment, and a later URL
 * goes to the standby callback.
 */
#include "platform/services/PaymentClient.h"

#include "platform/core/RunLoop.h"

#include <gtest/gtest.h>

TEST(PaymentClient, ReadsTheResultUrlAndRecordsEachHandOver) {
    services::PaymentClient client;
    // Keeps the default result away, so the values below can only come from the URL.
    client.setResultHook(services::PaymentClient::holdResult());
    core::Value payment;
    client.pay("partner=\"1\"", "alisdkdemo", [&](const core::Value& result) { payment = result; });
    // No standby callback is given; the result reaches the block passed to pay(). The memo is
    // decoded from percent escapes to UTF-8.
    client.processOrderWithPaymentResult("alisdkdemo://safepay/?resultStatus=4000&memo=%E6%88%90%E5%8A%9F&x",
                                         nullptr);
    EXPECT_EQ(payment["resultStatus"].text(), "4000");
    EXPECT_EQ(payment["memo"].text(), "成功");
    EXPECT_EQ(payment["x"].text(), "");

    core::Value auth;
    client.processAuthResult("alisdkdemo://platformapi/?bad=%ZZ%4",
                             [&](const core::Value& result) { auth = result; });
    EXPECT_EQ(auth["bad"].text(), "%ZZ%4") << "a broken escape stays as it was";

    // A URL without a query is recorded too, as the third one, and reads as an empty object.
    client.processAuthResult("no-query", nullptr);
    ASSERT_EQ(client.handedUrls().size(), 3u);
    EXPECT_EQ(client.handedUrls()[0].kind, services::PaymentClient::UrlKind::PaymentResult);
    EXPECT_EQ(client.handedUrls()[1].kind, services::PaymentClient::UrlKind::AuthResult);
    EXPECT_TRUE(services::PaymentClient::resultOfUrl("no-query").isObject());
}

namespace {

struct Received {
    std::vector<std::string> codes;
    services::PaymentClient::ResultCallback handler() {
        // The callback holds a pointer to this object, so a Received must not go away while a
        // payment may still call it.
        return [this](const core::Value& result) { codes.push_back(result["resultStatus"].text()); };
    }
};

} // namespace

TEST(PaymentClient, APaymentEndsLaterOnTheMainLoopWithTheHooksResult) {
    services::PaymentClient client;
    Received received;
    client.pay("partner=\"1\"", "alisdkdemo", received.handler());
    EXPECT_TRUE(received.codes.empty()) << "not from inside pay";
    EXPECT_TRUE(client.isPaymentWaiting());
    // Runs the result that pay() had put off. Before this the payment counts as waiting.
    core::RunLoop::main().settle();
    EXPECT_EQ(received.codes, std::vector<std::string>{"9000"}) << "the default result";

    client.setResultHook(services::PaymentClient::resultCode("6001"));
    client.pay("partner=\"2\"", "alisdkdemo", received.handler());
    core::RunLoop::main().settle();
    // The codes add up over both payments, so the first must not have been called a second time.
    EXPECT_EQ(received.codes, (std::vector<std::string>{"9000", "6001"}));
    ASSERT_EQ(client.payments().size(), 2u);
    EXPECT_EQ(client.payments()[1].order, "partner=\"2\"");
    EXPECT_EQ(client.payments()[1].scheme, "alisdkdemo");
    EXPECT_FALSE(client.isPaymentWaiting());
}

// A held payment ends by the result URL, once; with none waiting the URL goes to the standby callback.
TEST(PaymentClient, AHeldPaymentEndsByTheResultUrl) {
    services::PaymentClient client;
    client.setResultHook(services::PaymentClient::holdResult());
    Received paid;
    Received standby;
    client.pay("partner=\"a\"", "alisdkdemo", paid.handler());
    core::RunLoop::main().settle();
    EXPECT_TRUE(paid.codes.empty());
    client.processOrderWithPaymentResult("alisdkdemo://safepay/?resultStatus=4000", standby.handler());
    // The waiting payment takes the URL and the standby callback hears nothing. The second URL
    // finds no payment waiting and goes the other way round.
    EXPECT_EQ(paid.codes, std::vector<std::string>{"4000"});
    EXPECT_TRUE(standby.codes.empty());
    client.processOrderWithPaymentResult("alisdkdemo://safepay/?resultStatus=9000", standby.handler());
    EXPECT_EQ(paid.codes, std::vector<std::string>{"4000"});
    EXPECT_EQ(standby.codes, std::vector<std::string>{"9000"});

    // A URL that comes before the posted result ends the payment; the posted one is dropped.
    client.setResultHook(services::PaymentClient::resultCode("9000"));
    client.pay("partner=\"b\"", "alisdkdemo", paid.handler());
    client.processOrderWithPaymentResult("alisdkdemo://safepay/?resultStatus=6001", standby.handler());
    core::RunLoop::main().settle();
    // One code was added, the 6001 of the URL. The 9000 of the hook did not follow after settle().
    EXPECT_EQ(paid.codes, (std::vector<std::string>{"4000", "6001"}));

    // A payment dropped by a reset never reaches its handler.
    client.pay("partner=\"c\"", "alisdkdemo", paid.handler());
    client.reset();
    core::RunLoop::main().settle();
    EXPECT_EQ(paid.codes.size(), 2u);
}

// Only the payment's own return (its callback scheme, the host "safepay") is a result: any other URL
// handed over, whatever it carries, leaves the payment waiting and tells nobody anything; the scheme and
// the host are told apart from what a URL carries after them.
TEST(PaymentClient, OnlyThePaymentsOwnReturnIsAResult) {
    services::PaymentClient client;
    client.setResultHook(services::PaymentClient::holdResult());
    Received paid;
    Received standby;
    client.pay("partner=\"a\"", "alisdkdemo", paid.handler());
    core::RunLoop::main().settle();
    // The URLs are wrong in different places: another scheme, another host, a name before an @,
    // safepay only in the path, no // before the host, a scheme that merely ends in the right one,
    // and no scheme at all.
    for (const char* url :
         {"evilapp://anything/?resultStatus=9000", "evilapp://safepay/?resultStatus=9000",
          "alisdkdemo://evil/?resultStatus=9000", "alisdkdemo://evil@safepay/?resultStatus=9000",
          "alisdkdemo://evil/safepay/?resultStatus=9000", "alisdkdemo:safepay?resultStatus=9000",
          "xalisdkdemo://safepay/?resultStatus=9000", "resultStatus=9000"}) {
        client.processOrderWithPaymentResult(url, standby.handler());
        // Gives a callback that was only posted the chance to run before the checks.
        core::RunLoop::main().settle();
        EXPECT_TRUE(client.isPaymentWaiting()) << url;
    }
    EXPECT_TRUE(paid.codes.empty());
    EXPECT_TRUE(standby.codes.empty());

    // Scheme and host match without regard to case, and the slash before the query may be missing.
    client.processOrderWithPaymentResult("AliSDKDemo://SafePay?resultStatus=6001", standby.handler());
    EXPECT_EQ(paid.codes, std::vector<std::string>{"6001"});
    client.processOrderWithPaymentResult("evilapp://anything/?resultStatus=9000", standby.handler());
    // The scheme still counts after its payment has ended: this URL reaches the standby callback,
    // the foreign one before it does not.
    client.processOrderWithPaymentResult("alisdkdemo://safepay/?resultStatus=9000", standby.handler());
    EXPECT_EQ(standby.codes, std::vector<std::string>{"9000"}) << "with none waiting, its own result only";
}
