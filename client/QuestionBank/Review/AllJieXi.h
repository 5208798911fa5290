#pragma once

#include "client/QuestionBank/Review/AnalysisPager.h"

// The analysis of every question of a submitted paper. The report may open it at a chosen question:
// currentPage holds that question's 0-based index until the first scroll event.
class AllJieXi : public AnalysisPager {
public:
    AllJieXi() : AnalysisPager(analysis::kAll) {}
    std::string className() const override { return "AllJieXi"; }

    void setCurrentPage(std::int64_t index) { setStartPage(index); }

protected:
    void getRequest(Reply reply) override;
};
