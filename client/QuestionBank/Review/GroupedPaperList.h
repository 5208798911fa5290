#pragma once

#include "client/QuestionBank/Review/PaperListScreen.h"

// The daily-question and monthly-test lists: papers page by page in one section per year-month, each
// drawn in a DayTextCell; the daily list marks papers answered all right or all wrong.
class GroupedPaperList : public PaperListScreen {
public:
    using PaperListScreen::PaperListScreen;

    void headerRereshing1() { headerRereshing(); }
    void footerRereshing1() { footerRereshing(); }

protected:
    std::shared_ptr<ui::TableViewCell> cellForPaper(ui::TableView& table,
                                                    const TureExamModel& paper) override;
    // The status text of a paper handed in or not started.
    virtual std::string rateText(const TureExamModel& paper) const = 0;
    virtual bool marksPapers() const = 0;
};
