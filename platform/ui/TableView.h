#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ReusableCells.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace ui {

class TableView;

enum class TableViewStyle { Plain, Grouped };
enum class CellEditingStyle { None, Delete, Insert };
enum class TableScrollPosition { None, Top, Middle, Bottom };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) = 0;
    virtual std::string titleForHeaderInSection(TableView&, int section) { return {}; }
    virtual std::string titleForFooterInSection(TableView&, int section) { return {}; }
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    virtual void commitEditingStyle(TableView&, CellEditingStyle, const IndexPath&) {}
};

// Heights below zero mean "not given": the table's own value applies.
class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual double heightForRowAtIndexPath(TableView&, const IndexPath&) { return -1; }
    virtual double heightForHeaderInSection(TableView&, int section) { return -1; }
    virtual double heightForFooterInSection(TableView&, int section) { return -1; }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int section) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int section) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual CellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
        return CellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButton(TableView&, const IndexPath&) { return "Delete"; }
};

// A list of rows in sections. Cells are asked for only for rows that lie in the visible bounds, when
// the table lays out (its next layout pass, or any query below); rows that scroll out put their cells
// in a reuse pool by identifier, and dequeue hands them out again. Section header and footer heights
// come from the delegate; without one a plain table gives a section 22 points when it has a title and
// nothing otherwise, and a grouped table gives every header and footer its sectionHeaderHeight and
// sectionFooterHeight. A data source that gives no cell for a row leaves the row empty (logged).
class TableView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;

    explicit TableView(Rect frame = {}, TableViewStyle style = TableViewStyle::Plain);
    std::string className() const override { return "TableView"; }
    TableViewStyle style() const { return m_style; }

    std::shared_ptr<TableViewDataSource> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height);
    std::shared_ptr<View> tableHeaderView() const { return m_tableHeader; }
    void setTableHeaderView(std::shared_ptr<View> view);
    std::shared_ptr<View> tableFooterView() const { return m_tableFooter; }
    void setTableFooterView(std::shared_ptr<View> view);
    std::shared_ptr<View> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false) { m_editing = editing; }
    enum class SeparatorStyle { None, SingleLine };
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style) { m_separatorStyle = style; }
    Color separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(Color color) { m_separatorColor = color; }

    // Reuse.
    void registerCellClass(const std::string& identifier, CellFactory factory);
    template <class T> void registerCellClass(const std::string& identifier) {
        registerCellClass(identifier, [](const std::string& id) {
            auto cell = std::make_shared<T>();
            cell->setReuseIdentifier(id);
            return cell;
        });
    }
    // A cell from the pool, or nothing.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // A cell from the pool, or a new one of the registered class; nothing (logged) when the identifier
    // was never registered.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                     const IndexPath& indexPath);

    void reloadData();
    void reloadSections(const std::set<int>& sections);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    void beginUpdates() {}
    void endUpdates() { reloadData(); }

    int numberOfSections();
    int numberOfRowsInSection(int section);
    // The visible cell of a row, or nothing when the row is not visible.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& indexPath);
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    Rect rectForHeaderInSection(int section);
    std::shared_ptr<View> headerViewForSection(int section);

    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableScrollPosition position, bool animated);

    // Selection: in code (no delegate call), and by a tap (the delegate hears of it).
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated = false);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated = false);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_cells.selected(); }
    bool tapRow(const IndexPath& indexPath);

    // Swipe-to-delete: a swipe reveals the delete button at the row's right edge (when the row can be
    // edited and its editing style is delete); a tap on it commits the deletion through the data
    // source. A tap on a row, a reload or another swipe hides it.
    static constexpr double kDeleteButtonWidth = 74;
    bool swipeToDelete(const IndexPath& indexPath);
    std::optional<IndexPath> rowShowingDeleteButton() const { return m_deleteShown; }
    std::string deleteButtonTitle();
    bool tapDeleteButton();
    // The button while it shows, else nothing.
    std::shared_ptr<Button> deleteButton() const { return m_deleteShown ? m_deleteButton : nullptr; }

    void layoutSubviews() override;

protected:
    void boundsSizeDidChange() override;

private:
    struct Row {
        double y = 0;
        double height = 0;
    };
    struct SectionGeometry {
        double headerY = 0;
        double headerHeight = 0;
        std::vector<Row> rows;
        double footerY = 0;
        double footerHeight = 0;
    };

    void ensureGeometry();
    // The rows that meet a rectangle of the content, in order.
    std::vector<IndexPath> rowsIn(const Rect& rect) const;
    bool validIndexPath(const IndexPath& indexPath);
    // Puts the delete button on the cell of the row that shows it, or takes it away.
    void placeDeleteButton();
    void hideDeleteButton();

    TableViewStyle m_style;
    std::weak_ptr<TableViewDataSource> m_dataSource;
    std::weak_ptr<TableViewDelegate> m_delegate;
    double m_rowHeight = 44;
    double m_sectionHeaderHeight = 22;
    double m_sectionFooterHeight = 22;
    std::shared_ptr<View> m_tableHeader;
    std::shared_ptr<View> m_tableFooter;
    std::shared_ptr<View> m_backgroundView;
    bool m_allowsSelection = true;
    bool m_editing = false;
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    Color m_separatorColor = Color::rgb(200, 199, 204);

    std::map<std::string, CellFactory> m_factories;
    ReusableCells<TableViewCell> m_cells{*this};
    std::map<int, std::shared_ptr<View>> m_headers;
    std::map<int, std::shared_ptr<View>> m_footers;
    // Kept between reloads, with their room, so that a long list is not allocated anew each time.
    std::vector<SectionGeometry> m_geometry;
    // Row edges only grow down the table (no negative heights): rows can be found by bisection.
    bool m_rowsInOrder = true;
    bool m_geometryValid = false;
    // Counts the geometry's computations: a layout pass notices one made under it.
    unsigned long m_geometryPass = 0;
    std::optional<IndexPath> m_deleteShown;
    std::shared_ptr<Button> m_deleteButton;
};

using TableViewPtr = std::shared_ptr<TableView>;

} // namespace ui
