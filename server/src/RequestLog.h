#pragma once

#include "FormBody.h"

#include "server/SchoolServer.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace server {

// The requests the server saw, for tests and the shell: the latest kCapacity of them, holding no
// more than kMaxBytes together and no raw body past kMaxBodyBytes, so that neither a server running
// for days nor clients sending huge bodies make it grow without end. Thread-safe.
class RequestLog {
public:
    static constexpr std::size_t kCapacity = 20000;
    static constexpr std::size_t kMaxBodyBytes = 4 * 1024;
    static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

    void add(LoggedRequest request);
    std::vector<LoggedRequest> entries() const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::deque<LoggedRequest> m_entries;
    std::deque<std::size_t> m_sizes; // bytes of each entry, as counted when it came in
    std::size_t m_bytes = 0;
};

} // namespace server
