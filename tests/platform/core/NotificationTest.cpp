/*
 * Checks which observers a NotificationCenter calls, in what order, and when a removal takes hold.
 * Three tests register lambdas that append to the fixture's list heard, post, and compare the list
 * with the expected order; the last one follows the lifetime of a sender instead. Addresses of
 * local variables stand for owners and senders.
 */
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

using core::Notification;
using core::NotificationCenter;
using core::Value;

class NotificationTest : public ::testing::Test {
protected:
    NotificationCenter center;
    std::vector<std::string> heard;
};

TEST_F(NotificationTest, DeliversInOrderWithUserInfoAndSenderFilter) {
    int sender = 0;
    int stranger = 0;
    center.addObserver(&heard, "kReachabilityChangedNotification",
                       [&](const Notification& n) { heard.push_back("any " + n.userInfo["state"].text()); });
    center.addObserver(
        &heard, "kReachabilityChangedNotification",
        [&](const Notification&) { heard.push_back("sender only"); }, &sender);
    center.addObserver(&heard, "other", [&](const Notification&) { heard.push_back("other"); });

    // &sender passes both observers of this name, in the order they were added. &stranger fails
    // the sender filter and brings no user info, so state reads as (null). A null sender does not
    // match the filter either.
    center.post("kReachabilityChangedNotification", &sender, Value::object().set("state", 2));
    center.post("kReachabilityChangedNotification", &stranger);
    center.post("kReachabilityChangedNotification", nullptr, Value::object().set("state", 0));
    EXPECT_EQ(heard, (std::vector<std::string>{"any 2", "sender only", "any (null)", "any 0"}));
}

TEST_F(NotificationTest, RemovalDuringDeliveryTakesEffectAtOnce) {
    int screenA = 0;
    int screenB = 0;
    // A was added first, so it takes B away before B's turn in the same post. The observer added
    // during delivery waits for the next post.
    center.addObserver(&screenA, "n", [&](const Notification&) {
        heard.push_back("A");
        center.removeObserver(&screenB);
        center.removeObserver(&screenA); // removing itself while running is safe
        center.addObserver(&screenA, "n", [&](const Notification&) { heard.push_back("A again"); });
    });
    center.addObserver(&screenB, "n", [&](const Notification&) { heard.push_back("B"); });

    center.post("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"A"}));
    center.post("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "A again"}));
}

TEST_F(NotificationTest, RemovesByOwnerNameOrToken) {
    int owner = 0;
    auto token = center.addObserver(&owner, "a", [&](const Notification&) { heard.push_back("a1"); });
    center.addObserver(&owner, "a", [&](const Notification&) { heard.push_back("a2"); });
    center.addObserver(&owner, "b", [&](const Notification&) { heard.push_back("b"); });

    // The token takes a1 alone, owner and name then take a2 but leave b, and the owner alone takes
    // the rest.
    center.removeObserver(token);
    center.post("a");
    center.removeObserver(&owner, "a");
    center.post("a");
    center.post("b");
    center.removeObserver(&owner);
    center.post("b");
    EXPECT_EQ(heard, (std::vector<std::string>{"a2", "b"}));
    EXPECT_EQ(center.observerCount("b"), 0u);
}

TEST_F(NotificationTest, SenderIsHeldWeakly) {
    auto monitor = std::make_shared<int>(7);
    std::shared_ptr<int> seen;
    center.addObserver(&heard, "n", [&](const Notification& n) { seen = n.senderAs<int>(); });
    center.post("n", std::static_pointer_cast<void>(monitor));
    ASSERT_TRUE(seen);
    EXPECT_EQ(*seen, 7);

    Notification kept;
    kept.sender = monitor;
    seen.reset();
    // With seen and monitor both reset, no strong reference to the int is left, so kept must give
    // back nothing.
    monitor.reset();
    EXPECT_FALSE(kept.senderAs<int>());
}
