/*
 * Turns one paper into a row of the grouped lists, reusing a DayTextCell where the table has one.
 * Subclasses decide the rate text and whether rows carry a mark.
 */
#include "client/QuestionBank/Review/GroupedPaperList.h"

#include "client/QuestionBank/Review/DayTextCell.h"
#include "client/QuestionBank/Review/PaperRowParts.h"

std::shared_ptr<ui::TableViewCell> GroupedPaperList::cellForPaper(ui::TableView& table,
                                                                  const TureExamModel& paper) {
    auto cell = std::dynamic_pointer_cast<DayTextCell>(
        table.dequeueReusableCellWithIdentifier(DayTextCell::kReuseIdentifier));
    // Covers both an empty reuse queue and a queued cell of another type, since the cast gives
    // null for either.
    if (!cell) cell = std::make_shared<DayTextCell>();
    cell->tureExamLab()->setText(paper.TestPaName().text());
    cell->dayLab()->setText("(" + paper.TestPaperDay().text() + ")");
    cell->canYuLab()->setText("参与: " + paper.CountTest().text());
    cell->rightImage()->setImage(ui::Image::named(paperrow::statusIcon(paper)));
    // A started paper shows its progress; any other state falls to the subclass's rateText.
    cell->zhuangTaiLab()->setText(paper.isStarted() ? "已做: " + paper.HavedoneStr().text()
                                                    : rateText(paper));
    // A reused cell loses the mark of the row it showed before.
    const std::string mark = marksPapers() ? paperrow::dailyMark(paper) : std::string();
    cell->isRightImg()->setImage(mark.empty() ? nullptr : ui::Image::named(mark));
    return cell;
}
