#include "platform/ui/TableView.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace ui {

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), m_style(style) {
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgb(239, 239, 244) : Color::white());
    setAlwaysBounceVertical(true);
}

void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) {
    m_dataSource = dataSource;
    reloadData();
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
    m_delegate = delegate;
    ScrollView::setDelegate(delegate);
    m_geometryValid = false;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    m_rowHeight = height;
    m_geometryValid = false;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    m_sectionHeaderHeight = height;
    m_geometryValid = false;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height) {
    m_sectionFooterHeight = height;
    m_geometryValid = false;
    setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (m_tableHeader) m_tableHeader->removeFromSuperview();
    m_tableHeader = std::move(view);
    m_geometryValid = false;
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (m_tableFooter) m_tableFooter->removeFromSuperview();
    m_tableFooter = std::move(view);
    m_geometryValid = false;
    setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (m_backgroundView) m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView) insertSubview(m_backgroundView, 0);
    setNeedsLayout();
}

void TableView::registerCellClass(const std::string& identifier, CellFactory factory) {
    m_factories[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = m_pool.find(identifier);
    if (it == m_pool.end() || it->second.empty()) return nullptr;
    auto cell = it->second.back();
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                            const IndexPath&) {
    if (auto cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
    auto factory = m_factories.find(identifier);
    if (factory == m_factories.end()) {
        core::log("TableView: no cell class registered for \"" + identifier + "\"");
        return nullptr;
    }
    auto cell = factory->second(identifier);
    if (cell && cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
    return cell;
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    if (!cell) return;
    if (cell->superview().get() == this) cell->removeFromSuperview();
    cell->setSelected(false);
    cell->setHighlighted(false);
    if (!cell->reuseIdentifier().empty()) m_pool[cell->reuseIdentifier()].push_back(cell);
}

void TableView::recycleAll() {
    auto visible = std::move(m_visible);
    m_visible.clear();
    for (auto& [ip, cell] : visible)
        recycle(cell);
    for (auto& [s, v] : m_headers)
        v->removeFromSuperview();
    for (auto& [s, v] : m_footers)
        v->removeFromSuperview();
    m_headers.clear();
    m_footers.clear();
}

void TableView::reloadData() {
    m_geometryValid = false;
    m_selected.reset();
    m_deleteShown.reset();
    recycleAll();
    setNeedsLayout();
}

void TableView::reloadSections(const std::set<int>& sections) {
    m_geometryValid = false;
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (sections.count(it->first.section)) {
            recycle(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (int s : sections) {
        if (auto h = m_headers.find(s); h != m_headers.end()) {
            h->second->removeFromSuperview();
            m_headers.erase(h);
        }
        if (auto f = m_footers.find(s); f != m_footers.end()) {
            f->second->removeFromSuperview();
            m_footers.erase(f);
        }
    }
    setNeedsLayout();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths) {
    m_geometryValid = false;
    for (const auto& ip : indexPaths) {
        auto it = m_visible.find(ip);
        if (it == m_visible.end()) continue;
        recycle(it->second);
        m_visible.erase(it);
    }
    setNeedsLayout();
}

// Rows move when others come or go: every visible row is asked for again.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>&) {
    reloadData();
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>&) {
    reloadData();
}

void TableView::ensureGeometry() {
    if (m_geometryValid) return;
    m_geometryValid = true;
    m_geometry.clear();
    auto ds = dataSource();
    auto d = delegate();
    double y = m_tableHeader ? m_tableHeader->frame().height() : 0;
    int sections = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    for (int s = 0; s < sections && m_geometryValid; ++s) {
        SectionGeometry g;
        double h = d ? d->heightForHeaderInSection(*this, s) : -1;
        if (h < 0)
            h = m_style == TableViewStyle::Grouped               ? m_sectionHeaderHeight
                : !ds->titleForHeaderInSection(*this, s).empty() ? 22
                                                                 : 0;
        g.headerY = y;
        g.headerHeight = h;
        y += h;
        int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            double rh = d ? d->heightForRowAtIndexPath(*this, {s, r}) : -1;
            if (rh < 0) rh = m_rowHeight;
            g.rowY.push_back(y);
            g.rowHeight.push_back(rh);
            y += rh;
        }
        double f = d ? d->heightForFooterInSection(*this, s) : -1;
        if (f < 0)
            f = m_style == TableViewStyle::Grouped               ? m_sectionFooterHeight
                : !ds->titleForFooterInSection(*this, s).empty() ? 22
                                                                 : 0;
        g.footerY = y;
        g.footerHeight = f;
        y += f;
        m_geometry.push_back(std::move(g));
    }
    if (m_tableFooter) y += m_tableFooter->frame().height();
    setContentSize({bounds().width(), y});
}

bool TableView::validIndexPath(const IndexPath& ip) {
    ensureGeometry();
    return ip.section >= 0 && ip.section < static_cast<int>(m_geometry.size()) && ip.row >= 0 &&
           ip.row < static_cast<int>(m_geometry[static_cast<std::size_t>(ip.section)].rowY.size());
}

void TableView::boundsSizeDidChange() {
    ScrollView::boundsSizeDidChange();
    m_geometryValid = false;
}

namespace {
// The view of a section title.
std::shared_ptr<View> titleView(const std::string& title, bool grouped) {
    auto view = std::make_shared<View>();
    view->setBackgroundColor(grouped ? Color::clear() : Color::rgb(247, 247, 247));
    auto label = std::make_shared<Label>(Rect(15, 0, 290, 22));
    label->setText(title);
    label->setFont(Font::boldSystem(grouped ? 14 : 17));
    view->addSubview(label);
    return view;
}
} // namespace

void TableView::layoutSubviews() {
    auto keep = shared_from_this();
    ensureGeometry();
    auto ds = dataSource();
    auto d = delegate();
    Rect visible = bounds();
    double width = visible.width();
    if (m_backgroundView) m_backgroundView->setFrame(visible);
    if (m_tableHeader) {
        m_tableHeader->setFrame({0, 0, width, m_tableHeader->frame().height()});
        if (m_tableHeader->superview().get() != this) addSubview(m_tableHeader);
    }

    std::vector<IndexPath> wanted;
    for (std::size_t s = 0; s < m_geometry.size(); ++s) {
        const auto& g = m_geometry[s];
        for (std::size_t r = 0; r < g.rowY.size(); ++r)
            if (Rect(0, g.rowY[r], width, g.rowHeight[r]).intersects(visible))
                wanted.push_back({static_cast<int>(s), static_cast<int>(r)});
    }
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            recycle(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& ip : wanted) {
        if (!m_geometryValid || !ds) break; // the data source reloaded meanwhile: the next pass starts over
        const auto& g = m_geometry[static_cast<std::size_t>(ip.section)];
        Rect rowRect(0, g.rowY[static_cast<std::size_t>(ip.row)], width,
                     g.rowHeight[static_cast<std::size_t>(ip.row)]);
        auto found = m_visible.find(ip);
        if (found != m_visible.end()) {
            found->second->setFrame(rowRect);
            continue;
        }
        auto cell = ds->cellForRowAtIndexPath(*this, ip);
        if (!cell) {
            core::log("TableView: the data source gave no cell for row " + std::to_string(ip.row) +
                      " of section " + std::to_string(ip.section));
            continue;
        }
        if (!m_geometryValid) break;
        cell->setFrame(rowRect);
        cell->setSelected(m_selected && *m_selected == ip);
        insertSubview(cell, m_backgroundView ? 1 : 0);
        m_visible[ip] = cell;
        if (d) d->willDisplayCell(*this, *cell, ip);
        cell->layoutIfNeeded();
    }
    if (!m_geometryValid) {
        setNeedsLayout();
        return;
    }

    auto placeSupplement = [&](std::map<int, std::shared_ptr<View>>& views, int s, Rect rect, bool header) {
        bool show = rect.height() > 0 && rect.intersects(visible);
        auto found = views.find(s);
        if (!show) {
            if (found != views.end()) {
                found->second->removeFromSuperview();
                views.erase(found);
            }
            return;
        }
        if (found == views.end()) {
            std::shared_ptr<View> v =
                d ? (header ? d->viewForHeaderInSection(*this, s) : d->viewForFooterInSection(*this, s))
                  : nullptr;
            if (!v && ds) {
                std::string title =
                    header ? ds->titleForHeaderInSection(*this, s) : ds->titleForFooterInSection(*this, s);
                if (!title.empty()) v = titleView(title, m_style == TableViewStyle::Grouped);
            }
            if (!v) return;
            found = views.emplace(s, v).first;
        }
        found->second->setFrame(rect);
        if (found->second->superview().get() != this) addSubview(found->second);
    };
    for (std::size_t s = 0; s < m_geometry.size(); ++s) {
        const auto& g = m_geometry[s];
        placeSupplement(m_headers, static_cast<int>(s), {0, g.headerY, width, g.headerHeight}, true);
        placeSupplement(m_footers, static_cast<int>(s), {0, g.footerY, width, g.footerHeight}, false);
    }
    if (m_tableFooter) {
        double y = m_geometry.empty() ? (m_tableHeader ? m_tableHeader->frame().height() : 0)
                                      : m_geometry.back().footerY + m_geometry.back().footerHeight;
        m_tableFooter->setFrame({0, y, width, m_tableFooter->frame().height()});
        if (m_tableFooter->superview().get() != this) addSubview(m_tableFooter);
    }
}

int TableView::numberOfSections() {
    ensureGeometry();
    return static_cast<int>(m_geometry.size());
}

int TableView::numberOfRowsInSection(int section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<int>(m_geometry.size())) return 0;
    return static_cast<int>(m_geometry[static_cast<std::size_t>(section)].rowY.size());
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
    layoutIfNeeded();
    auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (auto& [ip, cell] : m_visible)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<IndexPath> ips;
    for (auto& [ip, cell] : m_visible)
        ips.push_back(ip);
    return ips;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [ip, c] : m_visible)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
    ensureGeometry();
    for (std::size_t s = 0; s < m_geometry.size(); ++s) {
        const auto& g = m_geometry[s];
        for (std::size_t r = 0; r < g.rowY.size(); ++r)
            if (point.y >= g.rowY[r] && point.y < g.rowY[r] + g.rowHeight[r])
                return IndexPath{static_cast<int>(s), static_cast<int>(r)};
    }
    return std::nullopt;
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) {
    if (!validIndexPath(ip)) return {};
    const auto& g = m_geometry[static_cast<std::size_t>(ip.section)];
    return {0, g.rowY[static_cast<std::size_t>(ip.row)], bounds().width(),
            g.rowHeight[static_cast<std::size_t>(ip.row)]};
}

Rect TableView::rectForHeaderInSection(int section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<int>(m_geometry.size())) return {};
    const auto& g = m_geometry[static_cast<std::size_t>(section)];
    return {0, g.headerY, bounds().width(), g.headerHeight};
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    layoutIfNeeded();
    auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& ip, TableScrollPosition position, bool animated) {
    if (!validIndexPath(ip)) {
        core::log("TableView: cannot scroll to a row that does not exist");
        return;
    }
    Rect rect = rectForRowAtIndexPath(ip);
    double h = bounds().height();
    Point offset = contentOffset();
    switch (position) {
    case TableScrollPosition::Top:
        offset.y = rect.minY();
        break;
    case TableScrollPosition::Middle:
        offset.y = rect.midY() - h / 2;
        break;
    case TableScrollPosition::Bottom:
        offset.y = rect.maxY() - h;
        break;
    case TableScrollPosition::None:
        scrollRectToVisible(rect, animated);
        return;
    }
    offset.y = std::clamp(offset.y, minimumOffset().y, maximumOffset().y);
    setContentOffset(offset, animated);
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& ip, bool) {
    if (m_selected)
        if (auto it = m_visible.find(*m_selected); it != m_visible.end()) it->second->setSelected(false);
    m_selected.reset();
    if (!ip || !validIndexPath(*ip)) return;
    m_selected = ip;
    if (auto it = m_visible.find(*ip); it != m_visible.end()) it->second->setSelected(true);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, bool) {
    if (!m_selected || *m_selected != ip) return;
    m_selected.reset();
    if (auto it = m_visible.find(ip); it != m_visible.end()) it->second->setSelected(false);
}

bool TableView::tapRow(const IndexPath& ip) {
    if (!validIndexPath(ip)) return false;
    auto keep = shared_from_this();
    if (m_deleteShown) {
        // A tap while a delete button shows only hides it.
        m_deleteShown.reset();
        return true;
    }
    if (!m_allowsSelection) return false;
    auto d = delegate();
    if (m_selected && *m_selected != ip) {
        IndexPath previous = *m_selected;
        deselectRowAtIndexPath(previous);
        if (d) d->didDeselectRowAtIndexPath(*this, previous);
    }
    selectRowAtIndexPath(ip);
    if (d) d->didSelectRowAtIndexPath(*this, ip);
    return true;
}

bool TableView::swipeToDelete(const IndexPath& ip) {
    if (!validIndexPath(ip)) return false;
    auto ds = dataSource();
    if (!ds || !ds->canEditRowAtIndexPath(*this, ip)) return false;
    auto d = delegate();
    if (d && d->editingStyleForRowAtIndexPath(*this, ip) != CellEditingStyle::Delete) return false;
    m_deleteShown = ip;
    return true;
}

std::string TableView::deleteButtonTitle() {
    if (!m_deleteShown) return {};
    auto d = delegate();
    return d ? d->titleForDeleteConfirmationButton(*this, *m_deleteShown) : "删除";
}

bool TableView::tapDeleteButton() {
    if (!m_deleteShown) return false;
    auto keep = shared_from_this();
    IndexPath ip = *m_deleteShown;
    m_deleteShown.reset();
    if (auto ds = dataSource()) ds->commitEditingStyle(*this, CellEditingStyle::Delete, ip);
    return true;
}

} // namespace ui
