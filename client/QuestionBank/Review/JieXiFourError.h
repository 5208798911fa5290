#pragma once

#include "client/QuestionBank/Review/AnalysisScreen.h"

// The analysis of the student's wrong questions under one node of the wrong-question tree.
class JieXiFourError : public AnalysisScreen {
public:
    JieXiFourError() : AnalysisScreen(analysis::kFourError) {}
    std::string className() const override { return "JieXiFourError"; }

protected:
    void getRequest(Reply reply) override;
};
