/*
 * Follows a paper from its question screen to the answer sheet, through the hand-in and on to the
 * report, and back again by the back arrow. The sheet draws one numbered circle per question from
 * a card it reads from the server, and handing in sends the paper and opens the report on top.
 * Most tests clear the request log once the screens they need are open, then count requests to
 * prove what was sent, how often and in which order. Delayed and failed replies are injected
 * before the action that triggers them. The last test covers the plain sheet, which is given only
 * a number of questions.
 */
#include "PracticeFixture.h"

#include "client/QuestionBank/Practice/AnswerViewController.h"
#include "client/QuestionBank/Practice/DatiCollectionViewCell.h"
#include "client/QuestionBank/Practice/DaTiKa.h"
#include "client/QuestionBank/Practice/TextPaperViewController.h"
#include "client/QuestionBank/Practice/ZhuanXiangTextController.h"
#include "client/QuestionBank/Review/JieXiFavorites.h"
#include "client/QuestionBank/Review/JieXiViewController.h"

#include <functional>

namespace {

// The helpers act on whatever screen is on top of the window, so a test has to know where it
// stands before it calls handIn() or back().
class AnswerSheetTest : public PracticeTest {
protected:
    // A practice on node 100001: single, multiple, single, multiple, single choice.
    std::shared_ptr<ZhuanXiangTextController> practise() {
        auto practice = std::make_shared<ZhuanXiangTextController>();
        practice->setPro(core::Value("1401"));
        practice->setTittleName("金融市场基础知识（上）");
        practice->setLever(core::Value("0"));
        practice->setItemID(core::Value("100001"));
        return push(practice);
    }
    // Ticks one letter of a multiple choice question; both numbers count from 0. It presses the
    // multiple choice buttons, so it suits rows 1 and 3 of the practice above.
    void tick(ZhuanXiangTextController& practice, int row, int number) {
        // A page is as wide as the screen, so question 4 (row 3) starts at three widths. The page
        // must settle before its cell can be asked for.
        practice.pageCollection()->setContentOffset({row * ui::Screen::width(), 0});
        settle();
        std::dynamic_pointer_cast<CustomDatiCollectionViewCell>(
            practice.pageCollection()->cellForItemAtIndexPath({0, row}))
            ->mulBtn(number)
            ->tap();
        settle();
    }
    // Gives null when something other than the answer sheet came up, so callers assert on the
    // result before using it.
    std::shared_ptr<AnswerViewController> openSheet(ZhuanXiangTextController& practice) {
        practice.sheetButton()->tap();
        settle();
        return std::dynamic_pointer_cast<AnswerViewController>(top());
    }
    // Taps the sheet's 提交查看结果; answers whether it warned of undone questions (confirmed then).
    bool handIn() {
        auto button = ui::query::findTappableByText(m_window, "提交查看结果");
        if (!button || !ui::query::tap(button)) {
            // Recorded with ADD_FAILURE because the fatal ASSERT macros return without a value and
            // cannot be used in a function that returns bool.
            ADD_FAILURE() << "no 提交查看结果 to tap";
            return false;
        }
        settle();
        // Noted before the alert is answered, since answering takes it away.
        const bool warned = alert() != nullptr;
        if (warned) ui::AlertCenter::shared().answer("确定");
        settle();
        return warned;
    }
    // The back arrow of the screen on top.
    void back() {
        // A failed ASSERT here leaves only this helper and the test goes on, so callers check
        // top() afterwards.
        ASSERT_TRUE(ui::query::tapAt(m_window, {20, 40}));
        settle();
    }
    // Null when the row has no cell of the expected type.
    static std::shared_ptr<ui::Button> circle(ui::CollectionView& grid, int row) {
        auto cell = std::dynamic_pointer_cast<DatiCollectionViewCell>(grid.cellForItemAtIndexPath({0, row}));
        return cell ? cell->daTiimg() : nullptr;
    }
};

} // namespace

TEST_F(AnswerSheetTest, TheSheetShowsAnsweredAndMarkedQuestions) {
    auto practice = practise();
    tick(*practice, 1, 0);
    tick(*practice, 3, 1);
    // The mark button marks the question being shown, so the practice is moved to the third one
    // first.
    practice->pageCollection()->setContentOffset({2 * ui::Screen::width(), 0});
    settle();
    practice->markButton()->tap();
    auto sheet = openSheet(*practice);
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->array().size(), 5u);
    auto& grid = *sheet->collectionView();
    struct Expected {
        const char* image;
        ui::Color title;
    };
    const ui::Color accent = ui::Color::rgb(41, 204, 216);
    // Questions 2 and 4 were ticked and have filled circles with white numbers, question 3 was
    // only marked and has the yellow border, and 1 and 5 are untouched.
    const Expected expected[] = {{"l_circle_border@3x.png", accent},
                                 {"s_circle_fill@3x.png", ui::Color::white()},
                                 {"yellow_border_marker_icon@3x.png", accent},
                                 {"s_circle_fill@3x.png", ui::Color::white()},
                                 {"l_circle_border@3x.png", accent}};
    for (int row = 0; row < 5; ++row) {
        auto button = circle(grid, row);
        ASSERT_TRUE(button) << row;
        EXPECT_EQ(button->currentTitle(), std::to_string(row + 1));
        EXPECT_EQ(button->currentBackgroundImage()->name(), expected[row].image) << row;
        EXPECT_EQ(button->currentTitleColor(), expected[row].title) << row;
    }
}

TEST_F(AnswerSheetTest, ANumberLeadsBackToItsQuestion) {
    auto practice = practise();
    auto sheet = openSheet(*practice);
    ASSERT_TRUE(sheet);
    circle(*sheet->collectionView(), 3)->tap();
    settle();
    EXPECT_EQ(top(), practice);
    // The index counts from 0 and the label from 1, so the circle titled 4 gives index 3, an
    // offset of three widths and the text "4".
    EXPECT_EQ(practice->answerIndex(), 3);
    EXPECT_EQ(practice->pageCollection()->contentOffset().x, 3 * ui::Screen::width());
    EXPECT_EQ(practice->rightCountLab()->text(), "4");
}

TEST_F(AnswerSheetTest, UndoneQuestionsAreWarnedAboutBeforeHandingIn) {
    auto practice = practise();
    auto sheet = openSheet(*practice);
    clearRequestLog();
    // Called directly, without the button, so the alert can be examined before it is answered.
    sheet->gotiJiao();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "温馨提示");
    EXPECT_EQ(alert()->message(), "你还有题目未做完，确定交卷吗？");
    // Choosing to go on with the questions must send nothing and leave the sheet open.
    ui::AlertCenter::shared().answer("继续做题");
    settle();
    EXPECT_EQ(count("GetTestPaperSubmit"), 0);
    EXPECT_EQ(top(), sheet);

    advance(42);
    sheet->gotiJiao();
    ui::AlertCenter::shared().answer("确定");
    settle();
    EXPECT_EQ(sent("GetTestPaperSubmit", "TestPaperID"), std::vector<std::string>{sheet->proId().text()});
    // The 42 passed while the sheet covered the questions, and that time is not counted: the
    // practice still stands at 00:00.
    EXPECT_EQ(sent("GetTestPaperSubmit", "TestTime"), std::vector<std::string>{"00:00"});
    auto report = std::dynamic_pointer_cast<JieXiViewController>(top());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->tittleName(), "金融市场基础知识（上）");
    EXPECT_EQ(report->TestPPKID().text(), sheet->proId().text());
}

// A paper is handed in once. Back from its report, 提交查看结果 on the same sheet opens the report again
// without a warning or a second hand-in, and so does a sheet opened later from the questions, whose
// clock stays where the hand-in stopped it. Practice sets and test papers alike.
TEST_F(AnswerSheetTest, APaperHandedInIsNotHandedInAgainAndItsClockStaysStopped) {
    // Both openers return the common QuestionPager type, so the same steps run once for a practice
    // set and once for a test paper.
    const std::function<std::shared_ptr<QuestionPager>()> openers[] = {
        [this] { return practise(); },
        [this] {
            auto paper = std::make_shared<TextPaperViewController>();
            paper->setTestPPKID(core::Value("700002"));
            paper->setDaoJiShi(core::Value("1"));
            paper->setTureExamTextTime(5400);
            return push(paper);
        }};
    for (const auto& open : openers) {
        // Drops the screens left by the previous round, so that top() and the search for the
        // button see only this paper.
        m_nav->popToRootViewController(false);
        settle();
        const auto screen = open();
        SCOPED_TRACE(screen->className());
        clearRequestLog();
        // Time passes on the questions themselves, before the sheet covers them, so the clock has
        // moved when the paper is handed in.
        advance(29);
        screen->sheetButton()->tap();
        settle();
        auto sheet = std::dynamic_pointer_cast<AnswerViewController>(top());
        ASSERT_TRUE(sheet);
        // Nothing has been answered, so the first hand-in must warn. From here on a false result
        // means that the sheet knew the paper was already in.
        EXPECT_TRUE(handIn());
        ASSERT_TRUE(std::dynamic_pointer_cast<JieXiViewController>(top()));
        ASSERT_EQ(count("GetTestPaperSubmit"), 1);
        const std::string handedIn = sent("GetTestPaperSubmit", "TestTime").front();

        back();
        ASSERT_EQ(top(), sheet);
        advance(13);
        EXPECT_FALSE(handIn());
        auto report = std::dynamic_pointer_cast<JieXiViewController>(top());
        ASSERT_TRUE(report);
        // The report opened the second time is for the same paper, although nothing was sent to
        // get it.
        EXPECT_EQ(report->TestPPKID().text(), sheet->proId().text());
        EXPECT_EQ(count("GetTestPaperSubmit"), 1);
        EXPECT_EQ(count("GetTestPaperAnswerCard"), 3); // the sheet's, then each report's

        // The first step leaves the report for the sheet, the second leaves the sheet for the
        // questions.
        back();
        back();
        ASSERT_EQ(top(), screen);
        const std::string shown = screen->timeLab()->text();
        advance(10);
        EXPECT_EQ(screen->timeLab()->text(), shown);
        // The time the screen keeps is the very text that was sent, so neither the wait on the
        // sheet nor the one on the questions was added.
        EXPECT_EQ(screen->tureTime(), handedIn);
        screen->sheetButton()->tap();
        settle();
        // This sheet was opened after the hand-in, so the question screen must remember it; a note
        // kept only in the first sheet would be lost here.
        EXPECT_FALSE(handIn());
        EXPECT_TRUE(std::dynamic_pointer_cast<JieXiViewController>(top()));
        EXPECT_EQ(count("GetTestPaperSubmit"), 1);
    }
}

// A paper handed in takes no more answers. Back at its questions, from its report or through its sheet
// opened again, a letter tapped or ticked changes nothing on the page and sends nothing, and neither
// does a swipe on to the next question. Practice sets and test papers alike.
TEST_F(AnswerSheetTest, AHandedInPaperTakesNoMoreAnswers) {
    const std::function<std::shared_ptr<QuestionPager>()> openers[] = {
        [this] { return practise(); },
        [this] {
            auto paper = std::make_shared<TextPaperViewController>();
            paper->setTestPPKID(core::Value("700002"));
            return push(paper);
        }};
    // What a page shows of its letters: each visible button's picture and title colour.
    const auto pageShows = [](QuestionPager& screen, int row) {
        // Stays empty when the page has no cell. Two empty lists compare equal, so the caller also
        // asserts that the page exists.
        std::vector<std::string> shown;
        auto page = std::dynamic_pointer_cast<CustomDatiCollectionViewCell>(
            screen.pageCollection()->cellForItemAtIndexPath({0, row}));
        if (!page) return shown;
        // There may be fewer single choice buttons than multiple choice ones, so the index is
        // checked before radionBtn() is asked, and null entries are skipped below. Hidden buttons
        // are left out, which leaves the set that belongs to the question.
        for (int i = 0; i < CustomDatiCollectionViewCell::kMulButtons; ++i)
            for (auto button :
                 {i < CustomDatiCollectionViewCell::kRadioButtons ? page->radionBtn(i) : nullptr,
                  page->mulBtn(i)})
                if (button && !button->isHidden())
                    shown.push_back(
                        button->currentBackgroundImage()->name() +
                        (button->currentTitleColor() == ui::Color::white() ? " white" : " other"));
        return shown;
    };
    // Taps a letter of every question, and swipes on from the first.
    const auto tryToAnswer = [&](QuestionPager& screen) {
        const double w = ui::Screen::width();
        for (int row = 0; row < static_cast<int>(screen.textPaperArray()->size()); ++row) {
            SCOPED_TRACE(row);
            screen.pageCollection()->setContentOffset({row * w, 0});
            settle();
            const auto before = pageShows(screen, row);
            auto page = std::dynamic_pointer_cast<CustomDatiCollectionViewCell>(
                screen.pageCollection()->cellForItemAtIndexPath({0, row}));
            ASSERT_TRUE(page);
            // Two different letters are tried, so one that happened to be chosen already cannot
            // hide a change.
            for (int letter : {1, 2}) {
                const bool multiple =
                    (*screen.textPaperArray())[static_cast<std::size_t>(row)]->isMultipleChoice();
                (multiple ? page->mulBtn(letter) : page->radionBtn(letter))->tap();
                settle();
            }
            EXPECT_EQ(top(), screen.shared_from_this());
            // A tap must not turn the page either: the offset stays at this question's own
            // multiple of the width.
            EXPECT_EQ(screen.pageCollection()->contentOffset().x, row * w);
            EXPECT_EQ(pageShows(screen, row), before);
        }
        screen.pageCollection()->setContentOffset({0, 0});
        settle();
        // A drag of 170 to the left, starting from the first question so that there is a next one
        // to move to.
        screen.pageCollection()->drag({250, 300}, {80, 300});
        settle();
    };
    for (const auto& open : openers) {
        m_nav->popToRootViewController(false);
        settle();
        const auto screen = open();
        SCOPED_TRACE(screen->className());
        ASSERT_FALSE(screen->textPaperArray()->empty());
        screen->sheetButton()->tap();
        settle();
        handIn();
        ASSERT_TRUE(std::dynamic_pointer_cast<JieXiViewController>(top()));
        // From here on the log holds only what the attempts below send, so the count of answers at
        // the end must be 0 for both ways back.
        clearRequestLog();

        // Back from the report, back from the sheet.
        back();
        back();
        ASSERT_EQ(top(), screen);
        tryToAnswer(*screen);

        // The sheet opened again, and its first number.
        screen->sheetButton()->tap();
        settle();
        auto sheet = std::dynamic_pointer_cast<AnswerViewController>(top());
        ASSERT_TRUE(sheet);
        // The second way back: a number on the reopened sheet leads to its question, where
        // answering must be refused just the same.
        circle(*sheet->collectionView(), 0)->tap();
        settle();
        ASSERT_EQ(top(), screen);
        tryToAnswer(*screen);
        EXPECT_EQ(count("GetTestPaperAnsSingle"), 0);
    }
}

// A hand-in the server did not take is not taken for done: the sheet sends it again.
TEST_F(AnswerSheetTest, AHandInThatFailedIsSentAgain) {
    auto practice = practise();
    auto sheet = openSheet(*practice);
    clearRequestLog();
    injectFault(std::string(kService) + "GetTestPaperSubmit",
                server::Fault::of(server::Fault::Kind::Http500));
    EXPECT_TRUE(handIn());
    // The report opens even when the server refuses the hand-in, so one step back returns to the
    // sheet.
    back();
    ASSERT_EQ(top(), sheet);
    // The injected error struck only the first request. This second hand-in warns again, is sent
    // and succeeds, so the third attempt below opens the report with the count still at 2.
    EXPECT_TRUE(handIn());
    EXPECT_EQ(count("GetTestPaperSubmit"), 2);
    back();
    EXPECT_FALSE(handIn());
    EXPECT_EQ(count("GetTestPaperSubmit"), 2);
}

TEST_F(AnswerSheetTest, TheReportReadsThePaperOnlyOnceTheSubmissionIsAnswered) {
    auto practice = practise();
    auto sheet = openSheet(*practice);
    // Removes the card request the sheet made when it opened, so the counts below belong to the
    // report.
    clearRequestLog();
    injectFault(std::string(kService) + "GetTestPaperSubmit", server::Fault::of(server::Fault::Kind::Delay));
    // Hands in directly, past the warning about undone questions.
    sheet->getTiJiaoRequest();
    core::RunLoop::main().runUntil([&] { return count("GetTestPaperSubmit") == 1; }, 5);
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<JieXiViewController>(top()));
    // The report is already on screen while the reply to the hand-in is held back. Reading the
    // card now could fetch results from before the paper was marked, so it must wait.
    EXPECT_EQ(count("GetTestPaperAnswerCard"), 0);
    server().releaseDelayed();
    settle();
    EXPECT_EQ(count("GetTestPaperAnswerCard"), 1);
    auto report = std::dynamic_pointer_cast<JieXiViewController>(top());
    EXPECT_EQ(report->array().size(), 5u);
}

TEST_F(AnswerSheetTest, TheSheetReadsTheCardOnlyOnceAnAnswerStillOnItsWayIsStored) {
    auto practice = practise();
    clearRequestLog();
    // The server stores the answer late: the sheet opened meanwhile must not read the card before it.
    injectFault(std::string(kService) + "GetTestPaperAnsSingle",
                server::Fault::of(server::Fault::Kind::Delay));
    // Answers the first question without a tap; its request is the one held back.
    practice->buttonActionreturnWithSection(0, 0, 0);
    core::RunLoop::main().runUntil([&] { return count("GetTestPaperAnsSingle") == 1; }, 5);
    auto sheet = openSheet(*practice);
    ASSERT_TRUE(sheet);
    // The sheet is open and has settled, yet it has asked for nothing. The read happens once,
    // after the answer's reply is released.
    EXPECT_EQ(count("GetTestPaperAnswerCard"), 0);
    server().releaseDelayed();
    settle();
    EXPECT_EQ(count("GetTestPaperAnswerCard"), 1);
    EXPECT_EQ(sheet->array().size(), 5u);
}

TEST_F(AnswerSheetTest, ACardLongerThanTheQuestionListIsDrawnUnmarked) {
    auto sheet = std::make_shared<AnswerViewController>();
    // There is no question screen here, so the sheet has only the card to go by and nothing that
    // could say which questions are marked.
    sheet->setProId(core::Value("700002"));
    sheet->setPageStr("1");
    push(sheet);
    ASSERT_EQ(sheet->array().size(), 10u);
    // The last of the ten circles, counted from 0.
    auto button = circle(*sheet->collectionView(), 9);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentBackgroundImage()->name(), "l_circle_border@3x.png");
    // Without a question screen below, a number leads nowhere.
    button->tap();
    settle();
    EXPECT_EQ(top(), sheet);
}

TEST_F(AnswerSheetTest, AnEmptyCardHandsInWithoutAWarning) {
    injectFault(std::string(kService) + "GetTestPaperAnswerCard",
                server::Fault::of(server::Fault::Kind::BareText));
    auto sheet = std::make_shared<AnswerViewController>();
    sheet->setProId(core::Value("700002"));
    push(sheet);
    // With no card entries no question can count as undone, so handing in goes straight to the
    // server without an alert.
    EXPECT_TRUE(sheet->array().empty());
    sheet->gotiJiao();
    settle();
    EXPECT_FALSE(alert());
    EXPECT_EQ(count("GetTestPaperSubmit"), 1);
}

TEST_F(AnswerSheetTest, ThePlainSheetLeadsBackToItsAnalysisScreen) {
    auto analysis = push(std::make_shared<JieXiFavorites>());
    auto sheet = std::make_shared<DaTiKa>();
    // This sheet reads no card: the number set here decides how many circles are drawn, titled 1
    // to 4.
    sheet->setArrayCount(4);
    push(sheet);
    auto button = circle(*sheet->collectionView(), 2);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "3");
    button->tap();
    settle();
    EXPECT_EQ(top(), analysis);
    // Index 2 belongs to the circle titled 3.
    EXPECT_EQ(analysis->answerIndex(), 2);

    // With no count set, the grid has no circles and goBack() still returns to the screen below.
    auto empty = std::make_shared<DaTiKa>();
    push(empty);
    EXPECT_EQ(empty->collectionView()->numberOfItemsInSection(0), 0);
    empty->goBack();
    settle();
    EXPECT_EQ(top(), analysis);
}
