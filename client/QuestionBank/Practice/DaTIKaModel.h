#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <memory>

// One entry of a paper's answer card: whether the question was answered and, for the report, its
// result and the paper's figures.
class DaTIKaModel {
public:
    DaTIKaModel() = default;
    explicit DaTIKaModel(const core::Value& row) { initWithDictionary(row); }
    static std::shared_ptr<DaTIKaModel> make(const core::Value& row) {
        return std::make_shared<DaTIKaModel>(row);
    }

    void initWithDictionary(const core::Value& row);

    std::int64_t TestPaperID() const { return m_TestPaperID; }
    std::int64_t QuestionPKID() const { return m_QuestionPKID; }
    std::int64_t QuesRightCount() const { return m_QuesRightCount; }
    std::int64_t QuesIsDone() const { return m_QuesIsDone; }
    void setQuesIsDone(std::int64_t value) { m_QuesIsDone = value; }
    std::int64_t AnswerIsRight() const { return m_AnswerIsRight; }
    const core::Value& TestTime() const { return m_TestTime; }

private:
    std::int64_t m_TestPaperID = 0;
    std::int64_t m_QuestionPKID = 0;
    std::int64_t m_QuesRightCount = 0;
    std::int64_t m_QuesIsDone = 0;
    std::int64_t m_AnswerIsRight = 0;
    core::Value m_TestTime;
};
