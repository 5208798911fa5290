#pragma once

#include "client/QuestionBank/Review/PaperListScreen.h"

// The past exam papers of one project, all at once; a paper opens with its countdown.
class TureExamViewController : public PaperListScreen {
public:
    TureExamViewController() : PaperListScreen(paperlist::kPast) {}
    std::string className() const override { return "TureExamViewController"; }

protected:
    void sendList(int page, bool hud, Reply reply) override;
    std::shared_ptr<ui::TableViewCell> cellForPaper(ui::TableView& table,
                                                    const TureExamModel& paper) override;
};
