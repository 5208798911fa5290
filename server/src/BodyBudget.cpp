/*
 * Keeps one byte total for concurrent requests: each Share takes only its growth, waits while the
 * total is full, and returns it all on destruction.
 */
#include "BodyBudget.h"

namespace server {

BodyBudget::Share::Share(BodyBudget& budget) : m_budget(budget) {
    std::lock_guard lock(m_budget.m_mutex);
    ++m_budget.m_shares;
}

BodyBudget::Share::~Share() {
    // This comes before the lock because give locks the same non-recursive mutex.
    m_budget.give(m_held);
    std::lock_guard lock(m_budget.m_mutex);
    --m_budget.m_shares;
}

bool BodyBudget::Share::growTo(std::size_t bytes, Clock::time_point until) {
    if (bytes <= m_held) return true;
    if (!m_budget.take(bytes - m_held, until)) return false;
    m_held = bytes;
    return true;
}

BodyBudget::Use BodyBudget::use() {
    std::lock_guard lock(m_mutex);
    return {m_shares, m_taken};
}

bool BodyBudget::take(std::size_t bytes, Clock::time_point until) {
    std::unique_lock lock(m_mutex);
    if (!m_given.wait_until(lock, until, [&] { return m_taken + bytes <= m_bytes; })) return false;
    m_taken += bytes;
    return true;
}

void BodyBudget::give(std::size_t bytes) {
    if (bytes == 0) return;
    {
        std::lock_guard lock(m_mutex);
        m_taken -= bytes;
    }
    // Waiters may need different amounts, so all wake and recheck whether theirs fits.
    m_given.notify_all();
}

} // namespace server
