/*
 * Keeps one kind's entries beside two parallel lists, the ids and the slots, with one place per
 * entry. A slot holds the entry's id when ticked and the "0" mark when not. Methods that change
 * slots end in update, which works out the count, the joined ids and both flags afresh.
 */
#include "client/ShopMall/Model/CartSelection.h"

#include "client/ShopMall/Model/ShopFormat.h"

namespace {

constexpr const char* kNotTicked = "0";

} // namespace

void CartSelection::load(const core::Value& entries, const char* idKey, const char* moneyKey) {
    // Anything but an array becomes null, which callers tell apart from an empty list.
    m_entries = entries.isArray() ? entries : core::Value::null();
    m_moneyKey = moneyKey;
    m_ids.clear();
    for (const auto& entry : m_entries.items())
        m_ids.push_back(entry[idKey].text());
    m_slots.assign(m_ids.size(), kNotTicked);
    update();
}

void CartSelection::clear() {
    m_entries = core::Value::null();
    m_ids.clear();
    m_slots.clear();
    update();
}

void CartSelection::untickAll() {
    m_slots.assign(m_ids.size(), kNotTicked);
    update();
}

void CartSelection::toggle(long long row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_slots.size()) return;
    std::string& slot = m_slots[static_cast<std::size_t>(row)];
    slot = slot == kNotTicked ? m_ids[static_cast<std::size_t>(row)] : kNotTicked;
    update();
}

void CartSelection::toggleAll() {
    // A partly ticked list counts as not all ticked, so the rest is ticked first.
    const bool tickAll = !m_allTicked;
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i] = tickAll ? m_ids[i] : kNotTicked;
    update();
}

bool CartSelection::isTicked(long long row) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_slots.size() &&
           m_slots[static_cast<std::size_t>(row)] != kNotTicked;
}

long long CartSelection::cents() const {
    long long sum = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i] != kNotTicked) sum += ShopFormat::cents(m_entries[i][m_moneyKey]);
    return sum;
}

// With ids 7, 8, 9 and slots 7, 0, 9 the count is 2, the joined ids are "7,9" and only the some
// flag is set.
void CartSelection::update() {
    m_count = 0;
    m_joinedIds.clear();
    for (const auto& slot : m_slots) {
        if (slot == kNotTicked) continue;
        ++m_count;
        if (!m_joinedIds.empty()) m_joinedIds += ",";
        m_joinedIds += slot;
    }
    // An empty list is not all ticked, because the count must be above zero.
    m_allTicked = m_count > 0 && static_cast<std::size_t>(m_count) == m_slots.size();
    m_someTicked = m_count > 0 && !m_allTicked;
}
