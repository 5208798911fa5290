#pragma once

#include <memory>
#include <string>

namespace net {

// The network reachability monitor. There is no radio to watch: the current state is one value for
// the whole process that the shell and tests set. Every monitor whose notifier runs hears a change
// as the reachability-changed notification, posted with the monitor itself as the object.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    enum Status { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

    static constexpr const char* kChangedNotification = "kNetworkReachabilityChangedNotification";

    // A monitor of one host; the host is only remembered, every host shares the one state.
    static std::shared_ptr<Reachability> reachabilityWithHostName(const std::string& hostName);

    const std::string& hostName() const { return m_hostName; }
    bool startNotifier();
    void stopNotifier();
    bool isNotifying() const { return m_notifying; }
    Status currentReachabilityStatus() const;

    // The state of the network, Wi-Fi until someone changes it. Setting a different state posts the
    // notification once per notifying monitor, on the calling (main) thread; setting the same state
    // changes nothing.
    static Status networkStatus();
    static void setNetworkStatus(Status status);
    // Back to Wi-Fi with no monitors (a relaunch, between tests). Posts nothing.
    static void reset();

    // Needed by make_shared; use reachabilityWithHostName.
    explicit Reachability(std::string hostName) : m_hostName(std::move(hostName)) {}

private:
    std::string m_hostName;
    bool m_notifying = false;
};

} // namespace net
