/*
 * Fits the shared grouped list to the monthly tests by handing it the kMonth traits and overriding
 * its request, its rate text and its marking of papers.
 */
#pragma once

#include "client/QuestionBank/Review/GroupedPaperList.h"

// The monthly tests of one project.
class MonthExamViewController : public GroupedPaperList {
public:
    MonthExamViewController() : GroupedPaperList(paperlist::kMonth) {}
    std::string className() const override { return "MonthExamViewController"; }

protected:
    void sendList(int page, bool hud, Reply reply) override;
    std::string rateText(const TureExamModel& paper) const override;
    bool marksPapers() const override { return false; }
};
