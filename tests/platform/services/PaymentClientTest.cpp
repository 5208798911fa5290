#include "platform/services/PaymentClient.h"

#include <gtest/gtest.h>

TEST(PaymentClient, ReadsTheResultUrlAndRecordsEachHandOver) {
    services::PaymentClient client;
    core::Value payment;
    client.processOrderWithPaymentResult("alisdkdemo://safepay/?resultStatus=9000&memo=%E6%88%90%E5%8A%9F&x",
                                         [&](const core::Value& result) { payment = result; });
    EXPECT_EQ(payment["resultStatus"].text(), "9000");
    EXPECT_EQ(payment["memo"].text(), "成功");
    EXPECT_EQ(payment["x"].text(), "");

    core::Value auth;
    client.processAuthResult("alisdkdemo://platformapi/?bad=%ZZ%4",
                             [&](const core::Value& result) { auth = result; });
    EXPECT_EQ(auth["bad"].text(), "%ZZ%4") << "a broken escape stays as it was";

    client.processAuthResult("no-query", nullptr);
    ASSERT_EQ(client.handedUrls().size(), 3u);
    EXPECT_EQ(client.handedUrls()[0].kind, services::PaymentClient::UrlKind::PaymentResult);
    EXPECT_EQ(client.handedUrls()[1].kind, services::PaymentClient::UrlKind::AuthResult);
    EXPECT_TRUE(services::PaymentClient::resultOfUrl("no-query").isObject());
}
