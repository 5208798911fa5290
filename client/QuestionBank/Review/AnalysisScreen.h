#pragma once

#include "client/QuestionBank/Review/AnalysisPager.h"

#include <cstdint>

// The analysis of the questions of one node of a review tree (its wrong or favourite questions). Its
// sheet button opens the plain answer sheet; the number chosen there comes back as answerIndex, and
// the pages scroll to that question whenever the screen is about to appear.
class AnalysisScreen : public AnalysisPager {
public:
    using AnalysisPager::AnalysisPager;

    std::int64_t answerIndex() const { return m_answerIndex; }
    void setAnswerIndex(std::int64_t index) { m_answerIndex = index; }
    const core::Value& keyType() const { return m_keyType; }
    void setKeyType(core::Value type) { m_keyType = std::move(type); }

    void viewWillAppear(bool animated) override;

private:
    std::int64_t m_answerIndex = 0;
};
