#pragma once

#include "platform/core/Value.h"

#include <string>
#include <vector>

// The ticked entries of one kind of the cart (its courses or its books). Every entry has a slot:
// "0" when it is not ticked, else its cart id. The count, the marks, the joined ids and the amount
// always follow from the slots:
// - someTicked: at least one entry is ticked but not all;
// - allTicked: the kind has entries and every one is ticked (select-all);
// - joinedIds: the ticked cart ids in entry order, joined by commas.
class CartSelection {
public:
    // A new list (an array, or null for none) with nothing ticked. idKey and moneyKey name the entry's
    // cart id and amount.
    void load(const core::Value& entries, const char* idKey, const char* moneyKey);
    // No entries at all (the list of an empty cart).
    void clear();
    // The same entries, none ticked.
    void untickAll();

    // Flips one entry; an index outside the list changes nothing.
    void toggle(long long row);
    // The header box: ticks every entry, or none when all were ticked.
    void toggleAll();

    bool isNull() const { return m_entries.isNull() || !m_entries.isArray(); }
    const core::Value& entries() const { return m_entries; }
    std::size_t size() const { return m_ids.size(); }
    bool hasEntries() const { return !m_ids.empty(); }
    bool isTicked(long long row) const;

    const std::vector<std::string>& ids() const { return m_ids; }
    const std::vector<std::string>& slots() const { return m_slots; }
    long long count() const { return m_count; }
    bool someTicked() const { return m_someTicked; }
    bool allTicked() const { return m_allTicked; }
    const std::string& joinedIds() const { return m_joinedIds; }
    // The ticked entries' amounts summed exactly, in cents.
    long long cents() const;

private:
    void update();

    core::Value m_entries = core::Value::null();
    std::string m_moneyKey;
    std::vector<std::string> m_ids;
    std::vector<std::string> m_slots;
    long long m_count = 0;
    bool m_someTicked = false;
    bool m_allTicked = false;
    std::string m_joinedIds;
};
