#pragma once

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusableCells.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace ui {

class CollectionView;

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
    virtual std::shared_ptr<CollectionReusableView>
    viewForSupplementaryElementOfKind(CollectionView&, const std::string& kind, const IndexPath&) {
        return nullptr;
    }
};

// Sizes or spacings below zero mean "not given": the layout's own value applies.
class CollectionViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual bool shouldSelectItemAtIndexPath(CollectionView&, const IndexPath&) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItemAtIndexPath(CollectionView&, const IndexPath&) {}
    virtual void willDisplayCell(CollectionView&, CollectionViewCell&, const IndexPath&) {}
    // Flow layout.
    virtual Size sizeForItemAtIndexPath(CollectionView&, const IndexPath&) { return {-1, -1}; }
    virtual std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, int section) {
        return std::nullopt;
    }
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView&, int section) { return -1; }
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView&, int section) { return -1; }
    virtual Size referenceSizeForHeaderInSection(CollectionView&, int section) { return {-1, -1}; }
    virtual Size referenceSizeForFooterInSection(CollectionView&, int section) { return {-1, -1}; }
};

enum class CollectionScrollPosition {
    None,
    Top,
    CenteredVertically,
    Bottom,
    Left,
    CenteredHorizontally,
    Right
};

// Items in sections, placed by a flow layout. As with the table view, cells are asked for only for
// items that lie in the visible bounds, when the view lays out (its next layout pass, or any query
// below), and items that scroll out give their cells back to the reuse pool.
class CollectionView : public ScrollView {
public:
    static constexpr const char* kSectionHeader = "SectionHeader";
    static constexpr const char* kSectionFooter = "SectionFooter";
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
    using SupplementaryFactory = std::function<std::shared_ptr<CollectionReusableView>()>;

    CollectionView(Rect frame, FlowLayout layout);
    std::string className() const override { return "CollectionView"; }

    const FlowLayout& collectionViewLayout() const { return m_layout; }
    void setCollectionViewLayout(FlowLayout layout);

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

    void registerCellClass(const std::string& identifier, CellFactory factory);
    template <class T> void registerCellClass(const std::string& identifier) {
        registerCellClass(identifier, [] { return std::make_shared<T>(); });
    }
    void registerSupplementaryClass(const std::string& kind, const std::string& identifier,
                                    SupplementaryFactory factory);
    template <class T>
    void registerSupplementaryClass(const std::string& kind, const std::string& identifier) {
        registerSupplementaryClass(kind, identifier, [] { return std::make_shared<T>(); });
    }
    // A cell from the pool or a new one of the registered class; nothing (logged) when the identifier
    // was never registered.
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                               const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                             const std::string& identifier,
                                                                             const IndexPath& indexPath);

    void reloadData();
    void reloadSections(const std::set<int>& sections);
    void reloadItemsAtIndexPaths(const std::vector<IndexPath>& indexPaths);

    int numberOfSections();
    int numberOfItemsInSection(int section);
    // The visible cell of an item, or nothing.
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath);
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell) const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);
    Rect frameForItemAtIndexPath(const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> supplementaryView(const std::string& kind, int section);

    void scrollToItemAtIndexPath(const IndexPath& indexPath, CollectionScrollPosition position,
                                 bool animated);

    void selectItemAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated = false);
    void deselectItemAtIndexPath(const IndexPath& indexPath, bool animated = false);
    std::optional<IndexPath> indexPathForSelectedItem() const { return m_cells.selected(); }
    // A tap on an item: the delegate may refuse, then hears of the selection.
    bool tapItem(const IndexPath& indexPath);

    void layoutSubviews() override;

    // Used by the flow layout.
    int sectionCountForLayout();
    int itemCountForLayout(int section);

protected:
    void boundsSizeDidChange() override;

private:
    void ensureLayout();
    void recycleSupplementary(const std::shared_ptr<CollectionReusableView>& view);

    FlowLayout m_layout;
    std::weak_ptr<CollectionViewDataSource> m_dataSource;
    std::weak_ptr<CollectionViewDelegate> m_delegate;
    bool m_allowsSelection = true;
    std::map<std::string, CellFactory> m_factories;
    std::map<std::string, SupplementaryFactory> m_supplementaryFactories;
    ReusableCells<CollectionViewCell> m_cells{*this};
    std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> m_supplementaryPool;
    std::map<std::pair<std::string, int>, std::shared_ptr<CollectionReusableView>> m_supplementary;
    // Kept between reloads, with its room, so that a long list is not allocated anew each time.
    FlowLayout::Result m_result;
    bool m_layoutValid = false;
    // Counts the layout's computations: a layout pass notices one made under it.
    unsigned long m_layoutPass = 0;
};

using CollectionViewPtr = std::shared_ptr<CollectionView>;

} // namespace ui
