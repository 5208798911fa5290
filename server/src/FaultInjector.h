#pragma once

#include "Fault.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Faults set per method path, and the waiting room of delayed requests. Thread-safe.
class FaultInjector {
public:
    void set(const std::string& path, Fault fault);
    void clear(const std::string& path);
    void clearAll();
    // The fault for a request to `path`, used up unless sticky.
    std::optional<Fault> take(std::string_view path);

    // Holds the calling request until releaseDelayed(), shutdown() or `seconds` of real time.
    void wait(double seconds);
    // Lets every request held now go on.
    void releaseDelayed();
    // Releases everything and lets no request wait from now on (server stopping).
    void shutdown();
    void reopen();
    int waitingCount() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<std::string, Fault, std::less<>> m_faults;
    unsigned long m_releases = 0;
    int m_waiting = 0;
    bool m_shutdown = false;
};

} // namespace server
