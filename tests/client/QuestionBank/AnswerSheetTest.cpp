#include "PracticeFixture.h"

#include "client/QuestionBank/Practice/AnswerViewController.h"
#include "client/QuestionBank/Practice/DatiCollectionViewCell.h"
#include "client/QuestionBank/Practice/DaTiKa.h"
#include "client/QuestionBank/Practice/ZhuanXiangTextController.h"
#include "client/QuestionBank/Review/JieXiFavorites.h"
#include "client/QuestionBank/Review/JieXiViewController.h"

namespace {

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
    void tick(ZhuanXiangTextController& practice, int row, int number) {
        practice.pageCollection()->setContentOffset({row * ui::Screen::width(), 0});
        settle();
        std::dynamic_pointer_cast<CustomDatiCollectionViewCell>(
            practice.pageCollection()->cellForItemAtIndexPath({0, row}))
            ->mulBtn(number)
            ->tap();
        settle();
    }
    std::shared_ptr<AnswerViewController> openSheet(ZhuanXiangTextController& practice) {
        practice.sheetButton()->tap();
        settle();
        return std::dynamic_pointer_cast<AnswerViewController>(top());
    }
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
    EXPECT_EQ(practice->answerIndex(), 3);
    EXPECT_EQ(practice->pageCollection()->contentOffset().x, 3 * ui::Screen::width());
    EXPECT_EQ(practice->rightCountLab()->text(), "4");
}

TEST_F(AnswerSheetTest, UndoneQuestionsAreWarnedAboutBeforeHandingIn) {
    auto practice = practise();
    auto sheet = openSheet(*practice);
    clearRequestLog();
    sheet->gotiJiao();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "温馨提示");
    EXPECT_EQ(alert()->message(), "你还有题目未做完，确定交卷吗？");
    ui::AlertCenter::shared().answer("继续做题");
    settle();
    EXPECT_EQ(count("GetTestPaperSubmit"), 0);
    EXPECT_EQ(top(), sheet);

    advance(42);
    sheet->gotiJiao();
    ui::AlertCenter::shared().answer("确定");
    settle();
    EXPECT_EQ(sent("GetTestPaperSubmit", "TestPaperID"), std::vector<std::string>{sheet->proId().text()});
    EXPECT_EQ(sent("GetTestPaperSubmit", "TestTime"), std::vector<std::string>{"00:00"});
    auto report = std::dynamic_pointer_cast<JieXiViewController>(top());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->tittleName(), "金融市场基础知识（上）");
    EXPECT_EQ(report->TestPPKID().text(), sheet->proId().text());
}

TEST_F(AnswerSheetTest, TheReportReadsThePaperOnlyOnceTheSubmissionIsAnswered) {
    auto practice = practise();
    auto sheet = openSheet(*practice);
    clearRequestLog();
    injectFault(std::string(kService) + "GetTestPaperSubmit", server::Fault::of(server::Fault::Kind::Delay));
    sheet->getTiJiaoRequest();
    core::RunLoop::main().runUntil([&] { return count("GetTestPaperSubmit") == 1; }, 5);
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<JieXiViewController>(top()));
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
    injectFault(std::string(kService) + "GetTestPaperAnsSingle", server::Fault::of(server::Fault::Kind::Delay));
    practice->buttonActionreturnWithSection(0, 0, 0);
    core::RunLoop::main().runUntil([&] { return count("GetTestPaperAnsSingle") == 1; }, 5);
    auto sheet = openSheet(*practice);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(count("GetTestPaperAnswerCard"), 0);
    server().releaseDelayed();
    settle();
    EXPECT_EQ(count("GetTestPaperAnswerCard"), 1);
    EXPECT_EQ(sheet->array().size(), 5u);
}

TEST_F(AnswerSheetTest, ACardLongerThanTheQuestionListIsDrawnUnmarked) {
    auto sheet = std::make_shared<AnswerViewController>();
    sheet->setProId(core::Value("700002"));
    sheet->setPageStr("1");
    push(sheet);
    ASSERT_EQ(sheet->array().size(), 10u);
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
    EXPECT_TRUE(sheet->array().empty());
    sheet->gotiJiao();
    settle();
    EXPECT_FALSE(alert());
    EXPECT_EQ(count("GetTestPaperSubmit"), 1);
}

TEST_F(AnswerSheetTest, ThePlainSheetLeadsBackToItsAnalysisScreen) {
    auto analysis = push(std::make_shared<JieXiFavorites>());
    auto sheet = std::make_shared<DaTiKa>();
    sheet->setArrayCount(4);
    push(sheet);
    auto button = circle(*sheet->collectionView(), 2);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "3");
    button->tap();
    settle();
    EXPECT_EQ(top(), analysis);
    EXPECT_EQ(analysis->answerIndex(), 2);

    auto empty = std::make_shared<DaTiKa>();
    push(empty);
    EXPECT_EQ(empty->collectionView()->numberOfItemsInSection(0), 0);
    empty->goBack();
    settle();
    EXPECT_EQ(top(), analysis);
}
