#pragma once

#include "client/QuestionBank/Review/AnalysisScreen.h"

// The analysis of the student's favourite questions under one node of the favourite tree.
class JieXiFavorites : public AnalysisScreen {
public:
    JieXiFavorites() : AnalysisScreen(analysis::kFavorites) {}
    std::string className() const override { return "JieXiFavorites"; }

protected:
    void getRequest(Reply reply) override;
};
