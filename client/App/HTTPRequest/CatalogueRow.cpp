/*
 * Counts a row's arguments and stores rows in a deque, whose growth at the end moves none of them.
 */
#include "client/App/HTTPRequest/CatalogueRow.h"

#include <utility>

std::size_t CatalogueRow::argumentCount() const {
    if (field.empty()) return 0;
    if (!keys.empty()) return keys.size();
    return fixedValue ? 0 : 1;
}

const CatalogueRow& Catalogue::add(CatalogueRow row) {
    return m_rows.emplace_back(std::move(row));
}
