#pragma once

#include "client/QuestionBank/Review/PaperListScreen.h"

// The real exam papers of one project.
class TureExamViewController : public PaperListScreen {
public:
    std::string className() const override { return "TureExamViewController"; }

protected:
    std::string barTitle() const override { return "真题试卷"; }
    void requestList(Success success) override;
    bool countsDown() const override { return true; }
    bool waitsForNewAttempt() const override { return true; }
};
