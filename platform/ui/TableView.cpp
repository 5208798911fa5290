/*
 * Stacks sections of rows in a scroll view and asks for cells only for rows that meet the visible
 * bounds. Setters and reloads mark the geometry stale and request a layout; ensureGeometry then
 * asks for counts and heights, and layoutSubviews places cells, headers, footers and the delete
 * button from the result. Questions about positions bring the geometry up to date first, and most
 * questions about cells run a pending layout first. The data source and delegate can call back
 * into the table during a pass, so m_geometryValid and m_geometryPass tell whether its results
 * still hold.
 */
#include "platform/ui/TableView.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace ui {

TableView::TableView(Rect frame, TableViewStyle style) : ScrollView(frame), m_style(style) {
    setBackgroundColor(style == TableViewStyle::Grouped ? Color::rgb(239, 239, 244) : Color::white());
    setAlwaysBounceVertical(true);
}

void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) {
    // Cells and section views from the previous source no longer apply, so a full reload follows,
    // not just a new geometry pass.
    m_dataSource = dataSource;
    reloadData();
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
    m_delegate = delegate;
    // The base class keeps a delegate of its own, so the same object goes to both. Row, header and
    // footer heights may come from it, which makes the geometry stale.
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

// The old header leaves at once, but the new one joins the table in layoutSubviews. Its own frame
// height decides how much room it gets and is read during the next geometry pass, so set that
// height before handing the view over.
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
    // Index 0 keeps it behind everything else. It takes no room in the content, so the geometry
    // stays valid.
    if (m_backgroundView) insertSubview(m_backgroundView, 0);
    setNeedsLayout();
}

void TableView::registerCellClass(const std::string& identifier, CellFactory factory) {
    m_factories[identifier] = std::move(factory);
}

// Returns only a recycled cell; when there is none the caller has to create one. The overload with
// an index path falls back to the registered factory.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    return m_cells.dequeue(identifier);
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
    // A cell is recycled under its identifier, so one that the factory left unnamed gets the name
    // it was requested by.
    if (cell && cell->reuseIdentifier().empty()) cell->setReuseIdentifier(identifier);
    return cell;
}

// Drops the selection, the delete button, the cells and the section views, but asks the data
// source nothing yet. The questions come with the next geometry pass, so several reloads in a row
// cost one pass.
void TableView::reloadData() {
    m_geometryValid = false;
    m_cells.select(std::nullopt);
    hideDeleteButton();
    m_cells.recycleAll();
    // The views must leave the table before the maps are cleared, or they would stay on screen
    // with nothing left to remove them.
    for (auto& [s, v] : m_headers)
        v->removeFromSuperview();
    for (auto& [s, v] : m_footers)
        v->removeFromSuperview();
    m_headers.clear();
    m_footers.clear();
    setNeedsLayout();
}

// Unlike reloadData this leaves the selection and the other sections' cells alone. The headers and
// footers of the named sections are dropped too, so that the next layout asks for them again.
void TableView::reloadSections(const std::set<int>& sections) {
    m_geometryValid = false;
    m_cells.recycleSections(sections);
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
    // A reloaded row may come back with another height, which shifts everything below it.
    m_geometryValid = false;
    m_cells.recycleItems(indexPaths);
    setNeedsLayout();
}

// Rows move when others come or go: every visible row is asked for again.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>&) {
    reloadData();
}

// As with insertion, the full reload also clears the selection and hides a shown delete button.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>&) {
    reloadData();
}

// Runs down the content once with y as the running offset, storing where each header, row and
// footer starts. With a table header of 50, a section header of 22 and two rows of 44, the section
// header is at 50, the rows at 72 and 116, and the section footer at 160.
void TableView::ensureGeometry() {
    if (m_geometryValid) return;
    // Set before any question is asked: a nested call then returns instead of recursing, and a
    // reload made from a callback shows up as the flag turning false again.
    m_geometryValid = true;
    ++m_geometryPass;
    m_rowsInOrder = true;
    auto ds = dataSource();
    auto d = delegate();
    double y = m_tableHeader ? m_tableHeader->frame().height() : 0;
    // Without a data source the count is 0, so the loop below can use ds unchecked. Negative
    // counts are treated as 0.
    int sections = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    // resize keeps the rows' room of sections that stay.
    m_geometry.resize(static_cast<std::size_t>(sections));
    for (int s = 0; s < sections; ++s) {
        if (!m_geometryValid) {
            // The data source reloaded meanwhile: the next pass starts over.
            m_geometry.resize(static_cast<std::size_t>(s));
            break;
        }
        SectionGeometry& g = m_geometry[static_cast<std::size_t>(s)];
        // A delegate height of 0 or more wins, so 0 hides the header. A negative one falls back to
        // the table's setting in grouped style, and in plain style to 22 with a title or 0
        // without.
        double h = d ? d->heightForHeaderInSection(*this, s) : -1;
        if (h < 0)
            h = m_style == TableViewStyle::Grouped               ? m_sectionHeaderHeight
                : !ds->titleForHeaderInSection(*this, s).empty() ? 22
                                                                 : 0;
        g.headerY = y;
        g.headerHeight = h;
        y += h;
        int rows = std::max(0, ds->numberOfRowsInSection(*this, s));
        g.rows.clear();
        g.rows.reserve(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            double rh = d ? d->heightForRowAtIndexPath(*this, {s, r}) : -1;
            if (rh < 0) rh = m_rowHeight;
            // A height still negative after the fallback makes y run backwards, and the bisection
            // in rowsIn would then be wrong.
            if (rh < 0) m_rowsInOrder = false;
            g.rows.push_back({y, rh});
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
    }
    if (m_tableFooter) y += m_tableFooter->frame().height();
    setContentSize({bounds().width(), y});
}

// Reads the geometry as it stands, so callers run ensureGeometry first. For rows of 44 starting at
// 0 and a rectangle from y 100 to 200, the bisection skips rows 0 and 1, which end at 44 and 88;
// rows 2 to 4 are found, and row 5 at 220 ends the loop.
std::vector<IndexPath> TableView::rowsIn(const Rect& rect) const {
    std::vector<IndexPath> found;
    double width = bounds().width();
    for (std::size_t s = 0; s < m_geometry.size(); ++s) {
        const auto& rows = m_geometry[s].rows;
        auto first = rows.begin();
        // Rows in order: skip by bisection those that end above the rectangle.
        if (m_rowsInOrder)
            first = std::partition_point(rows.begin(), rows.end(),
                                         [&](const Row& row) { return row.y + row.height <= rect.minY(); });
        for (auto row = first; row != rows.end(); ++row) {
            if (m_rowsInOrder && row->y >= rect.maxY()) break;
            if (Rect(0, row->y, width, row->height).intersects(rect))
                found.push_back({static_cast<int>(s), static_cast<int>(row - rows.begin())});
        }
    }
    return found;
}

// Also brings the geometry up to date, so after a true result the caller can index m_geometry
// directly.
bool TableView::validIndexPath(const IndexPath& ip) {
    ensureGeometry();
    return ip.section >= 0 && ip.section < static_cast<int>(m_geometry.size()) && ip.row >= 0 &&
           ip.row < static_cast<int>(m_geometry[static_cast<std::size_t>(ip.section)].rows.size());
}

void TableView::boundsSizeDidChange() {
    ScrollView::boundsSizeDidChange();
    // The content width comes from the bounds, and a delegate may base its row heights on them.
    m_geometryValid = false;
}

namespace {
// The view of a section title.
std::shared_ptr<View> titleView(const std::string& title, bool grouped) {
    auto view = std::make_shared<View>();
    view->setBackgroundColor(grouped ? Color::clear() : Color::rgb(247, 247, 247));
    // The height of 22 matches the room ensureGeometry reserves for a titled section in plain
    // style.
    auto label = std::make_shared<Label>(Rect(15, 0, 290, 22));
    label->setText(title);
    label->setFont(Font::boldSystem(grouped ? 14 : 17));
    view->addSubview(label);
    return view;
}
} // namespace

void TableView::layoutSubviews() {
    // Callbacks to the data source or delegate may drop the last outside reference to the table;
    // this one keeps it alive until the layout ends.
    auto keep = shared_from_this();
    ensureGeometry();
    auto ds = dataSource();
    auto d = delegate();
    Rect visible = bounds();
    double width = visible.width();
    // The bounds move with the scroll offset, so giving the background the visible rectangle on
    // each layout keeps it still while the rows move.
    if (m_backgroundView) m_backgroundView->setFrame(visible);
    if (m_tableHeader) {
        m_tableHeader->setFrame({0, 0, width, m_tableHeader->frame().height()});
        if (m_tableHeader->superview().get() != this) addSubview(m_tableHeader);
    }

    // Looks the row up in m_geometry at the time of the call, so it is right only while the
    // current pass holds.
    auto rowFrame = [&](const IndexPath& ip) {
        const Row& row =
            m_geometry[static_cast<std::size_t>(ip.section)].rows[static_cast<std::size_t>(ip.row)];
        return Rect(0, row.y, width, row.height);
    };
    auto makeCell = [&](const IndexPath& ip) -> std::shared_ptr<TableViewCell> {
        if (!ds) return nullptr;
        auto cell = ds->cellForRowAtIndexPath(*this, ip);
        if (!cell)
            core::log("TableView: the data source gave no cell for row " + std::to_string(ip.row) +
                      " of section " + std::to_string(ip.section));
        return cell;
    };
    // The rows were computed for one geometry pass, and asking for cells can trigger a reload. The
    // check needs both parts: after a reload alone the valid flag is false, while after a reload
    // and a new pass the flag is true again but the pass number has moved on.
    bool shown = m_cells.show(
        rowsIn(visible), m_backgroundView ? 1 : 0, rowFrame, makeCell,
        [this, pass = m_geometryPass] { return m_geometryValid && m_geometryPass == pass; },
        [&](TableViewCell& cell, const IndexPath& ip) {
            if (d) d->willDisplayCell(*this, cell, ip);
        });
    // The stored offsets may no longer match the rows, so headers and footers wait for a fresh
    // layout.
    if (!shown) {
        setNeedsLayout();
        return;
    }
    // Comes after the cells are in place, because the button is attached to the cell of its row.
    placeDeleteButton();

    // The map holds views only for sections whose header or footer is in sight. One that scrolls
    // out, or has no height, is removed and forgotten, and is asked for again when it returns. The
    // delegate's view takes precedence over a title from the data source.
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
            // Nothing is stored here, so the question is repeated on the next layout.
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
        // The table footer follows the last section's footer: with that at y 160 and 10 high, it
        // starts at 170. Without sections it follows the table header directly.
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

// Answers from the computed geometry, and gives 0 for a section that does not exist.
int TableView::numberOfRowsInSection(int section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<int>(m_geometry.size())) return 0;
    return static_cast<int>(m_geometry[static_cast<std::size_t>(section)].rows.size());
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
    // After a reload the cells are recycled until the next layout, so a pending one has to run
    // before the lookup.
    layoutIfNeeded();
    return m_cells.cellAt(indexPath);
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    return m_cells.cells();
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    return m_cells.indexPaths();
}

// Runs no layout, so it answers for the cells held right now.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    return m_cells.indexPathOf(cell);
}

// Only y counts, and each row includes its top edge but not its bottom: with rows at 72 and 116,
// both 44 high, y 116 belongs to the second. Points on headers, footers or empty space give
// nothing.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
    ensureGeometry();
    for (std::size_t s = 0; s < m_geometry.size(); ++s) {
        const auto& rows = m_geometry[s].rows;
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (point.y >= rows[r].y && point.y < rows[r].y + rows[r].height)
                return IndexPath{static_cast<int>(s), static_cast<int>(r)};
    }
    return std::nullopt;
}

// A row that does not exist gives an empty rectangle.
Rect TableView::rectForRowAtIndexPath(const IndexPath& ip) {
    if (!validIndexPath(ip)) return {};
    const Row& row = m_geometry[static_cast<std::size_t>(ip.section)].rows[static_cast<std::size_t>(ip.row)];
    return {0, row.y, bounds().width(), row.height};
}

Rect TableView::rectForHeaderInSection(int section) {
    ensureGeometry();
    if (section < 0 || section >= static_cast<int>(m_geometry.size())) return {};
    const auto& g = m_geometry[static_cast<std::size_t>(section)];
    return {0, g.headerY, bounds().width(), g.headerHeight};
}

// Null also for a section whose header is out of sight, since layoutSubviews drops such views.
std::shared_ptr<View> TableView::headerViewForSection(int section) {
    layoutIfNeeded();
    auto it = m_headers.find(section);
    return it == m_headers.end() ? nullptr : it->second;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& ip, TableScrollPosition position, bool animated) {
    // This check also refreshes the content size, on which the offset limits used below depend.
    if (!validIndexPath(ip)) {
        core::log("TableView: cannot scroll to a row that does not exist");
        return;
    }
    Rect rect = rectForRowAtIndexPath(ip);
    double h = bounds().height();
    Point offset = contentOffset();
    // For a row from y 440 to 484 in a table 400 high, Top gives 440, Middle 462 - 200 = 262 and
    // Bottom 484 - 400 = 84. None leaves the choice of offset to the scroll view and returns
    // before the clamp.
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
    // Rows near either end cannot reach the requested position without scrolling past the content,
    // so the offset stops at the limit.
    offset.y = std::clamp(offset.y, minimumOffset().y, maximumOffset().y);
    setContentOffset(offset, animated);
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& ip, bool) {
    // An empty or invalid index path clears the selection. The delegate is not told here; only
    // tapRow reports to it.
    m_cells.select(ip && validIndexPath(*ip) ? ip : std::nullopt);
}

void TableView::deselectRowAtIndexPath(const IndexPath& ip, bool) {
    m_cells.deselect(ip);
}

// Does what a finger does: the old row is deselected and reported before the new one is selected
// and reported. Each change is made before its callback, so the delegate sees the updated state.
// Tapping the selected row again skips the deselection but still reports a selection. The result
// tells whether the tap had an effect.
bool TableView::tapRow(const IndexPath& ip) {
    if (!validIndexPath(ip)) return false;
    auto keep = shared_from_this();
    if (m_deleteShown) {
        // A tap while a delete button shows only hides it.
        hideDeleteButton();
        return true;
    }
    if (!m_allowsSelection) return false;
    auto d = delegate();
    if (auto previous = m_cells.selected(); previous && *previous != ip) {
        deselectRowAtIndexPath(*previous);
        if (d) d->didDeselectRowAtIndexPath(*this, *previous);
    }
    selectRowAtIndexPath(ip);
    if (d) d->didSelectRowAtIndexPath(*this, ip);
    return true;
}

// Needs a data source that allows editing the row and, if there is a delegate, its Delete style. A
// valid row out of sight also returns true; its button appears once the row has a cell.
bool TableView::swipeToDelete(const IndexPath& ip) {
    if (!validIndexPath(ip)) return false;
    auto ds = dataSource();
    if (!ds || !ds->canEditRowAtIndexPath(*this, ip)) return false;
    auto d = delegate();
    if (d && d->editingStyleForRowAtIndexPath(*this, ip) != CellEditingStyle::Delete) return false;
    // Only one row at a time can show the button, so an earlier one goes first.
    hideDeleteButton();
    m_deleteShown = ip;
    layoutIfNeeded();
    // layoutIfNeeded does nothing when no layout is pending, so the button is placed explicitly.
    placeDeleteButton();
    return true;
}

std::string TableView::deleteButtonTitle() {
    if (!m_deleteShown) return {};
    auto d = delegate();
    return d ? d->titleForDeleteConfirmationButton(*this, *m_deleteShown) : "Delete";
}

bool TableView::tapDeleteButton() {
    if (!m_deleteShown) return false;
    auto keep = shared_from_this();
    // A copy, because hiding the button resets m_deleteShown.
    IndexPath ip = *m_deleteShown;
    hideDeleteButton();
    // The table does not remove the row itself; the data source is told to commit the deletion and
    // updates its rows.
    if (auto ds = dataSource()) ds->commitEditingStyle(*this, CellEditingStyle::Delete, ip);
    return true;
}

// Runs on each completed layout as well as after a swipe, so the button follows its row when that
// row gets a different cell.
void TableView::placeDeleteButton() {
    if (!m_deleteShown) return;
    // A row scrolled out of sight takes its button along; it shows again with the row.
    auto cell = m_cells.cellAt(*m_deleteShown);
    if (!cell) {
        if (m_deleteButton) m_deleteButton->removeFromSuperview();
        return;
    }
    if (!m_deleteButton) {
        m_deleteButton = std::make_shared<Button>();
        m_deleteButton->setBackgroundColor(Color::rgb(255, 59, 48));
        m_deleteButton->setTitleColor(Color::white());
        m_deleteButton->setFont(Font::system(17));
        // The table owns the button and the button owns its callback, so the callback holds the
        // table weakly to avoid a cycle.
        std::weak_ptr<View> weak = weak_from_this();
        m_deleteButton->addTarget(
            this,
            [weak](Control&) {
                if (auto table = std::static_pointer_cast<TableView>(weak.lock())) table->tapDeleteButton();
            },
            ControlEvent::TouchUpInside);
    }
    m_deleteButton->setTitle(deleteButtonTitle());
    const Size size = cell->bounds().size;
    // Flush with the cell's right edge and as tall as the cell. As a subview of the cell it
    // scrolls along without further work.
    m_deleteButton->setFrame({size.width - kDeleteButtonWidth, 0, kDeleteButtonWidth, size.height});
    if (m_deleteButton->superview() != cell) cell->addSubview(m_deleteButton);
}

// Forgets the row but keeps the button object, which placeDeleteButton uses again for the next
// swipe.
void TableView::hideDeleteButton() {
    m_deleteShown.reset();
    if (m_deleteButton) m_deleteButton->removeFromSuperview();
}

} // namespace ui
