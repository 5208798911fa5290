/*
 * Lays out a data source's items and keeps views for those in sight, reusing the ones that leave.
 * Setters and reloads clear m_layoutValid; ensureLayout() then recomputes the frames into
 * m_result. layoutSubviews() picks the frames that meet the visible bounds, has m_cells show the
 * cells, and places headers and footers afterwards. Queries about frames need ensureLayout()
 * alone, while those that return visible cells run any due layout pass first. The data source and
 * delegate are called during these passes and may change the view, so each layout carries a pass
 * number.
 */
#include "platform/ui/CollectionView.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace ui {

CollectionView::CollectionView(Rect frame, FlowLayout layout) : ScrollView(frame), m_layout(layout) {
    setBackgroundColor(Color::black());
}

void CollectionView::setCollectionViewLayout(FlowLayout layout) {
    m_layout = layout;
    m_layoutValid = false;
    setNeedsLayout();
}

void CollectionView::setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource) {
    m_dataSource = dataSource;
    reloadData();
}

void CollectionView::setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate) {
    m_delegate = delegate;
    ScrollView::setDelegate(delegate);
    m_layoutValid = false;
    setNeedsLayout();
}

void CollectionView::registerCellClass(const std::string& identifier, CellFactory factory) {
    m_factories[identifier] = std::move(factory);
}

void CollectionView::registerSupplementaryClass(const std::string& kind, const std::string& identifier,
                                                SupplementaryFactory factory) {
    // Kind and identifier form one key, such as "header/A", used for the factory, the pool and the
    // view's own reuse identifier, so one identifier can serve both kinds.
    m_supplementaryFactories[kind + "/" + identifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell>
CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier, const IndexPath&) {
    if (auto cell = m_cells.dequeue(identifier)) return cell;
    auto factory = m_factories.find(identifier);
    if (factory == m_factories.end()) {
        core::log("CollectionView: no cell class registered for \"" + identifier + "\"");
        return nullptr;
    }
    auto cell = factory->second();
    if (cell) cell->setReuseIdentifier(identifier);
    return cell;
}

// A pooled view goes before a new one, so registering another factory for the same key does not
// replace views already pooled. Returns null, with a log line, when the pool has none and the key
// has no factory.
std::shared_ptr<CollectionReusableView>
CollectionView::dequeueReusableSupplementaryView(const std::string& kind, const std::string& identifier,
                                                 const IndexPath&) {
    std::string key = kind + "/" + identifier;
    auto pooled = m_supplementaryPool.find(key);
    if (pooled != m_supplementaryPool.end() && !pooled->second.empty()) {
        auto view = pooled->second.back();
        pooled->second.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = m_supplementaryFactories.find(key);
    if (factory == m_supplementaryFactories.end()) {
        core::log("CollectionView: no " + kind + " class registered for \"" + identifier + "\"");
        return nullptr;
    }
    auto view = factory->second();
    if (view) view->setReuseIdentifier(key);
    return view;
}

void CollectionView::recycleSupplementary(const std::shared_ptr<CollectionReusableView>& view) {
    view->removeFromSuperview();
    // A view without an identifier has no pool to return to, so it is just detached.
    if (!view->reuseIdentifier().empty()) m_supplementaryPool[view->reuseIdentifier()].push_back(view);
}

void CollectionView::reloadData() {
    m_layoutValid = false;
    // After the reload the old index path may name another item, so the selection is dropped.
    m_cells.select(std::nullopt);
    m_cells.recycleAll();
    // Emptied before the views are detached, so a lookup made meanwhile finds none of them;
    // clear() gives the moved-from map a definite state.
    auto supplementary = std::move(m_supplementary);
    m_supplementary.clear();
    for (auto& [key, view] : supplementary)
        recycleSupplementary(view);
    setNeedsLayout();
}

void CollectionView::reloadSections(const std::set<int>& sections) {
    // A changed item count can shift later sections too, so the whole layout is redone although
    // only these sections' cells are recycled.
    m_layoutValid = false;
    m_cells.recycleSections(sections);
    setNeedsLayout();
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths) {
    m_layoutValid = false;
    m_cells.recycleItems(indexPaths);
    setNeedsLayout();
}

int CollectionView::sectionCountForLayout() {
    auto ds = dataSource();
    return ds ? std::max(0, ds->numberOfSectionsInCollectionView(*this)) : 0;
}

int CollectionView::itemCountForLayout(int section) {
    auto ds = dataSource();
    return ds ? std::max(0, ds->numberOfItemsInSection(*this, section)) : 0;
}

void CollectionView::ensureLayout() {
    if (m_layoutValid) return;
    // Raised before the work: a nested call returns at once instead of recursing, and an
    // invalidation made during the layout stays in force instead of being overwritten at the end.
    m_layoutValid = true;
    // Tells a fresh layout from the one a caller started with, even when both are valid.
    ++m_layoutPass;
    m_layout.layout(*this, m_result);
    setContentSize(m_result.contentSize);
}

void CollectionView::boundsSizeDidChange() {
    ScrollView::boundsSizeDidChange();
    m_layoutValid = false;
}

void CollectionView::layoutSubviews() {
    // Callbacks below may drop the last outside reference to this view, so it holds itself until
    // the pass ends; it must therefore be owned by a shared_ptr.
    auto keep = shared_from_this();
    ensureLayout();
    auto ds = dataSource();
    auto d = delegate();
    Rect visible = bounds();
    auto makeCell = [&](const IndexPath& ip) -> std::shared_ptr<CollectionViewCell> {
        if (!ds) return nullptr;
        auto cell = ds->cellForItemAtIndexPath(*this, ip);
        if (!cell)
            core::log("CollectionView: the data source gave no cell for item " + std::to_string(ip.row) +
                      " of section " + std::to_string(ip.section));
        return cell;
    };
    // The validity check compares pass numbers as well as the flag. Say the pass is 4 and the data
    // source calls reloadData() and then reads a frame: the layout is valid again, but
    // m_layoutPass is 5, so the check fails and the old frames are known to be outdated.
    bool shown = m_cells.show(
        m_result.itemsIn(visible, m_layout.scrollDirection), 0,
        [this](const IndexPath& ip) { return *m_result.item(ip); }, makeCell,
        [this, pass = m_layoutPass] { return m_layoutValid && m_layoutPass == pass; },
        [&](CollectionViewCell& cell, const IndexPath& ip) {
            if (d) d->willDisplayCell(*this, cell, ip);
        });
    // The pass was cut short, so a new one is requested, and headers and footers wait for it
    // rather than use outdated frames.
    if (!shown) {
        setNeedsLayout();
        return;
    }
    // Serves headers and footers alike: a view out of sight goes to the pool, and one in sight is
    // requested if absent, then given its frame again, as the layout may have moved it.
    auto place = [&](const std::string& kind, const std::map<int, Rect>& rects) {
        for (const auto& [section, rect] : rects) {
            auto key = std::make_pair(kind, section);
            auto found = m_supplementary.find(key);
            if (!rect.intersects(visible)) {
                if (found != m_supplementary.end()) {
                    recycleSupplementary(found->second);
                    m_supplementary.erase(found);
                }
                continue;
            }
            if (found == m_supplementary.end()) {
                auto view = ds ? ds->viewForSupplementaryElementOfKind(*this, kind, {section, 0}) : nullptr;
                // Nothing is stored, so the data source is asked again in the next pass.
                if (!view) continue;
                found = m_supplementary.emplace(key, view).first;
            }
            found->second->setFrame(rect);
            if (found->second->superview().get() != this) addSubview(found->second);
        }
    };
    place(kSectionHeader, m_result.headers);
    place(kSectionFooter, m_result.footers);
}

int CollectionView::numberOfSections() {
    ensureLayout();
    return sectionCountForLayout();
}

int CollectionView::numberOfItemsInSection(int section) {
    return itemCountForLayout(section);
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) {
    layoutIfNeeded();
    return m_cells.cellAt(indexPath);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    layoutIfNeeded();
    return m_cells.cells();
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    layoutIfNeeded();
    return m_cells.indexPaths();
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    return m_cells.indexPathOf(cell);
}

// Searches the computed frames, not the cells, so items out of sight are found too. The first
// match in section and item order wins, and a point in a gap gives nullopt.
std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) {
    ensureLayout();
    for (std::size_t s = 0; s < m_result.sections.size(); ++s) {
        const auto& items = m_result.sections[s].items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].contains(point)) return IndexPath{static_cast<int>(s), static_cast<int>(i)};
    }
    return std::nullopt;
}

Rect CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath) {
    ensureLayout();
    const Rect* frame = m_result.item(indexPath);
    return frame ? *frame : Rect{};
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(const std::string& kind,
                                                                          int section) {
    layoutIfNeeded();
    auto it = m_supplementary.find({kind, section});
    return it == m_supplementary.end() ? nullptr : it->second;
}

// Changes the axis the position names; the other one is only clamped. In a view 480 high, an item
// ending at y 700 gives offset 220 for Bottom; with a maximum offset of 200 it stops there. None
// leaves the choice of offset to scrollRectToVisible().
void CollectionView::scrollToItemAtIndexPath(const IndexPath& ip, CollectionScrollPosition position,
                                             bool animated) {
    ensureLayout();
    const Rect* frame = m_result.item(ip);
    if (!frame) {
        core::log("CollectionView: cannot scroll to an item that does not exist");
        return;
    }
    Rect rect = *frame;
    Size size = bounds().size;
    Point offset = contentOffset();
    switch (position) {
    case CollectionScrollPosition::Top:
        offset.y = rect.minY();
        break;
    case CollectionScrollPosition::CenteredVertically:
        offset.y = rect.midY() - size.height / 2;
        break;
    case CollectionScrollPosition::Bottom:
        offset.y = rect.maxY() - size.height;
        break;
    case CollectionScrollPosition::Left:
        offset.x = rect.minX();
        break;
    case CollectionScrollPosition::CenteredHorizontally:
        offset.x = rect.midX() - size.width / 2;
        break;
    case CollectionScrollPosition::Right:
        offset.x = rect.maxX() - size.width;
        break;
    case CollectionScrollPosition::None:
        scrollRectToVisible(rect, animated);
        return;
    }
    Point min = minimumOffset();
    Point max = maximumOffset();
    offset = {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
    setContentOffset(offset, animated);
}

// An index path outside the layout clears the selection, just as nullopt does; the delegate is not
// told here.
void CollectionView::selectItemAtIndexPath(const std::optional<IndexPath>& ip, bool) {
    if (ip) ensureLayout();
    m_cells.select(ip && m_result.item(*ip) ? ip : std::nullopt);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& ip, bool) {
    m_cells.deselect(ip);
}

// True means selection is on and the item exists, even if the delegate then refuses it. With item
// 1 selected, a tap on item 2 deselects 1 and tells the delegate, then selects 2 and tells it;
// another tap on 2 repeats just the select step.
bool CollectionView::tapItem(const IndexPath& ip) {
    ensureLayout();
    if (!m_allowsSelection || !m_result.item(ip)) return false;
    auto keep = shared_from_this();
    auto d = delegate();
    if (d && !d->shouldSelectItemAtIndexPath(*this, ip)) return true;
    if (auto previous = m_cells.selected(); previous && *previous != ip) {
        deselectItemAtIndexPath(*previous);
        if (d) d->didDeselectItemAtIndexPath(*this, *previous);
    }
    selectItemAtIndexPath(ip);
    if (d) d->didSelectItemAtIndexPath(*this, ip);
    return true;
}

} // namespace ui
