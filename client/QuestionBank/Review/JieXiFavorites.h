#pragma once

#include "client/QuestionBank/Review/AnalysisScreen.h"

// The analysis of the favourite questions of one tree node.
class JieXiFavorites : public AnalysisScreen {
public:
    std::string className() const override { return "JieXiFavorites"; }

protected:
    std::string barTitle() const override { return {}; }
    void requestQuestions(Success success) override;
};
