/*
 * Keeps one network status for the whole process together with a list of the monitors that asked
 * to hear changes. Starting a notifier adds a weak entry, stopping removes it, and setting a
 * different status posts one notification for each listed monitor still alive.
 */
#include "platform/net/Reachability.h"

#include "platform/core/NotificationCenter.h"

#include <algorithm>
#include <vector>

namespace net {

namespace {

struct State {
    Reachability::Status status = Reachability::ReachableViaWiFi;
    std::vector<std::weak_ptr<Reachability>> notifying;
};

State& state() {
    static State s;
    return s;
}

void forget(const Reachability* monitor) {
    auto& list = state().notifying;
    // Entries of monitors already destroyed go in the same sweep, since a weak pointer that no
    // longer locks matches no one.
    std::erase_if(list, [monitor](const std::weak_ptr<Reachability>& weak) {
        auto strong = weak.lock();
        return !strong || strong.get() == monitor;
    });
}

} // namespace

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(const std::string& hostName) {
    return std::make_shared<Reachability>(hostName);
}

bool Reachability::startNotifier() {
    if (m_notifying) return true;
    m_notifying = true;
    // The monitor must be owned by a shared_ptr: otherwise this entry counts as expired and no
    // change is posted for it.
    state().notifying.push_back(weak_from_this());
    return true;
}

void Reachability::stopNotifier() {
    if (!m_notifying) return;
    m_notifying = false;
    forget(this);
}

Reachability::Status Reachability::currentReachabilityStatus() const {
    return state().status;
}

Reachability::Status Reachability::networkStatus() {
    return state().status;
}

void Reachability::setNetworkStatus(Status status) {
    if (state().status == status) return;
    // Stored before posting, so an observer asking for the status reads the new one.
    state().status = status;
    // Observers may start or stop monitors while hearing the change: post to a copy.
    std::vector<std::shared_ptr<Reachability>> monitors;
    for (const auto& weak : state().notifying)
        if (auto monitor = weak.lock()) monitors.push_back(monitor);
    std::erase_if(state().notifying, [](const std::weak_ptr<Reachability>& weak) { return weak.expired(); });
    for (const auto& monitor : monitors)
        core::NotificationCenter::defaultCenter().post(kChangedNotification,
                                                       std::static_pointer_cast<void>(monitor));
}

void Reachability::reset() {
    state().status = ReachableViaWiFi;
    // The flags must fall before the list is cleared: a surviving monitor still marked as
    // notifying would return early from startNotifier and not be listed again.
    for (const auto& weak : state().notifying)
        if (auto monitor = weak.lock()) monitor->m_notifying = false;
    state().notifying.clear();
}

} // namespace net
