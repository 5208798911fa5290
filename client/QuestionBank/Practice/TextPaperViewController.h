#pragma once

#include "client/QuestionBank/Practice/QuestionPager.h"

#include <algorithm>
#include <cstdint>

// The test-paper screen: the questions of one paper with the student's saved answers, opened at the
// last question answered; a real exam paper counts down its duration.
class TextPaperViewController : public QuestionPager {
public:
    std::string className() const override { return "TextPaperViewController"; }

    const core::Value& TestPPKID() const { return m_TestPPKID; }
    void setTestPPKID(core::Value id) { m_TestPPKID = std::move(id); }
    const core::Value& daoJiShi() const { return m_daoJiShi; }
    void setDaoJiShi(core::Value value) { m_daoJiShi = std::move(value); }
    std::int64_t tureExamTextTime() const { return m_tureExamTextTime; }
    // A duration below zero (from a server) is read as none, as a text without digits is: the clock
    // never counts below zero, and the time used it hands in is never made up.
    void setTureExamTextTime(std::int64_t seconds) {
        m_tureExamTextTime = std::max<std::int64_t>(seconds, 0);
    }
    std::int64_t LastAnsNum() const { return m_LastAnsNum; }

    // A paper opened while its new attempt is still on its way asks for its questions only once the
    // attempt has been answered, so it neither shows the answers of the attempt before nor takes
    // answers that the new attempt would then clear. Meanwhile the indicator shows.
    // Released without a new attempt (it failed), the paper loads the attempt before, which was handed
    // in: it is shown read-only.
    void holdPaperRequest() { m_held = true; }
    void releasePaperRequest(bool attemptMade = true);

    void viewWillAppear(bool animated) override;

    // The countdown's label text: hours, minutes and seconds without leading zeros ("1:2:5").
    static std::string countdownText(std::int64_t seconds);
    // The time used: hours, then minutes and seconds of two digits ("1:02:05").
    static std::string usedTimeText(std::int64_t seconds);

protected:
    void sendQuestionRequest() override;
    std::string radioIdentifier() const override { return "TXradioDatiPageCell"; }
    std::string mulIdentifier() const override { return "TXmulDatiPageCell"; }
    // Nothing while the new attempt is on its way: the sheet would show, and hand in, the attempt before.
    std::optional<core::Value> paperIdForSheet() const override {
        if (m_held) return std::nullopt;
        return m_TestPPKID;
    }
    void timerFireMethod() override;
    std::string typeText(bool multiple) const override { return multiple ? "(多选题)" : "(单选题)"; }
    void placeSeparator(CustomDatiCollectionViewCell& cell, bool multiple, double stemBottom,
                        double stemTextHeight) override;
    OptionPlace placeOption(OptionRun& run, int index, const std::string& text) override;
    void drawSavedAnswer(CustomDatiCollectionViewCell& cell, TextPaperModel& question, std::size_t row,
                         bool multiple) override;
    void willSendSingleAnswer(TextPaperModel& question, const std::string& letter) override;
    bool sendsUntouchedQuestions() const override { return false; }
    bool restoresTabBarEarly() const override { return false; }
    void leave() override;

private:
    void loadPaper(const core::Value& reply);

    core::Value m_TestPPKID;
    core::Value m_daoJiShi;
    std::int64_t m_tureExamTextTime = 0;
    std::int64_t m_LastAnsNum = 0;
    std::int64_t m_bigTime = 0;
    bool m_appeared = false;
    bool m_held = false;
    bool m_requestWaiting = false;
};
