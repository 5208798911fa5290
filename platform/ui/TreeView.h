#pragma once

#include "platform/ui/TableView.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class TreeView;

// An item of a tree: any shared object of the data source's own (its node records). The tree keeps
// items by identity; a null item stands for the top of the tree.
using TreeItem = std::shared_ptr<void>;

class TreeViewDataSource {
public:
    virtual ~TreeViewDataSource() = default;
    virtual int numberOfChildrenOfItem(TreeView&, const TreeItem& item) = 0;
    virtual TreeItem childOfItem(TreeView&, int index, const TreeItem& item) = 0;
    virtual std::shared_ptr<TableViewCell> cellForItem(TreeView&, const TreeItem& item) = 0;
};

// Heights below zero mean "not given": the tree's row height applies.
class TreeViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual double heightForRowForItem(TreeView&, const TreeItem& item) { return -1; }
    // A tap on a row, told after the tree has expanded or collapsed the item.
    virtual void didSelectRowForItem(TreeView&, const TreeItem& item) {}
};

// An expandable tree shown as a list of rows. The tree keeps its own expansion state: a tap on a row
// opens a closed item (asking the data source for its children then) or closes an open one, and only
// afterwards tells the delegate. Rows are laid out as in a table: cells are asked for only as their
// rows come into view. Opening or closing a row keeps the cells of the rows that stay, as the
// platform's row animations do; only rows that come into view are asked for.
class TreeView : public View {
public:
    explicit TreeView(Rect frame = {});
    ~TreeView() override;
    std::string className() const override { return "TreeView"; }

    std::shared_ptr<TreeViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<TreeViewDataSource>& dataSource);
    std::shared_ptr<TreeViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<TreeViewDelegate>& delegate);

    void registerCellClass(const std::string& identifier, TableView::CellFactory factory) {
        m_table->registerCellClass(identifier, std::move(factory));
    }
    template <class T> void registerCellClass(const std::string& identifier) {
        m_table->registerCellClass<T>(identifier);
    }
    // A cell from the reuse pool (never one that shows a row), or nothing.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    double rowHeight() const { return m_table->rowHeight(); }
    void setRowHeight(double height) { m_table->setRowHeight(height); }
    std::shared_ptr<View> treeHeaderView() const { return m_table->tableHeaderView(); }
    void setTreeHeaderView(std::shared_ptr<View> view) { m_table->setTableHeaderView(std::move(view)); }
    void setSeparatorStyle(TableView::SeparatorStyle style) { m_table->setSeparatorStyle(style); }
    TableView::SeparatorStyle separatorStyle() const { return m_table->separatorStyle(); }

    // Asks the data source again from the top; expansion state is kept for items still present.
    void reloadData();

    bool isExpanded(const TreeItem& item) const;
    void expandItem(const TreeItem& item);
    void collapseItem(const TreeItem& item);
    // 0 for a top-level item; -1 for an item without a row.
    int levelForItem(const TreeItem& item) const;
    // The visible cell of an item, or nothing.
    std::shared_ptr<TableViewCell> cellForItem(const TreeItem& item);
    TreeItem itemForCell(const TableViewCell& cell) const;
    // The items that have rows, top to bottom.
    std::vector<TreeItem> itemsWithRows() const;
    // A tap on an item's row, as a person makes it.
    bool tapItem(const TreeItem& item);

    TableView& tableView() { return *m_table; }

protected:
    void boundsSizeDidChange() override;

private:
    class Adapter;
    friend class Adapter;
    struct Row {
        TreeItem item;
        int level = 0;
    };

    void rebuildRows();
    void addRows(const TreeItem& parent, int level);
    int rowOf(const TreeItem& item) const;
    // Keeps the cells of the rows on screen for the rows that stay after an open or close.
    void relayoutKeepingCells();
    std::shared_ptr<TableViewCell> cellForRow(int row);
    void selectRow(int row);

    std::shared_ptr<TableView> m_table;
    std::shared_ptr<Adapter> m_adapter;
    std::weak_ptr<TreeViewDataSource> m_dataSource;
    std::weak_ptr<TreeViewDelegate> m_delegate;
    std::vector<Row> m_rows;
    std::map<const void*, std::weak_ptr<void>> m_expanded;
    std::map<const void*, std::shared_ptr<TableViewCell>> m_kept;
    bool m_rowsValid = false;
};

using TreeViewPtr = std::shared_ptr<TreeView>;

} // namespace ui
