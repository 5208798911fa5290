#pragma once

#include "platform/core/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One question of a practice set or a test paper as the question-bank service sends it, plus the
// student's mark and answered flag, which stay on the device.
class TextPaperModel {
public:
    TextPaperModel() = default;
    explicit TextPaperModel(const core::Value& row) { initWithDictionary(row); }
    static std::shared_ptr<TextPaperModel> make(const core::Value& row) {
        return std::make_shared<TextPaperModel>(row);
    }

    void initWithDictionary(const core::Value& row);

    const core::Value& TestPaperID() const { return m_TestPaperID; }
    void setTestPaperID(core::Value value) { m_TestPaperID = std::move(value); }
    const core::Value& QuestionPKID() const { return m_QuestionPKID; }
    void setQuestionPKID(core::Value value) { m_QuestionPKID = std::move(value); }
    const core::Value& QuesContent() const { return m_QuesContent; }
    void setQuesContent(core::Value value) { m_QuesContent = std::move(value); }
    const core::Value& QuesAnswerChoice() const { return m_QuesAnswerChoice; }
    void setQuesAnswerChoice(core::Value value) { m_QuesAnswerChoice = std::move(value); }
    const core::Value& QuesAnswerType() const { return m_QuesAnswerType; }
    void setQuesAnswerType(core::Value value) { m_QuesAnswerType = std::move(value); }
    const core::Value& QuesUserAnswer() const { return m_QuesUserAnswer; }
    void setQuesUserAnswer(core::Value value) { m_QuesUserAnswer = std::move(value); }
    std::int64_t LastAnsNum() const { return m_LastAnsNum; }
    void setLastAnsNum(std::int64_t value) { m_LastAnsNum = value; }
    bool isRemark() const { return m_isRemark; }
    void setIsRemark(bool value) { m_isRemark = value; }
    bool isDaTi() const { return m_isDaTi; }
    void setIsDaTi(bool value) { m_isDaTi = value; }

    // A multiple-choice question ("3"); every other type is laid out and answered as single choice.
    bool isMultipleChoice() const { return m_QuesAnswerType.text() == "3"; }
    // The option texts: "&nbsp;" read as a blank, then split on "###"; none without choices.
    std::vector<std::string> optionTexts() const;

private:
    core::Value m_TestPaperID;
    core::Value m_QuestionPKID;
    core::Value m_QuesContent;
    core::Value m_QuesAnswerChoice;
    core::Value m_QuesAnswerType;
    core::Value m_QuesUserAnswer;
    std::int64_t m_LastAnsNum = 0;
    bool m_isRemark = false;
    bool m_isDaTi = false;
};

using TextPaperModelPtr = std::shared_ptr<TextPaperModel>;
using TextPaperList = std::vector<TextPaperModelPtr>;
