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
    m_supplementaryFactories[kind + "/" + identifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell>
CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier, const IndexPath&) {
    auto pooled = m_pool.find(identifier);
    if (pooled != m_pool.end() && !pooled->second.empty()) {
        auto cell = pooled->second.back();
        pooled->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto factory = m_factories.find(identifier);
    if (factory == m_factories.end()) {
        core::log("CollectionView: no cell class registered for \"" + identifier + "\"");
        return nullptr;
    }
    auto cell = factory->second();
    if (cell) cell->setReuseIdentifier(identifier);
    return cell;
}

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

void CollectionView::recycle(const std::shared_ptr<CollectionViewCell>& cell) {
    if (!cell) return;
    if (cell->superview().get() == this) cell->removeFromSuperview();
    cell->setSelected(false);
    cell->setHighlighted(false);
    if (!cell->reuseIdentifier().empty()) m_pool[cell->reuseIdentifier()].push_back(cell);
}

void CollectionView::recycleAll() {
    auto visible = std::move(m_visible);
    m_visible.clear();
    for (auto& [ip, cell] : visible)
        recycle(cell);
    auto supplementary = std::move(m_supplementary);
    m_supplementary.clear();
    for (auto& [key, view] : supplementary) {
        view->removeFromSuperview();
        if (!view->reuseIdentifier().empty()) m_supplementaryPool[view->reuseIdentifier()].push_back(view);
    }
}

void CollectionView::reloadData() {
    m_layoutValid = false;
    m_selected.reset();
    recycleAll();
    setNeedsLayout();
}

void CollectionView::reloadSections(const std::set<int>& sections) {
    m_layoutValid = false;
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (sections.count(it->first.section)) {
            recycle(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    setNeedsLayout();
}

void CollectionView::reloadItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths) {
    m_layoutValid = false;
    for (const auto& ip : indexPaths) {
        auto it = m_visible.find(ip);
        if (it == m_visible.end()) continue;
        recycle(it->second);
        m_visible.erase(it);
    }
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
    m_layoutValid = true;
    m_result = m_layout.layout(*this);
    setContentSize(m_result.contentSize);
}

void CollectionView::boundsSizeDidChange() {
    ScrollView::boundsSizeDidChange();
    m_layoutValid = false;
}

void CollectionView::layoutSubviews() {
    auto keep = shared_from_this();
    ensureLayout();
    auto ds = dataSource();
    auto d = delegate();
    Rect visible = bounds();
    std::vector<IndexPath> wanted;
    for (const auto& [ip, rect] : m_result.items)
        if (rect.intersects(visible)) wanted.push_back(ip);
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            recycle(it->second);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& ip : wanted) {
        if (!m_layoutValid || !ds) break;
        Rect rect = m_result.items[ip];
        auto found = m_visible.find(ip);
        if (found != m_visible.end()) {
            found->second->setFrame(rect);
            continue;
        }
        auto cell = ds->cellForItemAtIndexPath(*this, ip);
        if (!cell) {
            core::log("CollectionView: the data source gave no cell for item " + std::to_string(ip.row) +
                      " of section " + std::to_string(ip.section));
            continue;
        }
        if (!m_layoutValid) break;
        cell->setFrame(rect);
        cell->setSelected(m_selected && *m_selected == ip);
        insertSubview(cell, 0);
        m_visible[ip] = cell;
        if (d) d->willDisplayCell(*this, *cell, ip);
        cell->layoutIfNeeded();
    }
    if (!m_layoutValid) {
        setNeedsLayout();
        return;
    }
    auto place = [&](const std::string& kind, const std::map<int, Rect>& rects) {
        for (const auto& [section, rect] : rects) {
            auto key = std::make_pair(kind, section);
            auto found = m_supplementary.find(key);
            if (!rect.intersects(visible)) {
                if (found != m_supplementary.end()) {
                    found->second->removeFromSuperview();
                    if (!found->second->reuseIdentifier().empty())
                        m_supplementaryPool[found->second->reuseIdentifier()].push_back(found->second);
                    m_supplementary.erase(found);
                }
                continue;
            }
            if (found == m_supplementary.end()) {
                auto view = ds ? ds->viewForSupplementaryElementOfKind(*this, kind, {section, 0}) : nullptr;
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
    auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (auto& [ip, cell] : m_visible)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    layoutIfNeeded();
    std::vector<IndexPath> ips;
    for (auto& [ip, cell] : m_visible)
        ips.push_back(ip);
    return ips;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    for (const auto& [ip, c] : m_visible)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) {
    ensureLayout();
    for (const auto& [ip, rect] : m_result.items)
        if (rect.contains(point)) return ip;
    return std::nullopt;
}

Rect CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath) {
    ensureLayout();
    auto it = m_result.items.find(indexPath);
    return it == m_result.items.end() ? Rect{} : it->second;
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(const std::string& kind,
                                                                          int section) {
    layoutIfNeeded();
    auto it = m_supplementary.find({kind, section});
    return it == m_supplementary.end() ? nullptr : it->second;
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& ip, CollectionScrollPosition position,
                                             bool animated) {
    ensureLayout();
    auto it = m_result.items.find(ip);
    if (it == m_result.items.end()) {
        core::log("CollectionView: cannot scroll to an item that does not exist");
        return;
    }
    Rect rect = it->second;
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

void CollectionView::selectItemAtIndexPath(const std::optional<IndexPath>& ip, bool) {
    if (m_selected)
        if (auto it = m_visible.find(*m_selected); it != m_visible.end()) it->second->setSelected(false);
    m_selected.reset();
    if (!ip) return;
    ensureLayout();
    if (!m_result.items.count(*ip)) return;
    m_selected = ip;
    if (auto it = m_visible.find(*ip); it != m_visible.end()) it->second->setSelected(true);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& ip, bool) {
    if (!m_selected || *m_selected != ip) return;
    m_selected.reset();
    if (auto it = m_visible.find(ip); it != m_visible.end()) it->second->setSelected(false);
}

bool CollectionView::tapItem(const IndexPath& ip) {
    ensureLayout();
    if (!m_allowsSelection || !m_result.items.count(ip)) return false;
    auto keep = shared_from_this();
    auto d = delegate();
    if (d && !d->shouldSelectItemAtIndexPath(*this, ip)) return true;
    if (m_selected && *m_selected != ip) {
        IndexPath previous = *m_selected;
        deselectItemAtIndexPath(previous);
        if (d) d->didDeselectItemAtIndexPath(*this, previous);
    }
    selectItemAtIndexPath(ip);
    if (d) d->didSelectItemAtIndexPath(*this, ip);
    return true;
}

} // namespace ui
