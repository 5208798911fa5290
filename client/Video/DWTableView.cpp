/*
 * Answers the table's data source and delegate questions by calling the stored block with the
 * table itself, or by giving a fixed default where no block is set. resetDelegate() makes the
 * table ask itself, which is what routes the questions here. No answer is remembered: a block runs
 * again for each question.
 */
#include "client/Video/DWTableView.h"

#include "client/App/WeakAction.h"

#include "platform/core/Log.h"
#include "platform/ui/TableViewCell.h"

void DWTableView::resetDelegate() {
    auto self = sharedSelf(*this);
    setDataSource(self);
    setDelegate(self);
}

int DWTableView::numberOfSectionsInTableView(ui::TableView&) {
    return m_sections ? m_sections(*this) : 1;
}

int DWTableView::numberOfRowsInSection(ui::TableView&, int section) {
    return m_rows ? m_rows(*this, section) : 0;
}

std::shared_ptr<ui::TableViewCell> DWTableView::cellForRowAtIndexPath(ui::TableView&,
                                                                      const ui::IndexPath& indexPath) {
    auto cell = m_cell ? m_cell(*this, indexPath) : nullptr;
    // A missing block and a block that returns null both get past this line, so the table receives
    // a cell object either way.
    if (cell) return cell;
    // The owner gave rows without cells: an empty row rather than none.
    core::log("DWTableView: no cell for row " + std::to_string(indexPath.row));
    return std::make_shared<ui::TableViewCell>();
}

bool DWTableView::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return m_canEdit ? m_canEdit(*this, indexPath) : false;
}

void DWTableView::commitEditingStyle(ui::TableView&, ui::CellEditingStyle style,
                                     const ui::IndexPath& indexPath) {
    if (m_commit) m_commit(*this, style, indexPath);
}

double DWTableView::heightForHeaderInSection(ui::TableView&, int section) {
    // The default height is 1 whether or not m_headerView is set.
    return m_headerHeight ? m_headerHeight(*this, section) : 1.0;
}

std::shared_ptr<ui::View> DWTableView::viewForHeaderInSection(ui::TableView&, int section) {
    return m_headerView ? m_headerView(*this, section) : nullptr;
}

void DWTableView::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (m_didSelect) m_didSelect(*this, indexPath);
}
