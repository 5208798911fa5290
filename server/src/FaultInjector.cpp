/*
 * Keeps the faults set per path and parks delayed requests on a condition variable. One mutex
 * guards the fault map, the release counter, the waiting count and the shutdown flag. A request
 * takes its fault and waits in separate calls, so the map stays usable while requests sleep.
 */
#include "FaultInjector.h"

#include <chrono>

namespace server {

void FaultInjector::set(const std::string& path, Fault fault) {
    std::lock_guard lock(m_mutex);
    m_faults[path] = std::move(fault);
}

void FaultInjector::clear(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_faults.erase(path);
}

void FaultInjector::clearAll() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::optional<Fault> FaultInjector::take(std::string_view path) {
    std::lock_guard lock(m_mutex);
    const auto it = m_faults.find(path);
    if (it == m_faults.end()) return std::nullopt;
    // Copied before the erase destroys the entry; one lock over both gives a one-time fault to a
    // single request.
    Fault fault = it->second;
    if (!fault.sticky) m_faults.erase(it);
    return fault;
}

void FaultInjector::wait(double seconds) {
    std::unique_lock lock(m_mutex);
    if (m_shutdown) return;
    // Remembering the counter frees only requests already held: one that noted 4 leaves when it
    // becomes 5, while a later arrival notes 5 and waits.
    const unsigned long release = m_releases;
    ++m_waiting;
    m_wake.wait_for(lock, std::chrono::duration<double>(seconds),
                    [&] { return m_shutdown || m_releases != release; });
    --m_waiting;
}

void FaultInjector::releaseDelayed() {
    {
        std::lock_guard lock(m_mutex);
        ++m_releases;
    }
    m_wake.notify_all();
}

void FaultInjector::shutdown() {
    {
        std::lock_guard lock(m_mutex);
        m_shutdown = true;
    }
    m_wake.notify_all();
}

void FaultInjector::reopen() {
    std::lock_guard lock(m_mutex);
    m_shutdown = false;
}

int FaultInjector::waitingCount() const {
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

} // namespace server
