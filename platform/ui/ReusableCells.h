#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

// The cells a table or collection view shows, by index path, the pool of cells it put aside, by
// reuse identifier, and the selected index path. A cell that leaves the visible set is taken off the
// list view, unselected and pooled; dequeue prepares it for reuse before handing it out again.
template <class Cell> class ReusableCells {
public:
    explicit ReusableCells(View& owner) : m_owner(owner) {}
    ReusableCells(const ReusableCells&) = delete;
    ReusableCells& operator=(const ReusableCells&) = delete;

    // A pooled cell, prepared for reuse, or nothing.
    std::shared_ptr<Cell> dequeue(const std::string& identifier) {
        auto pooled = m_pool.find(identifier);
        if (pooled == m_pool.end() || pooled->second.empty()) return nullptr;
        auto cell = std::move(pooled->second.back());
        pooled->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }

    void recycleAll() {
        auto visible = std::move(m_visible);
        m_visible.clear();
        for (auto& [ip, cell] : visible)
            recycle(cell);
    }

    void recycleSections(const std::set<int>& sections) {
        recycleWhere([&](const IndexPath& ip) { return sections.count(ip.section) > 0; });
    }

    void recycleItems(const std::vector<IndexPath>& indexPaths) {
        for (const auto& ip : indexPaths) {
            auto found = m_visible.find(ip);
            if (found == m_visible.end()) continue;
            recycle(found->second);
            m_visible.erase(found);
        }
    }

    // Shows a cell for each of `wanted` (sorted) and pools the others. A cell already shown moves to
    // `frameOf(ip)`; otherwise `make(ip)` gives one (nothing leaves the place empty), which joins the
    // owner at subview index `insertAt` and is passed to `willDisplay`. The data source may reload
    // from inside `make`: as soon as `valid()` turns false the pass stops and answers false.
    template <class FrameOf, class Make, class Valid, class WillDisplay>
    bool show(const std::vector<IndexPath>& wanted, int insertAt, FrameOf frameOf, Make make, Valid valid,
              WillDisplay willDisplay) {
        recycleWhere(
            [&](const IndexPath& ip) { return !std::binary_search(wanted.begin(), wanted.end(), ip); });
        for (const auto& ip : wanted) {
            if (!valid()) return false;
            Rect frame = frameOf(ip);
            if (auto found = m_visible.find(ip); found != m_visible.end()) {
                found->second->setFrame(frame);
                continue;
            }
            std::shared_ptr<Cell> cell = make(ip);
            if (!cell) continue;
            if (!valid()) return false;
            cell->setFrame(frame);
            cell->setSelected(m_selected && *m_selected == ip);
            m_owner.insertSubview(cell, insertAt);
            m_visible[ip] = cell;
            willDisplay(*cell, ip);
            cell->layoutIfNeeded();
        }
        return valid();
    }

    std::shared_ptr<Cell> cellAt(const IndexPath& ip) const {
        auto found = m_visible.find(ip);
        return found == m_visible.end() ? nullptr : found->second;
    }

    std::vector<std::shared_ptr<Cell>> cells() const {
        std::vector<std::shared_ptr<Cell>> cells;
        cells.reserve(m_visible.size());
        for (const auto& [ip, cell] : m_visible)
            cells.push_back(cell);
        return cells;
    }

    std::vector<IndexPath> indexPaths() const {
        std::vector<IndexPath> ips;
        ips.reserve(m_visible.size());
        for (const auto& [ip, cell] : m_visible)
            ips.push_back(ip);
        return ips;
    }

    std::optional<IndexPath> indexPathOf(const Cell& cell) const {
        for (const auto& [ip, shown] : m_visible)
            if (shown.get() == &cell) return ip;
        return std::nullopt;
    }

    // The selection, shown on the visible cell of the selected index path. The owner checks that an
    // index path exists before selecting it.
    const std::optional<IndexPath>& selected() const { return m_selected; }
    void select(const std::optional<IndexPath>& ip) {
        markSelected(false);
        m_selected = ip;
        markSelected(true);
    }
    void deselect(const IndexPath& ip) {
        if (m_selected && *m_selected == ip) select(std::nullopt);
    }

private:
    void recycle(const std::shared_ptr<Cell>& cell) {
        if (!cell) return;
        if (cell->superview().get() == &m_owner) cell->removeFromSuperview();
        cell->setSelected(false);
        cell->setHighlighted(false);
        if (!cell->reuseIdentifier().empty()) m_pool[cell->reuseIdentifier()].push_back(cell);
    }

    template <class Predicate> void recycleWhere(Predicate predicate) {
        for (auto it = m_visible.begin(); it != m_visible.end();) {
            if (predicate(it->first)) {
                recycle(it->second);
                it = m_visible.erase(it);
            } else {
                ++it;
            }
        }
    }

    void markSelected(bool selected) {
        if (!m_selected) return;
        if (auto found = m_visible.find(*m_selected); found != m_visible.end())
            found->second->setSelected(selected);
    }

    View& m_owner;
    std::map<std::string, std::vector<std::shared_ptr<Cell>>> m_pool;
    std::map<IndexPath, std::shared_ptr<Cell>> m_visible;
    std::optional<IndexPath> m_selected;
};

} // namespace ui
