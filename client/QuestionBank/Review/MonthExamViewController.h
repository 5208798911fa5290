#pragma once

#include "client/QuestionBank/Review/PaperListScreen.h"

// The monthly tests of one project.
class MonthExamViewController : public PaperListScreen {
public:
    std::string className() const override { return "MonthExamViewController"; }

protected:
    std::string barTitle() const override { return "每月一测"; }
    void requestList(Success success) override;
    bool countsDown() const override { return false; }
    bool waitsForNewAttempt() const override { return false; }
};
