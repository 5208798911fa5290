#pragma once

#include "client/QuestionBank/Review/PaperListScreen.h"

// The student's practice history of one project, page by page; every appearance starts from page 1.
class PracticeHistoryViewController : public PaperListScreen {
public:
    PracticeHistoryViewController() : PaperListScreen(paperlist::kHistory) {}
    std::string className() const override { return "PracticeHistoryViewController"; }

protected:
    void sendList(int page, bool hud, Reply reply) override;
    std::shared_ptr<ui::TableViewCell> cellForPaper(ui::TableView& table,
                                                    const TureExamModel& paper) override;
};
