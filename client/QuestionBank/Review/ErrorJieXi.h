#pragma once

#include "client/QuestionBank/Review/AnalysisPager.h"

// The analysis of the questions of a submitted paper that the student answered wrongly; its counter
// shows each question's number within the paper.
class ErrorJieXi : public AnalysisPager {
public:
    ErrorJieXi() : AnalysisPager(analysis::kError) {}
    std::string className() const override { return "ErrorJieXi"; }

protected:
    void getRequest(Reply reply) override;
};
