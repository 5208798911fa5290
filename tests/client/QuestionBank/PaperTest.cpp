/*
 * Drives the paper screen as a student would and checks both what it draws and what reaches the
 * server. A test signs in if it needs another student than the fixture's, opens a paper, then
 * turns pages and taps buttons. Screen state is read from the cells and labels, sent answers from
 * the fixture's request log. Loads and taps finish asynchronously, so a step is settled before its
 * result is read, except where a test looks at the moment in between.
 */
#include "PracticeFixture.h"

#include "client/QuestionBank/Practice/AnswerViewController.h"
#include "client/QuestionBank/Practice/TextPaperViewController.h"

namespace {

// Paper 700002 of student 10001 is half done: 500011 "C", 500012 "A、B、" (multiple choice) and
// 500013 "D" are saved, so it resumes at question 3. Its ten questions are single choice but for
// rows 1, 4 and 8.
class PaperTest : public PracticeTest {
protected:
    // The paper id and clock settings are set before the push, because pushing starts the load and
    // the clock. Without a countdown the flag stays unset, which is how the daily paper is opened.
    std::shared_ptr<TextPaperViewController> open(const char* paper = "700002",
                                                  const char* countdown = nullptr, std::int64_t seconds = 0) {
        auto screen = std::make_shared<TextPaperViewController>();
        screen->setTittleName("2023年6月证券从业《金融市场基础知识》真题");
        screen->setTestPPKID(core::Value(paper));
        if (countdown) screen->setDaoJiShi(core::Value(countdown));
        screen->setTureExamTextTime(seconds);
        m_paper = push(screen);
        return screen;
    }
    // Rows count from 0, so row 2 lies at twice the screen width. Returns null if no cell of this
    // type is there, and a redraw may replace a cell, so tests fetch it again after a change.
    std::shared_ptr<CustomDatiCollectionViewCell> page(int row) {
        m_paper->pageCollection()->setContentOffset({row * ui::Screen::width(), 0});
        settle();
        return std::dynamic_pointer_cast<CustomDatiCollectionViewCell>(
            m_paper->pageCollection()->cellForItemAtIndexPath({0, row}));
    }
    // Goes through a real drag, 170 points to the left, instead of setting the offset as page()
    // does.
    void swipeForward() {
        m_paper->pageCollection()->drag({250, 300}, {80, 300});
        settle();
    }

    // Set by open() alone; page() and swipeForward() dereference it, so they need open() first.
    std::shared_ptr<TextPaperViewController> m_paper;
};

} // namespace

TEST_F(PaperTest, APaperResumesAtItsLastAnsweredQuestionWithItsSavedAnswersShown) {
    signIn("10001");
    auto paper = open();
    ASSERT_EQ(paper->textPaperArray()->size(), 10u);
    // Counts from 1 while the offset counts pages from 0: question 3 sits at 2 screen widths.
    EXPECT_EQ(paper->LastAnsNum(), 3);
    EXPECT_EQ(paper->pageCollection()->contentOffset().x, 2 * ui::Screen::width());
    EXPECT_EQ(paper->rightCountLab()->text(), "3");
    EXPECT_EQ(paper->rightPageLab()->text(), "/ 10");

    auto single = page(0);
    EXPECT_EQ(single->datiType()->text(), "(单选题)");
    // Buttons follow the letters from A = 0, so the saved "C" is button 2.
    EXPECT_EQ(single->radionBtn(2)->currentBackgroundImage()->name(), "s_circle_fill@2x.png");
    EXPECT_EQ(single->radionBtn(2)->currentTitleColor(), ui::Color::white());
    auto multiple = page(1);
    EXPECT_EQ(multiple->datiType()->text(), "(多选题)");
    for (int number : {0, 1})
        EXPECT_EQ(multiple->mulBtn(number)->currentBackgroundImage()->name(), "s_rectangle_fill@2x.png");
    EXPECT_EQ(multiple->mulBtn(2)->currentBackgroundImage()->name(), "s_rectangle_border@2x.png");
    // Each letter keeps its separator, so joining the entries gives the form that is saved and
    // sent.
    EXPECT_EQ(paper->mulAnswer(1), (std::vector<std::string>{"A、", "B、"}));
}

// A stem holds its whole page; the separator keeps further down under a stem whose text measures one
// line (row 5) than under one of two (row 6), whatever its page adds, and never strikes through the
// first option's letter.
TEST_F(PaperTest, TheStemHoldsItsPageAndTheSeparatorFollowsTheStemsText) {
    signIn("10001");
    open();
    for (const auto& [row, gap] : {std::pair{5, 55.0}, std::pair{6, 25.0}}) {
        auto cell = page(row);
        ASSERT_TRUE(cell) << row;
        auto stem = cell->questionWeb();
        EXPECT_GE(stem->frame().height(), stem->pageHeight()) << row;
        const ui::Rect line = cell->line()->frame();
        EXPECT_EQ(line.y(), stem->frame().maxY() + gap) << row;
        const ui::Rect letter = cell->radionBtn(0)->frame();
        // Touching edges do not count as crossing, nor does a separator of zero height.
        EXPECT_FALSE(line.height() > 0 && line.maxY() > letter.minY() && line.minY() < letter.maxY())
            << row << ": the separator at " << line.y() << " crosses the letter A at " << letter.y();
    }
}

TEST_F(PaperTest, PagingPastAnUntouchedSavedAnswerSendsNothingAndATickAddsToIt) {
    signIn("10001");
    open();
    page(1);
    swipeForward();
    EXPECT_TRUE(answers().empty());

    page(1)->mulBtn(2)->tap();
    settle();
    swipeForward();
    // Comparing the whole list also proves that the two swipes and the tap led to a single
    // request.
    EXPECT_EQ(answers(), std::vector<std::string>{"500012=A、B、C、"});
    // What the page shows is what was sent: unticking a saved letter shows it unticked.
    auto ticked = page(1);
    ticked->mulBtn(0)->tap();
    settle();
    EXPECT_EQ(page(1)->mulBtn(0)->currentBackgroundImage()->name(), "s_rectangle_border@2x.png");
}

TEST_F(PaperTest, AChangedSingleChoiceReplacesTheSavedAnswer) {
    signIn("10001");
    auto paper = open();
    page(0)->radionBtn(0)->tap();
    settle();
    // A single choice is sent by the tap itself; no swipe is needed as in the multiple-choice
    // test.
    EXPECT_EQ(answers(), std::vector<std::string>{"500011=A"});
    EXPECT_EQ((*paper->textPaperArray())[0]->QuesUserAnswer().text(), "A");
    auto redrawn = page(0);
    EXPECT_EQ(redrawn->radionBtn(0)->currentBackgroundImage()->name(), "s_circle_fill@2x.png");
    EXPECT_EQ(redrawn->radionBtn(2)->currentBackgroundImage()->name(), "s_circle_border@2x.png");
}

// Stays with the fixture's student 10003. Here 0 means no answered question, yet the page label
// still starts at 1.
TEST_F(PaperTest, APaperWithoutAnswersOpensAtItsFirstQuestion) {
    auto paper = open();
    EXPECT_EQ(paper->LastAnsNum(), 0);
    EXPECT_EQ(paper->pageCollection()->contentOffset().x, 0);
    EXPECT_EQ(paper->rightCountLab()->text(), "1");
}

TEST_F(PaperTest, CountdownAndTimeUsedTexts) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. The countdown leaves minutes and seconds
    // unpadded, while the time used pads both to two digits.
    EXPECT_EQ(TextPaperViewController::countdownText(3725), "1:2:5");
    EXPECT_EQ(TextPaperViewController::usedTimeText(3725), "1:02:05");
    EXPECT_EQ(TextPaperViewController::countdownText(5400), "1:30:0");
    EXPECT_EQ(TextPaperViewController::usedTimeText(0), "0:00:00");
}

TEST_F(PaperTest, ARealExamCountsDownAndItsSheetGetsTheTimeUsed) {
    auto paper = open("700002", "1", 5400);
    EXPECT_EQ(paper->timeLab()->text(), "1:30:0");
    advance(1);
    EXPECT_EQ(paper->timeLab()->text(), "1:29:59");
    advance(598);
    // The clock ticks once as the paper appears, showing the full 1:30:0, so 1 + 598 seconds later
    // it has ticked 600 times.
    EXPECT_EQ(paper->tureTime(), "0:10:00"); // 600 ticks
    paper->sheetButton()->tap();
    settle();
    auto sheet = std::dynamic_pointer_cast<AnswerViewController>(top());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->time(), "0:10:00");
    EXPECT_EQ(sheet->proId().text(), "700002");
    advance(120);
    sheet->goBack();
    settle();
    advance(299);
    // The 120 seconds spent on the sheet do not count. Coming back ticks once more, so 600 + 1 +
    // 299 = 900 seconds, or 15 minutes.
    EXPECT_EQ(paper->tureTime(), "0:15:00");
}

TEST_F(PaperTest, ACountdownStopsAtZeroAndThePaperCanStillBeHandedIn) {
    auto paper = open("700002", "1", 2);
    advance(5);
    EXPECT_EQ(paper->timeLab()->text(), "0:0:0");
    // Time used stops at the 2 seconds allowed, although 5 have passed.
    EXPECT_EQ(paper->tureTime(), "0:00:02");
    EXPECT_FALSE(paper->timer());
    paper->sheetButton()->tap();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<AnswerViewController>(top()));
}

TEST_F(PaperTest, ADailyPaperCountsUp) {
    auto paper = open("700007");
    EXPECT_EQ(paper->timeLab()->text(), "00:00");
    advance(1);
    EXPECT_EQ(paper->timeLab()->text(), "00:01");
}

TEST_F(PaperTest, LeavingWhileThePaperLoadsClosesTheIndicator) {
    injectFault(std::string(kService) + "GetQuestionTestIdNumInfo",
                server::Fault::of(server::Fault::Kind::Delay));
    auto screen = std::make_shared<TextPaperViewController>();
    screen->setTestPPKID(core::Value("700002"));
    // Pushed directly because open() would settle, and the test needs the moment while the reply
    // is still held back.
    m_nav->pushViewController(screen, true);
    core::RunLoop::main().runUntil([] { return ui::ProgressHud::shared().isVisible(); }, 5);
    EXPECT_TRUE(ui::ProgressHud::shared().isVisible());
    screen->backButton()->tap();
    ui::AlertCenter::shared().answer("确定");
    // Checked without settling: leaving must close the indicator at once, not when the reply
    // comes.
    EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
    EXPECT_EQ(top(), m_root);
    // Lets the held reply arrive after its screen has been left, before the test ends.
    server().releaseDelayed();
    settle();
}

TEST_F(PaperTest, TheSheetOfAPaperNotYetLoadedStillCarriesThePaperId) {
    injectFault(std::string(kService) + "GetQuestionTestIdNumInfo", server::Fault{});
    auto paper = open();
    EXPECT_FALSE(paper->pageCollection());
    // Tapped with no questions loaded, so marking must cope with an empty paper.
    paper->markButton()->tap();
    paper->sheetButton()->tap();
    settle();
    auto sheet = std::dynamic_pointer_cast<AnswerViewController>(top());
    ASSERT_TRUE(sheet);
    // The id comes from what open() set, since no question has loaded to supply it.
    EXPECT_EQ(sent("GetTestPaperAnswerCard", "TestPPKID"), std::vector<std::string>{"700002"});
}
