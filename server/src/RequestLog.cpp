/*
 * Keeps the latest requests in arrival order: each is measured once on entry, the oldest make room
 * for it, and the same measure is subtracted when it leaves, so the two deques must change
 * together.
 */
#include "RequestLog.h"

namespace server {

namespace {

std::size_t bytesOf(const LoggedRequest& request) {
    std::size_t bytes = sizeof(LoggedRequest) + request.path.size() + request.query.size() + request.body.size() +
                        request.refusal.size();
    for (const auto& [name, value] : request.form)
        bytes += name.size() + value.size();
    for (const auto& file : request.files)
        bytes += file.field.size() + file.filename.size() + file.contentType.size() + file.content.size();
    for (const auto& text : request.paramKeys)
        bytes += text.size();
    for (const auto& text : request.paramValues)
        bytes += text.size();
    return bytes;
}

} // namespace

void RequestLog::add(LoggedRequest request) {
    // Must come before the cut, which loses the full length; a caller that passes only a body's
    // head, say 4096 bytes with bodyBytes 10000, keeps its 10000.
    if (request.bodyBytes < request.body.size()) request.bodyBytes = request.body.size();
    if (request.body.size() > kMaxBodyBytes) {
        request.body.resize(kMaxBodyBytes);
        request.body.shrink_to_fit();
    }
    const std::size_t bytes = bytesOf(request);
    std::lock_guard lock(m_mutex);
    // With 60 MiB held and 5 MiB coming, the oldest go until at most 59 MiB remain. An entry above
    // kMaxBytes by itself empties the log and is then stored alone.
    while (!m_entries.empty() && (m_entries.size() >= kCapacity || m_bytes + bytes > kMaxBytes)) {
        m_bytes -= m_sizes.front();
        m_entries.pop_front();
        m_sizes.pop_front();
    }
    m_entries.push_back(std::move(request));
    m_sizes.push_back(bytes);
    m_bytes += bytes;
}

std::vector<LoggedRequest> RequestLog::entries() const {
    std::lock_guard lock(m_mutex);
    // Copied under the lock, oldest first, so the caller can read the result while requests keep
    // coming in.
    return {m_entries.begin(), m_entries.end()};
}

void RequestLog::clear() {
    std::lock_guard lock(m_mutex);
    m_entries.clear();
    m_sizes.clear();
    m_bytes = 0;
}

} // namespace server
