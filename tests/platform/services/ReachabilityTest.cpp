/*
 * Changes the process-wide network status and checks which monitors pass the change on through the
 * notification center. The status is shared, so a monitor that isn't notifying still gives the
 * current value when asked. It is reset at both ends, so that the test neither inherits a status
 * nor leaves one behind.
 */
#include "platform/net/Reachability.h"
#include "platform/core/NotificationCenter.h"

#include <gtest/gtest.h>

using net::Reachability;

TEST(Reachability, AChangeReachesEachNotifyingMonitorWithItselfAsObject) {
    Reachability::reset();
    auto& center = core::NotificationCenter::defaultCenter();
    std::vector<std::pair<const void*, Reachability::Status>> heard;
    int owner = 0;
    // The observer writes into heard by reference and is keyed by the address of owner, so it has
    // to be removed before these locals go.
    center.addObserver(&owner, Reachability::kChangedNotification, [&](const core::Notification& n) {
        auto monitor = n.senderAs<Reachability>();
        ASSERT_TRUE(monitor);
        heard.emplace_back(n.object, monitor->currentReachabilityStatus());
    });

    auto watching = Reachability::reachabilityWithHostName("www.example.com");
    auto idle = Reachability::reachabilityWithHostName("www.example.com");
    EXPECT_EQ(watching->currentReachabilityStatus(), Reachability::ReachableViaWiFi);
    watching->startNotifier();

    Reachability::setNetworkStatus(Reachability::NotReachable);
    Reachability::setNetworkStatus(Reachability::NotReachable); // no change, no notification
    Reachability::setNetworkStatus(Reachability::ReachableViaWWAN);
    // Three settings give two entries: the repeated NotReachable adds none, and neither does idle,
    // whose notifier was not started.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, watching.get());
    EXPECT_EQ(heard[0].second, Reachability::NotReachable);
    EXPECT_EQ(heard[1].second, Reachability::ReachableViaWWAN);
    EXPECT_EQ(idle->currentReachabilityStatus(), Reachability::ReachableViaWWAN);

    watching->stopNotifier();
    watching.reset();
    Reachability::setNetworkStatus(Reachability::ReachableViaWiFi);
    EXPECT_EQ(heard.size(), 2u) << "stopped or released monitors hear nothing";

    center.removeObserver(&owner);
    Reachability::reset();
}
