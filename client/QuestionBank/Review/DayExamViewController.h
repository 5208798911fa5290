#pragma once

#include "client/QuestionBank/Review/PaperListScreen.h"

// The daily-question papers of one project.
class DayExamViewController : public PaperListScreen {
public:
    std::string className() const override { return "DayExamViewController"; }

protected:
    std::string barTitle() const override { return "每日一题"; }
    void requestList(Success success) override;
    bool countsDown() const override { return false; }
    bool waitsForNewAttempt() const override { return false; }
};
