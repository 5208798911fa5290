#pragma once

#include "client/QuestionBank/Review/AnalysisScreen.h"

// The analysis of the wrong questions of one tree node.
class JieXiFourError : public AnalysisScreen {
public:
    std::string className() const override { return "JieXiFourError"; }

protected:
    std::string barTitle() const override { return {}; }
    void requestQuestions(Success success) override;
};
