#pragma once

#include "client/QuestionBank/Review/PaperListScreen.h"

// The student's practice history of one project.
class PracticeHistoryViewController : public PaperListScreen {
public:
    std::string className() const override { return "PracticeHistoryViewController"; }

protected:
    std::string barTitle() const override { return "练习历史"; }
    void requestList(Success success) override;
    bool countsDown() const override { return false; }
    bool waitsForNewAttempt() const override { return true; }
};
