#pragma once

#include "client/QuestionBank/Review/ReviewScreen.h"

#include <cstdint>

// The paging analysis of the wrong or favourite questions of one tree node, in its least form: it
// loads the node's questions, and its sheet button opens the plain answer sheet, whose choice comes
// back as answerIndex.
class AnalysisScreen : public ReviewScreen {
public:
    std::int64_t answerIndex() const { return m_answerIndex; }
    void setAnswerIndex(std::int64_t index) { m_answerIndex = index; }
    const core::Value& KeyID() const { return m_KeyID; }
    void setKeyID(core::Value id) { m_KeyID = std::move(id); }
    const core::Value& KeyType() const { return m_KeyType; }
    void setKeyType(core::Value type) { m_KeyType = std::move(type); }
    std::size_t questionCount() const { return m_questions.size(); }

    void viewDidLoad() override;
    void openSheet();

protected:
    using Success = std::function<void(const core::Value& reply)>;
    virtual void requestQuestions(Success success) = 0;

private:
    std::int64_t m_answerIndex = 0;
    core::Value m_KeyID;
    core::Value m_KeyType;
    std::vector<core::Value> m_questions;
};
