/*
 * Sets up the grouped paper list for daily papers, with the right-or-wrong mark switched on.
 */
#pragma once

#include "client/QuestionBank/Review/GroupedPaperList.h"

// The daily-question papers of one project.
class DayExamViewController : public GroupedPaperList {
public:
    DayExamViewController() : GroupedPaperList(paperlist::kDay) {}
    std::string className() const override { return "DayExamViewController"; }

    bool isHave() const { return m_isHave; }
    void setIsHave(bool have) { m_isHave = have; }

protected:
    void sendList(int page, bool hud, Reply reply) override;
    std::string rateText(const TureExamModel& paper) const override;
    // With true, cellForPaper asks paperrow::dailyMark for each row's mark; with false it would
    // clear the mark image.
    bool marksPapers() const override { return true; }

private:
    bool m_isHave = false;
};
