#include "client/QuestionBank/Practice/TextPaperViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/WeakAction.h"
#include "client/QuestionBank/Practice/AnswerLetters.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace {

std::string twoDigits(std::int64_t value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

} // namespace

std::string TextPaperViewController::countdownText(std::int64_t seconds) {
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" +
           std::to_string(seconds % 60);
}

std::string TextPaperViewController::usedTimeText(std::int64_t seconds) {
    return std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" +
           twoDigits(seconds % 60);
}

void TextPaperViewController::sendQuestionRequest() {
    m_textPaperArray = std::make_shared<TextPaperList>();
    if (m_held) {
        m_requestWaiting = true;
        // As the paper's own request would show it.
        ui::ProgressHud::shared().showWithStatus("载入中...");
        return;
    }
    const auto weak = weakSelf(*this);
    std::optional<std::string> paper;
    if (!m_TestPPKID.isMissing()) paper = m_TestPPKID.text();
    TKHTTPManager::sharedInstance()->GetQuestionTestIdNumInfoWithUserId(
        m_userID, paper, true,
        [weak](const net::RequestOperation&, const core::Value& reply) {
            if (auto self = weak.lock()) self->loadPaper(reply);
        },
        [](const net::RequestOperation&, const net::Error&) {});
}

void TextPaperViewController::releasePaperRequest(bool attemptMade) {
    m_held = false;
    if (!attemptMade) showAsHandedIn();
    if (!m_requestWaiting) return;
    m_requestWaiting = false;
    // A paper left meanwhile (its leave closed the indicator) asks for nothing.
    if (!navigationController()) return;
    sendQuestionRequest();
}

void TextPaperViewController::loadPaper(const core::Value& reply) {
    loadQuestions(reply);
    for (const auto& question : *m_textPaperArray)
        m_LastAnsNum = question->LastAnsNum();
    // The saved ticks of multiple-choice questions become this screen's ticks once, so what the
    // pages show is what a later send carries.
    for (std::size_t i = 0; i < questionCount(); ++i) {
        const auto& question = *(*m_textPaperArray)[i];
        if (question.isMultipleChoice() && question.QuesUserAnswer().isString())
            seedMulAnswer(i, AnswerLetters::lettersContained(question.QuesUserAnswer().string()));
    }
    buildTitleStripAndPager();
    if (m_LastAnsNum >= 1 && m_LastAnsNum <= static_cast<std::int64_t>(questionCount()))
        pageCollection()->setContentOffset({static_cast<double>(m_LastAnsNum - 1) * ui::Screen::width(), 0});
}

void TextPaperViewController::viewWillAppear(bool animated) {
    if (!m_appeared) {
        m_appeared = true;
        m_bigTime = m_tureExamTextTime;
    }
    QuestionPager::viewWillAppear(animated);
}

void TextPaperViewController::timerFireMethod() {
    if (m_daoJiShi.text() != "1") {
        QuestionPager::timerFireMethod();
        return;
    }
    setTimeText(countdownText(m_tureExamTextTime));
    if (m_tureExamTextTime == 0)
        stopClockForGood();
    else
        --m_tureExamTextTime;
    setTureTime(usedTimeText(m_bigTime - m_tureExamTextTime));
}

void TextPaperViewController::placeSeparator(CustomDatiCollectionViewCell& cell, bool, double stemBottom,
                                              double stemTextHeight) {
    // Under a stem whose text is lower than 30 points (one line) the separator keeps its distance
    // further down. Under a higher stem its place, 25 points below the stem, is the middle of the first
    // option's letter: there it takes no height, or it would strike that letter through.
    const double w = ui::Screen::width();
    if (stemTextHeight < 30)
        cell.line()->setFrame({1, stemBottom + 55, w - 1, 1});
    else
        cell.line()->setFrame({1, stemBottom + 25, w - 1, 0});
    cell.line()->setBackgroundColor(ui::Color::rgb(204, 204, 204));
}

// Single-choice rows follow their measured texts, 20 points apart and at least 67 points per row;
// multiple-choice rows stand at a fixed pitch.
QuestionPager::OptionPlace TextPaperViewController::placeOption(OptionRun& run, int index,
                                                                const std::string& text) {
    const double w = ui::Screen::width();
    const double stemHeight = run.cell.questionWeb()->frame().height();
    if (run.multiple) {
        const double y = stemHeight + 46 + 67.0 * index;
        return {{50, y, w - 50, 30}, {10, y, 30, 30}};
    }
    const double m = ui::textSize(text, ui::Font::system(18), w - 20).height;
    const double p = index == 0 ? 20 : std::max(run.carry, 67.0 * index) + 20;
    run.carry = p + m;
    const ui::Rect web = m < 67 ? ui::Rect(50, run.stemBottom + p - 10, w - 50, 67)
                                : ui::Rect(50, run.stemBottom + p, w - 50, m);
    return {web, {10, stemHeight + 26 + p, 30, 30}};
}

void TextPaperViewController::drawSavedAnswer(CustomDatiCollectionViewCell& cell, TextPaperModel& question,
                                              std::size_t row, bool multiple) {
    // Multiple-choice saved ticks were taken over at load; from then on the page draws the student's.
    if (multiple) return;
    const int number = AnswerLetters::singleLetter(question.QuesUserAnswer().text());
    if (number < 0) return;
    setSingleChoice(row, number);
    styleLetterButtons(cell, question, row, multiple);
}

void TextPaperViewController::willSendSingleAnswer(TextPaperModel& question, const std::string& letter) {
    if (!question.QuesUserAnswer().isMissing()) question.setQuesUserAnswer(letter);
}

void TextPaperViewController::leave() {
    QuestionPager::leave();
    ui::ProgressHud::shared().dismiss();
}
