/*
 * Holds one analysed question between the review services' reply and the screens that draw it. A
 * record is built from a reply row, or made empty and filled through initWithDictionary or the
 * setters. Integers start at 0, so a missing id cannot be told from a real 0. The setters store
 * what they are given and update no other field, so a caller that changes one of two related
 * fields has to change the other as well.
 */
#pragma once

#include "client/QuestionBank/Review/JieXiRom.h"
#include "platform/core/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One analysed question as the review services return it: stem, options, the student's and the right
// answer, knowledge point, tag, difficulty, favourite state and the written analyses. Ids are read as
// integers (0 when missing or not numeric); text fields keep the reply's value as it came, and the
// screens show its "%@" form.
class JieXiModel {
public:
    JieXiModel() = default;
    // Takes any row: the fields it lacks do not stop the others from being read.
    explicit JieXiModel(const core::Value& row) { initWithDictionary(row); }
    // ErrorModel derives from this class, so destroying one through a JieXiModel pointer needs a
    // virtual destructor.
    virtual ~JieXiModel() = default;

    // Overwrites the fields it reads and rebuilds the analyses, so values set earlier through
    // those setters are lost.
    void initWithDictionary(const core::Value& row);

    std::int64_t UserId() const { return m_UserId; }
    void setUserId(std::int64_t value) { m_UserId = value; }
    std::int64_t TestPaperPKID() const { return m_TestPaperPKID; }
    void setTestPaperPKID(std::int64_t value) { m_TestPaperPKID = value; }
    std::int64_t QuestionPKID() const { return m_QuestionPKID; }
    void setQuestionPKID(std::int64_t value) { m_QuestionPKID = value; }
    // Starts at 0 and changes only through its setter. The kind of each written analysis is kept
    // in its own JieXiRom.
    std::int64_t KeyPConType() const { return m_KeyPConType; }
    void setKeyPConType(std::int64_t value) { m_KeyPConType = value; }
    // The getters of value fields return references into the record: they must not outlive it, and
    // they show the new value after a setter runs.
    const core::Value& AllQuesCount() const { return m_AllQuesCount; }
    void setAllQuesCount(core::Value value) { m_AllQuesCount = std::move(value); }
    const core::Value& PaperQuesNUM() const { return m_PaperQuesNUM; }
    void setPaperQuesNUM(core::Value value) { m_PaperQuesNUM = std::move(value); }
    const core::Value& QuesContent() const { return m_QuesContent; }
    void setQuesContent(core::Value value) { m_QuesContent = std::move(value); }
    const core::Value& QuesAnswerChoice() const { return m_QuesAnswerChoice; }
    void setQuesAnswerChoice(core::Value value) { m_QuesAnswerChoice = std::move(value); }
    const core::Value& TestPaperAns() const { return m_TestPaperAns; }
    void setTestPaperAns(core::Value value) { m_TestPaperAns = std::move(value); }
    const core::Value& QuesRightAns() const { return m_QuesRightAns; }
    void setQuesRightAns(core::Value value) { m_QuesRightAns = std::move(value); }
    const core::Value& RightPersent() const { return m_RightPersent; }
    void setRightPersent(core::Value value) { m_RightPersent = std::move(value); }
    const core::Value& QuesAboutKeyP() const { return m_QuesAboutKeyP; }
    void setQuesAboutKeyP(core::Value value) { m_QuesAboutKeyP = std::move(value); }
    const core::Value& QuesAnswerType() const { return m_QuesAnswerType; }
    void setQuesAnswerType(core::Value value) { m_QuesAnswerType = std::move(value); }
    const core::Value& QuesType() const { return m_QuesType; }
    void setQuesType(core::Value value) { m_QuesType = std::move(value); }
    const core::Value& QuesTime() const { return m_QuesTime; }
    void setQuesTime(core::Value value) { m_QuesTime = std::move(value); }
    const core::Value& QuesDifficulty() const { return m_QuesDifficulty; }
    void setQuesDifficulty(core::Value value) { m_QuesDifficulty = std::move(value); }
    std::int64_t QuesRecommend() const { return m_QuesRecommend; }
    void setQuesRecommend(std::int64_t value) { m_QuesRecommend = value; }
    std::int64_t AnsResult() const { return m_AnsResult; }
    void setAnsResult(std::int64_t value) { m_AnsResult = value; }
    const core::Value& SubTim() const { return m_SubTim; }
    void setSubTim(core::Value value) { m_SubTim = std::move(value); }
    const std::string& QuesIsCollect() const { return m_QuesIsCollect; }
    // Leaves isRemark as it was. After a favourite is added or removed, set both, for example "1"
    // here and true in setIsRemark.
    void setQuesIsCollect(std::string value) { m_QuesIsCollect = std::move(value); }
    // The elements are shared pointers, so a copied record points to the same JieXiRom objects,
    // and a change made through one copy shows in the other.
    const std::vector<JieXiRomPtr>& KeyPContent() const { return m_KeyPContent; }
    void setKeyPContent(std::vector<JieXiRomPtr> value) { m_KeyPContent = std::move(value); }
    // The favourite state as a bool, derived from QuesIsCollect when a row is read and independent
    // of it afterwards.
    bool isRemark() const { return m_isRemark; }
    void setIsRemark(bool value) { m_isRemark = value; }

private:
    std::int64_t m_UserId = 0;
    std::int64_t m_TestPaperPKID = 0;
    std::int64_t m_QuestionPKID = 0;
    std::int64_t m_KeyPConType = 0;
    core::Value m_AllQuesCount;
    core::Value m_PaperQuesNUM;
    core::Value m_QuesContent;
    core::Value m_QuesAnswerChoice;
    core::Value m_TestPaperAns;
    core::Value m_QuesRightAns;
    core::Value m_RightPersent;
    core::Value m_QuesAboutKeyP;
    core::Value m_QuesAnswerType;
    core::Value m_QuesType;
    core::Value m_QuesTime;
    core::Value m_QuesDifficulty;
    std::int64_t m_QuesRecommend = 0;
    std::int64_t m_AnsResult = 0;
    core::Value m_SubTim;
    std::string m_QuesIsCollect;
    std::vector<JieXiRomPtr> m_KeyPContent;
    bool m_isRemark = false;
};

using JieXiModelPtr = std::shared_ptr<JieXiModel>;
