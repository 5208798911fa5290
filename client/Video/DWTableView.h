/*
 * Lets an owner describe a table with lambdas instead of implementing the data source and delegate
 * interfaces. The owner sets the blocks it needs and calls resetDelegate(), after which the table
 * asks itself and each override looks at its own block member. The overrides ignore the table they
 * receive as an argument, since the blocks are given this object instead.
 */
#pragma once

#include "platform/ui/TableView.h"

#include <functional>
#include <memory>

// A table that is its own data source and delegate and hands each question to a block of its owner;
// a question without a block gets the default answer.
class DWTableView : public ui::TableView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using RowsBlock = std::function<int(DWTableView&, int section)>;
    using CellBlock = std::function<std::shared_ptr<ui::TableViewCell>(DWTableView&, const ui::IndexPath&)>;
    using IndexPathBlock = std::function<void(DWTableView&, const ui::IndexPath&)>;
    using CanEditBlock = std::function<bool(DWTableView&, const ui::IndexPath&)>;
    using CommitBlock = std::function<void(DWTableView&, ui::CellEditingStyle, const ui::IndexPath&)>;
    using SectionsBlock = std::function<int(DWTableView&)>;
    using HeaderViewBlock = std::function<std::shared_ptr<ui::View>(DWTableView&, int section)>;
    using HeaderHeightBlock = std::function<double(DWTableView&, int section)>;

    using ui::TableView::TableView;
    // The table's own questions stay reachable beside the answers below.
    using ui::TableView::cellForRowAtIndexPath;
    using ui::TableView::numberOfRowsInSection;
    std::string className() const override { return "DWTableView"; }

    // Makes the table its own data source and delegate.
    void resetDelegate();

    // Each setter replaces the earlier block, and an empty function brings the default answer
    // back. None of them reloads the table, so a block set late shows only once the table asks
    // again. The table owns its blocks: a lambda capturing a shared_ptr to this same table would
    // form a cycle and keep it alive, so blocks should use the table reference passed as their
    // first argument.
    void setTableViewNumberOfRowsInSection(RowsBlock block) { m_rows = std::move(block); }
    void setTableViewCellForRowAtIndexPath(CellBlock block) { m_cell = std::move(block); }
    void setTableViewDidSelectRowAtIndexPath(IndexPathBlock block) { m_didSelect = std::move(block); }
    void setTableViewCanEditRowAtIndexPath(CanEditBlock block) { m_canEdit = std::move(block); }
    void setTableViewCommitEditingStyleforRowAtIndexPath(CommitBlock block) { m_commit = std::move(block); }
    void setNumberOfSectionsInTableView(SectionsBlock block) { m_sections = std::move(block); }
    void setViewForHeaderInSection(HeaderViewBlock block) { m_headerView = std::move(block); }
    void setHeightForHeaderInSection(HeaderHeightBlock block) { m_headerHeight = std::move(block); }

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void commitEditingStyle(ui::TableView&, ui::CellEditingStyle, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    // Empty until set, and tested before each call, because calling an empty std::function throws
    // std::bad_function_call.
    RowsBlock m_rows;
    CellBlock m_cell;
    IndexPathBlock m_didSelect;
    CanEditBlock m_canEdit;
    CommitBlock m_commit;
    SectionsBlock m_sections;
    HeaderViewBlock m_headerView;
    HeaderHeightBlock m_headerHeight;
};
