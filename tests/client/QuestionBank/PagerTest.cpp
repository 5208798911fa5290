/*
 * Drives the practice pager with taps, drags and offset changes, then checks which answers were
 * sent, where the pager stands and which screen is on top. open() pushes a practice screen and
 * stores it in m_practice, which the page, swipe and mark helpers dereference, so it has to run
 * before them. answers() is cumulative and lists each sent answer as "question=letters" in sending
 * order, which is why the expected lists grow within a test. Rows and option numbers count from 0,
 * while the page counter shown to the student counts from 1.
 */
#include "PracticeFixture.h"

#include "client/QuestionBank/Practice/AnswerViewController.h"
#include "client/QuestionBank/Practice/ZhuanXiangTextController.h"
#include "platform/ui/TabBar.h"

namespace {

// Node 100001 (a subject of project 1401) draws 500001 to 500005: single, multiple, single,
// multiple, single choice. Node 100012 holds one multiple-choice question, 100007 one single-choice.
class PagerTest : public PracticeTest {
protected:
    std::shared_ptr<ZhuanXiangTextController> open(const char* level = "0", const char* node = "100001") {
        auto practice = std::make_shared<ZhuanXiangTextController>();
        practice->setPro(core::Value("1401"));
        practice->setTittleName("金融市场基础知识（上）");
        practice->setLever(core::Value(level));
        practice->setItemID(core::Value(node));
        // The member is a second owner of the screen besides the returned pointer, so a test that
        // expects the screen to be destroyed must reset it.
        m_practice = push(practice);
        return practice;
    }
    // Gives null when there is no cell of this type at the row. The helpers below dereference the
    // result unchecked, so the row has to be on show first, usually through showPage().
    std::shared_ptr<CustomDatiCollectionViewCell> page(int row) {
        return std::dynamic_pointer_cast<CustomDatiCollectionViewCell>(
            m_practice->pageCollection()->cellForItemAtIndexPath({0, row}));
    }
    // Option 0 is A, so number 1 answers B.
    void tapSingle(int row, int number) {
        page(row)->radionBtn(number)->tap();
        settle();
    }
    // Toggles: a second tick of the same option takes its letter away again.
    void tick(int row, int number) {
        page(row)->mulBtn(number)->tap();
        settle();
    }
    double width() const { return ui::Screen::width(); }
    // A swipe over the pager: forward moves to the next page, backward to the previous one.
    void swipe(bool forward, double distance = 170) {
        // The default distance moves the finger between x 250 and x 80, enough to turn the page;
        // tests that want the page to stay pass a shorter one.
        const double y = 300;
        if (forward)
            m_practice->pageCollection()->drag({250, y}, {250 - distance, y});
        else
            m_practice->pageCollection()->drag({80, y}, {80 + distance, y});
        settle();
    }
    // Jumps straight to the row's offset without a drag, so row 3 starts at three page widths. Use
    // swipe() where the gesture itself is what matters.
    void showPage(int row) {
        m_practice->pageCollection()->setContentOffset({row * width(), 0});
        settle();
    }
    std::string markIcon() const { return m_practice->markIcon()->imageName(); }

    std::shared_ptr<ZhuanXiangTextController> m_practice;
};

} // namespace

TEST_F(PagerTest, TheLevelPicksTheKeyThatCarriesTheNodeAndFiveQuestionsAreAskedFor) {
    open("2", "88");
    // Comparing with a one-element list also proves that the set was asked for exactly once.
    EXPECT_EQ(sent("GetQuestionNum", "NumCCId"), std::vector<std::string>{"88"});
    for (const char* key : {"NumSId", "NumCId", "NumKId", "QType", "QCulty", "QIsTop"})
        EXPECT_EQ(sent("GetQuestionNum", key), std::vector<std::string>{""}) << key;
    EXPECT_EQ(sent("GetQuestionNum", "Numval"), std::vector<std::string>{"5"});
    EXPECT_EQ(sent("GetQuestionNum", "Pro"), std::vector<std::string>{"1401"});
    EXPECT_EQ(count("GetWrongQuestionTest"), 0);
}

TEST_F(PagerTest, AWrongQuestionNodeDrawsItsSetFromTheWrongQuestions) {
    // Built by hand because open() sets a level and an item, while here the key id and key type
    // select the wrong questions as the source. m_practice stays null, so the page helpers cannot
    // be used in this test.
    auto practice = std::make_shared<ZhuanXiangTextController>();
    practice->setKeyID(core::Value("100001"));
    practice->setKeyType(core::Value("0"));
    practice->setPro(core::Value("1401"));
    push(practice);
    EXPECT_EQ(count("GetQuestionNum"), 0);
    EXPECT_EQ(sent("GetWrongQuestionTest", "Numval"), std::vector<std::string>{"5"});
    EXPECT_EQ(sent("GetWrongQuestionTest", "KeyID"), std::vector<std::string>{"100001"});
}

TEST_F(PagerTest, PageTrackingFollowsTheHalfWayRule) {
    auto practice = open();
    ASSERT_EQ(practice->textPaperArray()->size(), 5u);
    EXPECT_EQ(practice->rightCountLab()->text(), "1");
    EXPECT_EQ(practice->rightPageLab()->text(), "/ 5");
    struct Case {
        double pages;
        int page;
        int leftEdge;
    };
    // The current page is the offset in pages plus a half, rounded down, plus 1: 0.4 gives 1, 0.5
    // gives 2, 1.2 gives 2. It is not limited to the set, so 4.6 gives 6 with five questions.
    // hzpageIndex() rounds the plain offset down, so 4.6 gives 4.
    for (const Case& c :
         {Case{0.4, 1, 0}, Case{0.5, 2, 0}, Case{1.2, 2, 1}, Case{0, 1, 0}, Case{4.6, 6, 4}}) {
        practice->pageCollection()->setContentOffset({c.pages * width(), 0});
        EXPECT_EQ(practice->currentPage(), c.page) << c.pages;
        EXPECT_EQ(practice->rightCountLab()->text(), std::to_string(c.page)) << c.pages;
        EXPECT_EQ(practice->hzpageIndex(), c.leftEdge) << c.pages;
    }
}

TEST_F(PagerTest, AOneQuestionSetKeepsItsCounterAndOpensTheSheetOnceOnAnAnswer) {
    auto practice = open("3", "100007");
    ASSERT_EQ(practice->textPaperArray()->size(), 1u);
    // By the half-way rule 0.7 would count as page 2. With one question the tracking is off: the
    // page stays at its initial 0 and the label at "1".
    practice->pageCollection()->setContentOffset({0.7 * width(), 0});
    EXPECT_EQ(practice->currentPage(), 0);
    EXPECT_EQ(practice->rightCountLab()->text(), "1");
    practice->pageCollection()->setContentOffset({0, 0});
    settle();

    tapSingle(0, 1);
    EXPECT_EQ(answers(), std::vector<std::string>{"500005=B"});
    ASSERT_TRUE(std::dynamic_pointer_cast<AnswerViewController>(top()));
    // Root, practice and one sheet: a second sheet pushed by the same answer would make four.
    EXPECT_EQ(m_nav->viewControllers().size(), 3u);
}

TEST_F(PagerTest, ASingleChoiceAnswerIsSentAtOnceAndMovesOn) {
    auto practice = open();
    showPage(2);
    tapSingle(2, 1);
    EXPECT_EQ(answers(), std::vector<std::string>{"500003=B"});
    // Answering row 2 scrolls the pager on to row 3 by itself, with no swipe.
    EXPECT_EQ(practice->pageCollection()->contentOffset().x, 3 * width());
    EXPECT_EQ(top(), practice);
    EXPECT_TRUE((*practice->textPaperArray())[2]->isDaTi());
    // The chosen letter is drawn white on the filled circle when the page comes back.
    showPage(2);
    EXPECT_EQ(page(2)->radionBtn(1)->currentBackgroundImage()->name(), "s_circle_fill@2x.png");
    EXPECT_EQ(page(2)->radionBtn(1)->currentTitleColor(), ui::Color::white());
    EXPECT_EQ(page(2)->radionBtn(0)->currentBackgroundImage()->name(), "s_circle_border@2x.png");

    // A second tap on the chosen letter sends it again and moves on again.
    tapSingle(2, 1);
    EXPECT_EQ(answers(), (std::vector<std::string>{"500003=B", "500003=B"}));
}

TEST_F(PagerTest, TheLastAnswerOpensTheSheetWhoseBackArrowReturnsToTheLastQuestion) {
    auto practice = open();
    showPage(4);
    tapSingle(4, 3);
    EXPECT_EQ(answers().back(), "500005=D");
    auto sheet = std::dynamic_pointer_cast<AnswerViewController>(top());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->pageStr(), "5");
    // Compares the pointers, not the contents: the sheet works on the practice's own question
    // list, so a change made through one is seen by the other.
    EXPECT_EQ(sheet->textPaperArray(), practice->textPaperArray());
    EXPECT_EQ(sheet->proId().text(), (*practice->textPaperArray())[0]->TestPaperID().text());

    sheet->goBack();
    settle();
    EXPECT_EQ(top(), practice);
    // answerIndex() counts from 0, so question 5 is index 4, matching the offset of four page
    // widths below.
    EXPECT_EQ(practice->answerIndex(), 4);
    EXPECT_EQ(practice->pageCollection()->contentOffset().x, 4 * width());
}

TEST_F(PagerTest, TicksAreSentOnAForwardSwipeButNotOnABackwardOne) {
    auto practice = open();
    showPage(1);
    tick(1, 2);
    tick(1, 0);
    EXPECT_TRUE(answers().empty());
    // Letters are kept in the order they were ticked, not sorted, and are sent joined in that same
    // order.
    EXPECT_EQ(practice->mulAnswer(1), (std::vector<std::string>{"C、", "A、"}));

    swipe(true);
    EXPECT_EQ(practice->pageCollection()->contentOffset().x, 2 * width());
    EXPECT_EQ(answers(), std::vector<std::string>{"500002=C、A、"});

    swipe(false);
    EXPECT_EQ(answers().size(), 1u);
    // Back and forward again without changes sends the same letters again.
    swipe(true);
    EXPECT_EQ(answers(), (std::vector<std::string>{"500002=C、A、", "500002=C、A、"}));
}

TEST_F(PagerTest, UntickingRemovesALetterAndTickingAgainPutsItLast) {
    auto practice = open();
    showPage(1);
    // The list goes A, then A C, then A C D; the second tap on option 2 leaves A D, and the third
    // appends C again, giving A D C.
    for (int number : {0, 2, 3, 2, 2})
        tick(1, number);
    EXPECT_EQ(practice->mulAnswer(1), (std::vector<std::string>{"A、", "D、", "C、"}));
    EXPECT_EQ(page(1)->mulBtn(2)->currentBackgroundImage()->name(), "s_rectangle_fill@2x.png");
    EXPECT_EQ(page(1)->mulBtn(1)->currentBackgroundImage()->name(), "s_rectangle_border@2x.png");
}

TEST_F(PagerTest, AForwardSwipeFromAnUntickedMultipleChoicePageSendsAnEmptyAnswer) {
    open();
    showPage(1);
    swipe(true);
    // Leaving the page forward sends even when nothing is ticked, so the question id goes out with
    // no letters after it.
    EXPECT_EQ(answers(), std::vector<std::string>{"500002="});
}

TEST_F(PagerTest, TicksNotYetSentGoOutBeforeTheSheetAndBeforeLeaving) {
    auto practice = open();
    showPage(3);
    tick(3, 1);
    practice->sheetButton()->tap();
    settle();
    EXPECT_EQ(answers(), std::vector<std::string>{"500004=B、"});
    std::dynamic_pointer_cast<AnswerViewController>(top())->goBack();
    settle();

    // Nothing changed since: the sheet does not send it again; a change is sent on leaving.
    practice->sheetButton()->tap();
    settle();
    EXPECT_EQ(answers().size(), 1u);
    std::dynamic_pointer_cast<AnswerViewController>(top())->goBack();
    settle();
    // The earlier B is still ticked after the return from the sheet, so the answer sent on leaving
    // is the whole list, B and D, not just the new letter.
    tick(3, 3);
    practice->backButton()->tap();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "您确定要退出答题吗");
    // The screen is left only on this confirmation; the changed answer has to be sent on the way
    // out, since no swipe or sheet will follow.
    ui::AlertCenter::shared().answer("确定");
    settle();
    EXPECT_EQ(answers(), (std::vector<std::string>{"500004=B、", "500004=B、D、"}));
    EXPECT_EQ(top(), m_root);
}

TEST_F(PagerTest, AOneQuestionMultipleChoiceSetIsSentBeforeItsSheet) {
    auto practice = open("3", "100012");
    ASSERT_EQ(practice->textPaperArray()->size(), 1u);
    tick(0, 0);
    // With a single page there is no next one to swipe to, so opening the sheet has to send the
    // ticks.
    practice->sheetButton()->tap();
    settle();
    EXPECT_EQ(answers(), std::vector<std::string>{"500008=A、"});
    EXPECT_TRUE(std::dynamic_pointer_cast<AnswerViewController>(top()));
}

TEST_F(PagerTest, OnlyADragThatBeganOnTheLastPageOpensTheSheet) {
    auto practice = open();
    showPage(3);
    tick(3, 0);
    // Swiping onto the last page sends the page left behind, once, and opens nothing.
    swipe(true);
    EXPECT_EQ(answers(), std::vector<std::string>{"500004=A、"});
    EXPECT_EQ(top(), practice);
    EXPECT_EQ(practice->currentPage(), 5);

    // Dragging on beyond the end of the last page (less than half a page) opens the sheet.
    swipe(true, 100);
    EXPECT_TRUE(std::dynamic_pointer_cast<AnswerViewController>(top()));
    // Still one answer: the last question is single choice, and opening the sheet by dragging
    // sends nothing further.
    EXPECT_EQ(answers().size(), 1u);
}

TEST_F(PagerTest, AMarkFollowsItsQuestionAndShowsOnTheSheet) {
    auto practice = open();
    showPage(1);
    practice->markButton()->tap();
    // The mark is kept on the question's model and the icon is set from it as pages change, so
    // page 2 shows the plain icon while question 1 stays marked.
    EXPECT_TRUE((*practice->textPaperArray())[1]->isRemark());
    EXPECT_EQ(markIcon(), "yellow_marker_icon@2x.png");
    showPage(2);
    EXPECT_EQ(markIcon(), "marker_icon@2x.png");
    showPage(1);
    EXPECT_EQ(markIcon(), "yellow_marker_icon@2x.png");
    practice->markButton()->tap();
    EXPECT_FALSE((*practice->textPaperArray())[1]->isRemark());
    EXPECT_EQ(markIcon(), "marker_icon@2x.png");
}

TEST_F(PagerTest, TheMarkAndSheetButtonsDoNothingBeforeTheSetHasArrived) {
    // Has to be set before open(), which makes the request. With the set failing no pager is
    // created, so page(), swipe() and showPage() must not be called here.
    injectFault(std::string(kService) + "GetQuestionNum", server::Fault{});
    auto practice = open();
    EXPECT_FALSE(practice->pageCollection());
    practice->markButton()->tap();
    practice->sheetButton()->tap();
    settle();
    EXPECT_EQ(top(), practice);
}

TEST_F(PagerTest, TheClockCountsTicksAndWrapsAfterAnHour) {
    auto practice = open();
    EXPECT_EQ(practice->timeLab()->text(), "00:00");
    advance(1);
    EXPECT_EQ(practice->timeLab()->text(), "00:01");
    // 1 + 3598 is 3599 seconds, or 59:59, the last value before the wrap. There is no hour field,
    // so the next tick starts again at 00:00.
    advance(3598);
    EXPECT_EQ(practice->timeLab()->text(), "59:59");
    advance(1);
    EXPECT_EQ(practice->timeLab()->text(), "00:00");
    EXPECT_EQ(practice->tureTime(), "00:00");
}

TEST_F(PagerTest, TheClockStopsDuringADragUnderTheRestAlertAndUnderTheSheet) {
    auto practice = open();
    advance(5);
    EXPECT_EQ(practice->timeLab()->text(), "00:05");

    // The drag is made in separate steps so that time can pass while the finger is still down.
    auto& pager = *practice->pageCollection();
    pager.beginDrag({250, 300});
    pager.dragTo({200, 300});
    advance(10);
    EXPECT_EQ(practice->timeLab()->text(), "00:05");
    pager.dragTo({150, 300});
    pager.endDrag();
    // Back in the default mode the overdue tick fires once; the ticks missed are not made up.
    settle();
    EXPECT_EQ(practice->timeLab()->text(), "00:06");

    practice->timeBtn()->tap();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "休息一会儿");
    // Thirty seconds under the rest alert add nothing at once; closing it lets one overdue tick
    // through, so 00:06 becomes 00:07 and not 00:36.
    advance(30);
    EXPECT_EQ(practice->timeLab()->text(), "00:06");
    ui::AlertCenter::shared().answer("继续答题");
    settle();
    EXPECT_EQ(practice->timeLab()->text(), "00:07");

    practice->sheetButton()->tap();
    settle();
    auto sheet = std::dynamic_pointer_cast<AnswerViewController>(top());
    ASSERT_TRUE(sheet);
    // The sheet carries the time at which it was opened. The minute spent on it again costs the
    // practice clock a single tick, to 00:08.
    EXPECT_EQ(sheet->time(), "00:07");
    advance(60);
    sheet->goBack();
    settle();
    EXPECT_EQ(practice->timeLab()->text(), "00:08");
}

TEST_F(PagerTest, TheLeaveAlertCanBeCancelledAndTheClockRunsMeanwhile) {
    auto practice = open();
    practice->backButton()->tap();
    // Unlike the rest alert, the leave alert does not pause the clock, so both seconds are
    // counted.
    advance(2);
    EXPECT_EQ(practice->timeLab()->text(), "00:02");
    ui::AlertCenter::shared().answer("取消");
    settle();
    EXPECT_EQ(top(), practice);
}

TEST_F(PagerTest, APoppedScreenLetsGoOfItsClockAndGoesAway) {
    std::weak_ptr<ZhuanXiangTextController> weak;
    std::weak_ptr<core::Timer> timer;
    {
        // The strong pointer lives only in this block. Together with the reset of m_practice
        // below, that leaves the test with no owner of the screen, so the weak pointer expires
        // only if nothing else, such as its timer, still holds it.
        auto practice = open();
        weak = practice;
        timer = practice->timer();
        practice->backButton()->tap();
        ui::AlertCenter::shared().answer("确定");
        settle();
        m_practice.reset();
    }
    settle();
    EXPECT_TRUE(weak.expired());
    // The timer object may outlive the screen for a while, so either outcome is accepted:
    // destroyed, or still there but no longer valid.
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
}

TEST_F(PagerTest, TheTabBarIsHiddenWhileThePracticeIsShown) {
    open();
    // The tab view is made taller than the screen by exactly the bar's height, which pushes the
    // bar below the lower edge; popping the practice restores the plain screen height.
    EXPECT_EQ(m_tabs->view()->frame().height(), ui::Screen::height() + ui::TabBar::kHeight);
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(m_tabs->view()->frame().height(), ui::Screen::height());
}

TEST_F(PagerTest, Project49StemsAreWrappedInTheirOwnStyle) {
    // open() still gives the screen project 1401, so the style is shown to follow the signed-in
    // project rather than the one set on the screen.
    SignInKeys::setPro(core::Value("49"));
    open();
    const auto& html = page(0)->questionWeb()->loadedHTML();
    // rfind() with start position 0 can match only at the beginning, so a result of 0 means the
    // page starts with this style.
    EXPECT_EQ(html.rfind("<style>img {vertical-align:middle;}</style>", 0), 0u) << html;
    SignInKeys::setPro(core::Value("1401"));
    // A loaded cell keeps its HTML; reloading builds the stem again under the project just set.
    m_practice->pageCollection()->reloadData();
    EXPECT_EQ(page(0)->questionWeb()->loadedHTML().rfind(
                  "<style>*{font-size:16px;line-height:20px;}p {width:ScreenWidthpx", 0),
              0u);
}

TEST_F(PagerTest, AStemsFrameHoldsItsWholePageInEitherStyle) {
    open();
    for (const char* project : {"1401", "49"}) {
        SignInKeys::setPro(core::Value(project));
        m_practice->pageCollection()->reloadData();
        // The first question's stem takes two lines.
        auto stem = page(0)->questionWeb();
        EXPECT_GT(stem->pageHeight(), 40) << project;
        // The frame may be taller than the page but not shorter, or the last line of the stem
        // would be cut off; the separator checked next has to lie below that frame.
        EXPECT_GE(stem->frame().height(), stem->pageHeight()) << project;
        EXPECT_GT(page(0)->line()->frame().y(), stem->frame().maxY()) << project;
    }
}

TEST_F(PagerTest, RowsOfNullsAreLaidOutAsSingleChoiceWithoutOptions) {
    // All five rows arrive, but their fields are null. A null type does not count as multiple
    // choice, so the page falls back to single choice, and with no option texts the first option
    // button stays hidden.
    injectFault(std::string(kService) + "GetQuestionNum", server::Fault::of(server::Fault::Kind::NullFields));
    auto practice = open();
    ASSERT_EQ(practice->textPaperArray()->size(), 5u);
    auto first = page(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->datiType()->text(), "单选题");
    EXPECT_TRUE(first->radionBtn(0)->isHidden());
    showPage(4);
    // Marking, dragging past the end and tapping the sheet button all run on questions whose ids
    // and answers are null; the sheet must still end up on top.
    practice->markButton()->tap();
    swipe(true, 100);
    practice->sheetButton()->tap();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<AnswerViewController>(top()));
}
