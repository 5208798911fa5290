#include "RequestLog.h"

namespace server {

void RequestLog::add(LoggedRequest request) {
    std::lock_guard lock(m_mutex);
    if (m_entries.size() == kCapacity) m_entries.pop_front();
    m_entries.push_back(std::move(request));
}

std::vector<LoggedRequest> RequestLog::entries() const {
    std::lock_guard lock(m_mutex);
    return {m_entries.begin(), m_entries.end()};
}

void RequestLog::clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace server
