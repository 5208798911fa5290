/*
 * Flattens a tree into the rows of an inner table. The adapter answers the table from m_rows,
 * which rebuildRows() fills by walking the data source through the expanded items, and only when
 * m_rowsValid is false. Opening or closing an item changes m_expanded, marks the rows stale and
 * reloads the table, while m_kept carries the visible cells over to the new rows. A tap travels
 * from the table through the adapter to selectRow(), which toggles the item and then tells the
 * delegate.
 */
#include "platform/ui/TreeView.h"

namespace ui {

// The table's data source and delegate: rows are the tree's items with rows, in one section.
class TreeView::Adapter : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Adapter(TreeView* tree) : m_tree(tree) {}
    // The adapter is shared and may outlive the tree, so the tree's destructor clears the raw
    // pointer; from then on the callbacks answer with nothing.
    void detach() { m_tree = nullptr; }

    int numberOfRowsInSection(TableView&, int) override {
        if (!m_tree) return 0;
        m_tree->rebuildRows();
        return static_cast<int>(m_tree->m_rows.size());
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        return m_tree ? m_tree->cellForRow(ip.row) : nullptr;
    }
    double heightForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        if (!m_tree || ip.row < 0 || ip.row >= static_cast<int>(m_tree->m_rows.size())) return -1;
        auto d = m_tree->delegate();
        return d ? d->heightForRowForItem(*m_tree, m_tree->m_rows[static_cast<std::size_t>(ip.row)].item)
                 : -1;
    }
    void didSelectRowAtIndexPath(TableView& table, const IndexPath& ip) override {
        // Deselected first, while the index path still names the tapped row: selectRow() can shift
        // the rows below it.
        table.deselectRowAtIndexPath(ip);
        if (m_tree) m_tree->selectRow(ip.row);
    }
    void scrollViewDidScroll(ScrollView&) override {
        if (!m_tree) return;
        if (auto d = m_tree->delegate()) d->scrollViewDidScroll(*m_tree->m_table);
    }

private:
    TreeView* m_tree;
};

TreeView::TreeView(Rect frame)
    : View(frame), m_table(std::make_shared<TableView>(Rect({0, 0}, frame.size))),
      m_adapter(std::make_shared<Adapter>(this)) {
    m_table->setDataSource(m_adapter);
    m_table->setDelegate(m_adapter);
}

TreeView::~TreeView() {
    m_adapter->detach();
}

void TreeView::setDataSource(const std::shared_ptr<TreeViewDataSource>& dataSource) {
    m_dataSource = dataSource;
    reloadData();
}

void TreeView::setDelegate(const std::shared_ptr<TreeViewDelegate>& delegate) {
    m_delegate = delegate;
    // A new delegate can change heights but not which items have rows, so valid rows are kept.
    m_table->reloadData();
}

std::shared_ptr<TableViewCell> TreeView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    while (auto cell = m_table->dequeueReusableCellWithIdentifier(identifier)) {
        // A kept cell may also sit in the pool: it still shows its row, so it is not handed out.
        bool shown = false;
        for (const auto& [item, kept] : m_kept)
            shown = shown || kept == cell;
        if (!shown && cell->superview() != m_table) return cell;
    }
    return nullptr;
}

void TreeView::reloadData() {
    m_kept.clear();
    m_rowsValid = false;
    // The table is added here and not in the constructor, because weak_from_this() is still empty
    // there and the table would get no superview.
    if (m_table->superview().get() != this) addSubview(m_table);
    m_table->reloadData();
}

void TreeView::rebuildRows() {
    if (m_rowsValid) return;
    // Set before the walk, so that a data source calling back into the tree does not start a
    // second rebuild.
    m_rowsValid = true;
    m_rows.clear();
    addRows(nullptr, 0);
    // Forget the expansion of items that are gone.
    for (auto it = m_expanded.begin(); it != m_expanded.end();)
        it = it->second.expired() ? m_expanded.erase(it) : std::next(it);
}

void TreeView::addRows(const TreeItem& parent, int level) {
    auto ds = dataSource();
    if (!ds) return;
    int count = ds->numberOfChildrenOfItem(*this, parent);
    for (int i = 0; i < count; ++i) {
        TreeItem child = ds->childOfItem(*this, i, parent);
        if (!child) continue;
        m_rows.push_back({child, level});
        // An item that is its own ancestor would never end; such a tree shows it once.
        bool cycle = false;
        // The search covers the rows before the new one, not just its ancestors. An open item A
        // that is its own child gives A at level 0 and A at level 1, and the walk stops there.
        for (std::size_t r = 0; r + 1 < m_rows.size(); ++r)
            cycle = cycle || m_rows[r].item == child;
        if (isExpanded(child) && !cycle) addRows(child, level + 1);
    }
}

int TreeView::rowOf(const TreeItem& item) const {
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].item == item) return static_cast<int>(r);
    return -1;
}

bool TreeView::isExpanded(const TreeItem& item) const {
    if (!item) return true;
    auto it = m_expanded.find(item.get());
    // The key is a bare address, which a new object may reuse after the old one is gone. The weak
    // pointer then no longer locks to this item, so the new object starts closed.
    return it != m_expanded.end() && it->second.lock() == item;
}

void TreeView::expandItem(const TreeItem& item) {
    if (!item || isExpanded(item)) return;
    m_expanded[item.get()] = item;
    relayoutKeepingCells();
}

void TreeView::collapseItem(const TreeItem& item) {
    if (!item || !isExpanded(item)) return;
    // Only this item's entry goes; open items below it keep theirs and show open again when it is
    // reopened.
    m_expanded.erase(item.get());
    relayoutKeepingCells();
}

void TreeView::relayoutKeepingCells() {
    // Cells are paired with items through the old rows, so this must come before the rows are
    // marked stale. The layout is forced at once because the kept cells serve only this one pass;
    // those whose rows have gone are released at the end.
    m_kept.clear();
    for (const auto& ip : m_table->indexPathsForVisibleRows())
        if (ip.row < static_cast<int>(m_rows.size()))
            if (auto cell = m_table->cellForRowAtIndexPath(ip))
                m_kept[m_rows[static_cast<std::size_t>(ip.row)].item.get()] = cell;
    m_rowsValid = false;
    m_table->reloadData();
    m_table->layoutIfNeeded();
    m_kept.clear();
}

std::shared_ptr<TableViewCell> TreeView::cellForRow(int row) {
    rebuildRows();
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
    const TreeItem& item = m_rows[static_cast<std::size_t>(row)].item;
    if (auto kept = m_kept.find(item.get()); kept != m_kept.end()) {
        auto cell = kept->second;
        // A kept cell is handed out once, so two rows of the same item cannot share it.
        m_kept.erase(kept);
        return cell;
    }
    auto ds = dataSource();
    return ds ? ds->cellForItem(*this, item) : nullptr;
}

void TreeView::selectRow(int row) {
    rebuildRows();
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    auto keep = shared_from_this();
    // A copy, not a reference: toggling the item rebuilds m_rows.
    TreeItem item = m_rows[static_cast<std::size_t>(row)].item;
    if (isExpanded(item))
        collapseItem(item);
    else
        expandItem(item);
    if (auto d = delegate()) d->didSelectRowForItem(*this, item);
}

int TreeView::levelForItem(const TreeItem& item) const {
    // Reads the rows as last built and does not rebuild them, unlike cellForItem() and tapItem().
    for (const auto& row : m_rows)
        if (row.item == item) return row.level;
    return -1;
}

std::shared_ptr<TableViewCell> TreeView::cellForItem(const TreeItem& item) {
    rebuildRows();
    int row = rowOf(item);
    if (row < 0) return nullptr;
    return m_table->cellForRowAtIndexPath({0, row});
}

TreeItem TreeView::itemForCell(const TableViewCell& cell) const {
    auto ip = m_table->indexPathForCell(cell);
    if (!ip || ip->row < 0 || ip->row >= static_cast<int>(m_rows.size())) return nullptr;
    return m_rows[static_cast<std::size_t>(ip->row)].item;
}

std::vector<TreeItem> TreeView::itemsWithRows() const {
    std::vector<TreeItem> items;
    for (const auto& row : m_rows)
        items.push_back(row.item);
    return items;
}

bool TreeView::tapItem(const TreeItem& item) {
    rebuildRows();
    int row = rowOf(item);
    return row >= 0 && m_table->tapRow({0, row});
}

void TreeView::boundsSizeDidChange() {
    View::boundsSizeDidChange();
    m_table->setFrame(Rect({0, 0}, bounds().size));
}

} // namespace ui
