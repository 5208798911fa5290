/*
 * Carries one paper from the reply to the rows that show it. The values are filled from a reply
 * row or one at a time by setters, without checks or conversion, so their type is whatever was
 * sent. Row code turns them into text or numbers when it draws, and picks icon and wording from
 * the two state tests below.
 */
#pragma once

#include "platform/core/Value.h"

#include <memory>

// One paper of a paper list as the question-bank service returns it. Every field keeps the reply's
// value as it came; the lists show its "%@" form and compare that text.
class TureExamModel {
public:
    TureExamModel() = default;
    // Explicit, so that a reply value does not turn into a paper unnoticed.
    explicit TureExamModel(const core::Value& row) { initWithDictionary(row); }

    void initWithDictionary(const core::Value& row);

    const core::Value& TestPaAllLong() const { return m_TestPaAllLong; }
    void setTestPaAllLong(core::Value value) { m_TestPaAllLong = std::move(value); }
    const core::Value& TestPaPKID() const { return m_TestPaPKID; }
    void setTestPaPKID(core::Value value) { m_TestPaPKID = std::move(value); }
    const core::Value& TestPaName() const { return m_TestPaName; }
    void setTestPaName(core::Value value) { m_TestPaName = std::move(value); }
    const core::Value& RightPercent() const { return m_RightPercent; }
    void setRightPercent(core::Value value) { m_RightPercent = std::move(value); }
    const core::Value& AverageRightPercent() const { return m_AverageRightPercent; }
    void setAverageRightPercent(core::Value value) { m_AverageRightPercent = std::move(value); }
    const core::Value& HavedoneStr() const { return m_HavedoneStr; }
    void setHavedoneStr(core::Value value) { m_HavedoneStr = std::move(value); }
    const core::Value& CountTest() const { return m_CountTest; }
    void setCountTest(core::Value value) { m_CountTest = std::move(value); }
    const core::Value& TestPaperSubStatus() const { return m_TestPaperSubStatus; }
    // The state tests read this field at each call, so a new value shows the next time the row is
    // drawn.
    void setTestPaperSubStatus(core::Value value) { m_TestPaperSubStatus = std::move(value); }
    const core::Value& TestPaperType() const { return m_TestPaperType; }
    void setTestPaperType(core::Value value) { m_TestPaperType = std::move(value); }
    const core::Value& TestPaAddTime() const { return m_TestPaAddTime; }
    void setTestPaAddTime(core::Value value) { m_TestPaAddTime = std::move(value); }
    const core::Value& TestPaperYM() const { return m_TestPaperYM; }
    void setTestPaperYM(core::Value value) { m_TestPaperYM = std::move(value); }
    const core::Value& TestPaperDay() const { return m_TestPaperDay; }
    void setTestPaperDay(core::Value value) { m_TestPaperDay = std::move(value); }

    // The student's state: "True" handed in, "False" started, anything else not answered.
    bool isSubmitted() const {
        // The type is tested before the string is read. A boolean true, or "true" in lower case,
        // does not count as handed in.
        return m_TestPaperSubStatus.isString() && m_TestPaperSubStatus.string() == "True";
    }
    bool isStarted() const {
        // Cannot hold together with isSubmitted; when both are false the paper counts as not
        // answered.
        return m_TestPaperSubStatus.isString() && m_TestPaperSubStatus.string() == "False";
    }

private:
    core::Value m_TestPaAllLong;
    core::Value m_TestPaPKID;
    core::Value m_TestPaName;
    // Used in two ways: as text in ratesAsSent and dailyMark, as a number in ratesAsPercent.
    core::Value m_RightPercent;
    core::Value m_AverageRightPercent;
    core::Value m_HavedoneStr;
    core::Value m_CountTest;
    core::Value m_TestPaperSubStatus;
    // The history list compares this text with fixed type names to choose a row's layout, so it
    // must match them exactly.
    core::Value m_TestPaperType;
    // Shown as the status of a daily paper in the history list.
    core::Value m_TestPaAddTime;
    core::Value m_TestPaperYM;
    core::Value m_TestPaperDay;
};

using TureExamModelPtr = std::shared_ptr<TureExamModel>;
