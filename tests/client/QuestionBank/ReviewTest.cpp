#include "PracticeFixture.h"

#include "client/App/Basics/CleanClass.h"
#include "client/App/HTTPRequest/MHBaseManager.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Practice/AnswerViewController.h"
#include "client/QuestionBank/Practice/DatiCollectionViewCell.h"
#include "client/QuestionBank/Practice/ETTableViewCell.h"
#include "client/QuestionBank/Practice/TextPaperViewController.h"
#include "client/QuestionBank/Review/AllJieXi.h"
#include "client/QuestionBank/Review/CustomPageCollectionViewCell.h"
#include "client/QuestionBank/Review/DayExamViewController.h"
#include "client/QuestionBank/Review/DayTextCell.h"
#include "client/QuestionBank/Review/ErrorBrowseViewController.h"
#include "client/QuestionBank/Review/ErrorJieXi.h"
#include "client/QuestionBank/Review/JieXiFavorites.h"
#include "client/QuestionBank/Review/JieXiFourError.h"
#include "client/QuestionBank/Review/JieXiViewController.h"
#include "client/QuestionBank/Review/MonthExamViewController.h"
#include "client/QuestionBank/Review/PracticeHistoryViewController.h"
#include "client/QuestionBank/Review/TureExamViewController.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TabBar.h"

#include <cmath>
#include <functional>
#include <optional>
#include <set>

namespace {

using Row = core::Value::Object;

// The review screens for 张三 (10001), who handed in paper 700001 of project 1401 with three wrong
// answers, has four wrong questions and three favourites.
class ReviewTest : public PracticeTest {
protected:
    void SetUp() override {
        PracticeTest::SetUp();
        signIn("10001");
        CleanClass::cleanBoth();
    }

    std::shared_ptr<AllJieXi> allJieXi(const std::string& paper, std::int64_t start = 0) {
        auto screen = std::make_shared<AllJieXi>();
        screen->setTestPPKID(core::Value(paper));
        screen->setLabName("真题");
        if (start) screen->setCurrentPage(start);
        return push(screen);
    }
    // The wrong-question tree of project 1401, pushed without settling (its root request in flight).
    std::shared_ptr<ErrorBrowseViewController> wrongTree() {
        auto tree = std::make_shared<ErrorBrowseViewController>();
        tree->setPro(core::Value("1401"));
        tree->setTextStr("错题浏览");
        m_nav->pushViewController(tree, false);
        return tree;
    }
    std::shared_ptr<DayExamViewController> dailyList() {
        auto list = std::make_shared<DayExamViewController>();
        list->setPro(core::Value("1401"));
        return push(list);
    }
    // The row of a paper in a list.
    static std::optional<ui::IndexPath> rowOf(const PaperListScreen& list, const std::string& paper) {
        for (int section = 0; section < static_cast<int>(list.groups().size()); ++section) {
            const auto& rows = list.groups()[static_cast<std::size_t>(section)].rows;
            for (int row = 0; row < static_cast<int>(rows.size()); ++row)
                if (rows[static_cast<std::size_t>(row)]->TestPaPKID().text() == paper)
                    return ui::IndexPath{section, row};
        }
        return std::nullopt;
    }
    // Opens a paper of a list as a student would: one not handed in by a tap on its row, else the
    // first by "重新答题" under its row.
    void openPaper(PaperListScreen& list) {
        const auto& groups = list.groups();
        for (int section = 0; section < static_cast<int>(groups.size()); ++section) {
            const auto& rows = groups[static_cast<std::size_t>(section)].rows;
            for (int row = 0; row < static_cast<int>(rows.size()); ++row)
                if (!rows[static_cast<std::size_t>(row)]->isSubmitted()) return tapRow(list, {section, row});
        }
        tapRow(list, {0, 0});
        ASSERT_FALSE(list.isHidden());
        ui::query::tapAt(m_window, ui::query::visibleRect(*list.strip().leftBtn).center());
        settle();
    }
    // A finger on the middle of what shows of a row, scrolled into view at the bottom of the list.
    void tapRow(PaperListScreen& list, const ui::IndexPath& ip) {
        auto& table = *list.tableView();
        table.scrollToRowAtIndexPath(ip, ui::TableScrollPosition::Bottom, false);
        table.layoutIfNeeded();
        auto cell = table.cellForRowAtIndexPath(ip);
        ASSERT_TRUE(cell);
        ui::query::tapAt(m_window, ui::query::visibleRect(*cell).center());
        settle();
    }
    static double width() { return ui::Screen::width(); }
    static std::string imageOf(const ui::ImageView& view) { return view.imageName(); }
    static std::string backgroundOf(const ui::Button& button) {
        auto image = button.currentBackgroundImage();
        return image ? image->name() : "";
    }
};

} // namespace

TEST_F(ReviewTest, ThePageInViewChangesPastHalfOfTheNextPage) {
    auto pager = allJieXi("700001");
    ASSERT_EQ(pager->textPaperArray().size(), 10u);
    EXPECT_EQ(pager->rightLab2()->text() + pager->rightLab()->text(), "1/ 10");
    const double w = width();
    struct Case {
        double x;
        std::int64_t page;
    };
    for (const Case c : {Case{0.5 * w, 2}, {1.5 * w, 3}, {9 * w, 10}, {0.49 * w, 1}, {0, 1}, {0.5 * w, 2}}) {
        pager->pageCollection()->setContentOffset({c.x, 0});
        EXPECT_EQ(pager->currentPage(), c.page) << c.x / w;
        EXPECT_EQ(pager->rightLab2()->text(), std::to_string(c.page));
        EXPECT_EQ(
            pager->QuestPKID(),
            std::to_string(pager->textPaperArray()[static_cast<std::size_t>(c.page - 1)]->QuestionPKID()));
    }
    // Question 3 was answered wrongly, question 2 rightly.
    pager->pageCollection()->setContentOffset({2 * w, 0});
    EXPECT_EQ(pager->pageTittleView()->backgroundColor(), ui::Color::rgb(255, 239, 239));
    pager->pageCollection()->setContentOffset({1 * w, 0});
    EXPECT_EQ(pager->pageTittleView()->backgroundColor(), ui::Color::rgb(239, 254, 255));
    // Past the last page nothing follows, and nothing breaks.
    pager->pageCollection()->setContentOffset({14 * w, 0});
    EXPECT_EQ(pager->currentPage(), 15);
    pager->leftBtn()->tap();
    settle();
    EXPECT_EQ(count("SetUserQuesCollect"), 0);
}

TEST_F(ReviewTest, OneReusedPageDrawsEveryVariantsAnswerLineAndMarks) {
    // One page filled again and again: nothing of a record shown before may stay.
    auto cell = std::make_shared<CustomPageCollectionViewCell>();
    auto all = std::make_shared<AllJieXi>();
    auto error = std::make_shared<ErrorJieXi>();
    auto four = std::make_shared<JieXiFourError>();
    auto favourites = std::make_shared<JieXiFavorites>();
    const Row base{{"QuesContent", "<p>题干</p>"},
                   {"QuesAnswerChoice", "甲###乙###丙###丁"},
                   {"QuesAnswerType", "单选题"},
                   {"QuesRightAns", "B"}};
    auto record = [&](core::Value answer, const char* type = "单选题", const char* right = "B",
                      const char* choices = "甲###乙###丙###丁") {
        core::Value row(base);
        row.set("TestPaperAns", std::move(answer));
        row.set("QuesAnswerType", type);
        row.set("QuesRightAns", right);
        row.set("QuesAnswerChoice", choices);
        return JieXiModel(row);
    };
    struct Case {
        AnalysisPager* pager;
        JieXiModel record;
        std::string second;  // rightLab2
        std::string verdict; // rightLab4; empty: not shown
        std::vector<std::string> buttons;
    };
    const std::string plain = "s_circle_border@2x.png", red = "s_circle_redfill@2x.png",
                      right = "l_circle_fill@2x.png";
    const std::string square = "s_rectangle_border@2x.png", squareRed = "l_ rectangle_redfill@3x.png",
                      squareRight = "l_ rectangle_fill@3x.png";
    const Case cases[] = {
        {all.get(), record("B"), ", 你的答案:", "正确。", {plain, right, plain, plain}},
        {all.get(), record(""), ",尚未答题。", "", {plain, right, plain, plain}},
        {all.get(), record("C"), ", 你的答案:", "错误。", {plain, right, red, plain}},
        {error.get(), record("null"), "尚未答题。", "", {plain, right, plain, plain}},
        {error.get(), record("D"), ", 你的答案:", "错误。", {plain, right, plain, red}},
        {four.get(), record("B"), ", 你的答案:", ", 回答正确。", {plain, right, plain, plain}},
        {four.get(), record(core::Value()), ",尚未答题。", "", {plain, right, plain, plain}},
        {favourites.get(), record("A"), ", 你的答案:", ", 回答错误。", {red, right, plain, plain}},
        // A favourite never answered: no marks, nothing under the options.
        {favourites.get(), record(nullptr), "", "", {plain, plain, plain, plain}},
        // A single choice of six options goes on to F.
        {four.get(),
         record("E", "单选题", "F", "1###2###3###4###5###6"),
         ", 你的答案:",
         ", 回答错误。",
         {plain, plain, plain, plain, red, right}},
        // Multiple choice marks by containment; six options, a trailing "###" gives an empty seventh.
        {all.get(),
         record("AD", "多选题", "AB", "1###2###3###4###5###6###"),
         ", 你的答案:",
         "错误。",
         {squareRight, squareRight, square, squareRed, square, square}},
        {favourites.get(),
         record(nullptr, "多选题", "AB", "1###2###3"),
         "",
         "",
         {squareRight, squareRight, square}},
    };
    for (const auto& c : cases) {
        cell->fill(c.record, c.pager->variant(), *c.pager);
        const std::string name = c.pager->className() + " " + c.record.TestPaperAns().text();
        for (int i = 0; i < CustomPageCollectionViewCell::kOptionRows; ++i) {
            const bool shown = i < static_cast<int>(c.buttons.size());
            EXPECT_EQ(!cell->optionButton(i)->isHidden(), shown) << name << " row " << i;
            EXPECT_EQ(!cell->optionView(i)->isHidden(), shown) << name << " row " << i;
            if (!shown) continue;
            EXPECT_EQ(backgroundOf(*cell->optionButton(i)), c.buttons[static_cast<std::size_t>(i)])
                << name << " row " << i;
            EXPECT_EQ(cell->optionButton(i)->currentTitle(), std::string(1, static_cast<char>('A' + i)));
        }
        if (c.second.empty()) {
            EXPECT_TRUE(cell->rightLab()->isHidden()) << name;
            EXPECT_TRUE(cell->jiexiLab()->isHidden()) << name;
            continue;
        }
        EXPECT_EQ(cell->rightLab()->frame().x(), 10);
        EXPECT_EQ(cell->rightLab2()->text(), c.second) << name;
        EXPECT_EQ(cell->rightLab4()->isHidden(), c.verdict.empty()) << name;
        EXPECT_EQ(cell->rightLab3()->isHidden(), c.verdict.empty()) << name;
        if (!c.verdict.empty()) {
            EXPECT_EQ(cell->rightLab4()->text(), c.verdict) << name;
        }
        EXPECT_EQ(cell->jiexiLab()->text(), "解析尚未更新");
        EXPECT_EQ(cell->laiyuan2()->text(), "无");
        EXPECT_EQ(cell->line()->isHidden(), c.pager != error.get()) << name;
        EXPECT_EQ(cell->line2()->frame().y(), cell->radioweb()->frame().maxY() + c.pager->variant().line2Gap)
            << name;
    }
}

TEST_F(ReviewTest, AnalysisTextsAreWrappedAndOnlyTheFirstAnalysisShows) {
    auto cell = std::make_shared<CustomPageCollectionViewCell>();
    auto pager = std::make_shared<AllJieXi>();
    const Row row{{"QuesContent", "<p>题干</p>"},
                  {"QuesAnswerType", "判断题"},
                  {"TestPaperAns", "A"},
                  {"QuesRightAns", "A"},
                  {"SubTim", "货币市场"},
                  {"QuesDifficulty", "困难"},
                  {"KeyPContent",
                   core::Value::Array{core::Value(Row{{"KeyPAuthor", "名师"}, {"KeyPContent", "<p>一</p>"}}),
                                      core::Value(Row{{"KeyPAuthor", "二"}, {"KeyPContent", "<p>二</p>"}})}}};
    cell->fill(JieXiModel(core::Value(row)), pager->variant(), *pager);
    EXPECT_EQ(cell->questionweb()->loadedHTML(),
              "<style>*{font-size:16px;line-height:20px;}p {width:ScreenWidthpx !important;}img {width:300px "
              "!important; height:auto !important;}</style><p>题干</p>");
    EXPECT_TRUE(cell->optionButton(0)->isHidden());
    EXPECT_EQ(cell->jiexiLab()->text(), "解析:");
    EXPECT_EQ(cell->jiexiLab3()->text(), "(来自: 名师)");
    EXPECT_FALSE(cell->line()->isHidden());
    // On a screen lower than the design's the page's height scaled to the screen would cut the page;
    // the frame holds the whole page, and so does the stem's.
    ASSERT_LT(ui::Screen::height(), 736);
    EXPECT_EQ(cell->jiexiLab2()->frame().height(), std::ceil(cell->jiexiLab2()->pageHeight()));
    EXPECT_GE(cell->questionweb()->frame().height(), cell->questionweb()->pageHeight());
    EXPECT_EQ(cell->laiyuan2()->text(), "货币市场");
    EXPECT_EQ(imageOf(*cell->nanDuImg()), "difficult@2x.png");
    EXPECT_EQ(cell->pageScroll()->contentSize().height, cell->nanDuImg()->frame().y() + 156);

    SignInKeys::setPro(core::Value("49"));
    cell->fill(JieXiModel(core::Value(row)), pager->variant(), *pager);
    EXPECT_EQ(cell->jiexiLab2()->loadedHTML(), "<style>img {vertical-align:middle;}</style><p>一</p>");
    for (const auto& web : {cell->jiexiLab2(), cell->questionweb()}) {
        EXPECT_GT(web->pageHeight(), 0);
        EXPECT_GE(web->frame().height(), web->pageHeight());
    }
}

TEST_F(ReviewTest, TheReportCountsOpensQuestionsAndKeepsItsCacheForItsOwnPaper) {
    auto report = std::make_shared<JieXiViewController>();
    report->setTestPPKID(core::Value("700001"));
    report->setTittleName("2023年9月真题");
    push(report);
    EXPECT_EQ(report->allLab()->text(), "共10道");
    EXPECT_EQ(report->shuZiLab()->text(), "7");
    EXPECT_EQ(report->fenZhong()->text(), "45:12");
    EXPECT_TRUE(report->isError());
    auto third = std::dynamic_pointer_cast<DatiCollectionViewCell>(
        report->daTiCollectionView()->cellForItemAtIndexPath({0, 2}));
    ASSERT_TRUE(third);
    EXPECT_EQ(backgroundOf(*third->daTiimg()), "l_circle_redfill@3x.png");

    third->daTiimg()->tap();
    settle();
    auto pager = std::dynamic_pointer_cast<AllJieXi>(top());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->rightLab2()->text() + pager->rightLab()->text(), "3/ 10");
    EXPECT_EQ(count("GetTestPaperUserAnswerInfo"), 1);
    EXPECT_TRUE(CleanClass::fileManagerAll());

    // Another paper's analysis does not read this paper's file.
    auto other = allJieXi("700003");
    EXPECT_EQ(count("GetTestPaperUserAnswerInfo"), 2);
    EXPECT_EQ(other->textPaperArray().front()->QuestionPKID(), 500001);
    EXPECT_EQ(other->textPaperArray()[1]->QuestionPKID(), 500003);
    m_nav->popToViewController(report, false);
    settle();

    // Its last reply stands for 700003 now; the report's paper is asked again, then read from the file.
    report->goallJieXi();
    settle();
    EXPECT_EQ(count("GetTestPaperUserAnswerInfo"), 3);
    pager = std::dynamic_pointer_cast<AllJieXi>(top());
    EXPECT_EQ(pager->textPaperArray()[1]->QuestionPKID(), 500002);
    pager->goToAnswerPage();
    settle();
    report->goallJieXi();
    settle();
    EXPECT_EQ(count("GetTestPaperUserAnswerInfo"), 3);
    EXPECT_EQ(std::dynamic_pointer_cast<AllJieXi>(top())->textPaperArray().size(), 10u);
    m_nav->popToViewController(report, false);
    settle();

    report->goError();
    settle();
    auto errors = std::dynamic_pointer_cast<ErrorJieXi>(top());
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->rightLab2()->text() + errors->rightLab()->text(), "3 /10");
    m_nav->popToViewController(report, false);
    settle();
    report->goBack();
    settle();
    EXPECT_FALSE(CleanClass::fileManagerAll());
    EXPECT_FALSE(CleanClass::fileManagerError());
}

TEST_F(ReviewTest, AFailedListStillLeavesAWayBack) {
    // Both paper analyses draw their bar at load, so a failed list keeps its back arrow.
    for (const char* method : {"GetTestPaperUserAnswerInfo", "GetTestPaperUserWrongAnswerInfo"}) {
        injectFault(std::string(kService) + method, server::Fault::of(server::Fault::Kind::Http500));
        std::shared_ptr<AnalysisPager> pager;
        if (std::string(method) == "GetTestPaperUserAnswerInfo")
            pager = allJieXi("700001");
        else
            pager = push([] {
                auto errors = std::make_shared<ErrorJieXi>();
                errors->setTestPPKID(core::Value("700001"));
                return errors;
            }());
        EXPECT_EQ(count(method), 1);
        EXPECT_TRUE(pager->textPaperArray().empty());
        EXPECT_FALSE(pager->pageCollection());
        ASSERT_TRUE(pager->leftBtn()) << method;
        EXPECT_EQ(imageOf(*pager->leftBtnImage()), "favorite@3x.png");
        EXPECT_FALSE(CleanClass::fileManagerAll() || CleanClass::fileManagerError());
        ASSERT_TRUE(ui::query::tapAt(m_window, {20, 40}));
        settle();
        EXPECT_EQ(top(), m_root) << method;
    }

    injectFault(std::string(kService) + "GetTestPaperUserAnswerInfo",
                server::Fault::of(server::Fault::Kind::ObjectForArray));
    auto pager = allJieXi("700001", 12);
    EXPECT_TRUE(pager->textPaperArray().empty());
    ASSERT_TRUE(pager->pageCollection());
    EXPECT_EQ(pager->rightLab()->text(), "/ 0");
}

TEST_F(ReviewTest, AFavouriteReplyChangesTheQuestionItWasSentFor) {
    auto pager = allJieXi("700001");
    // Question 500001 is a favourite already.
    EXPECT_EQ(imageOf(*pager->leftBtnImage()), "fill_favorite_white@3x.png");
    pager->pageCollection()->setContentOffset({width(), 0});
    EXPECT_EQ(imageOf(*pager->leftBtnImage()), "favorite@2x.png");

    injectFault(std::string(kService) + "SetUserQuesCollect", server::Fault::of(server::Fault::Kind::Delay));
    pager->leftBtn()->tap();
    core::RunLoop::main().runUntil([&] { return count("SetUserQuesCollect") == 1; }, 5);
    EXPECT_EQ(sent("SetUserQuesCollect", "QuestPKID"), std::vector<std::string>{"500002"});
    // The student swipes on before the reply comes.
    pager->pageCollection()->setContentOffset({2 * width(), 0});
    server().releaseDelayed();
    settle();
    EXPECT_EQ(imageOf(*pager->leftBtnImage()), "favorite@2x.png");
    EXPECT_FALSE(pager->textPaperArray()[2]->isRemark());
    EXPECT_TRUE(pager->textPaperArray()[1]->isRemark());
    pager->pageCollection()->setContentOffset({width(), 0});
    EXPECT_EQ(imageOf(*pager->leftBtnImage()), "fill_favorite_white@3x.png");

    // A second tap takes it out again, and the image follows at once while it is in view.
    pager->leftBtn()->tap();
    settle();
    EXPECT_EQ(imageOf(*pager->leftBtnImage()), "favorite@2x.png");
    EXPECT_FALSE(pager->textPaperArray()[1]->isRemark());
}

TEST_F(ReviewTest, TreeRowsAskForTheirChildrenOnceAtATime) {
    injectFault(std::string(kService) + "GetUserWrongTypeChild",
                server::Fault::of(server::Fault::Kind::Delay));
    auto tree = wrongTree();
    core::RunLoop::main().runUntil([&] { return count("GetUserWrongTypeChild") == 1; }, 5);
    ASSERT_EQ(tree->oneArray().size(), 1u);
    auto root = tree->oneArray().front();
    EXPECT_TRUE(tree->isLoadingChildren(*root));
    // Drawn again and expanded while the request runs: still one request.
    tree->treeView()->reloadData();
    tree->treeView()->tapItem(root);
    tree->treeView()->reloadData();
    tree->treeView()->layoutIfNeeded();
    EXPECT_EQ(count("GetUserWrongTypeChild"), 1);
    server().releaseDelayed();
    settle();
    // The children of a row opened before they came show at once.
    ASSERT_EQ(root->children().size(), 2u);
    EXPECT_EQ(tree->treeView()->itemsWithRows().size(), 3u);
    auto cell = std::dynamic_pointer_cast<ETTableViewCell>(tree->treeView()->cellForItem(root));
    ASSERT_TRUE(cell);
    EXPECT_EQ(imageOf(*cell->iconView()), "minus_icon@3x.png");
    EXPECT_EQ(cell->tiLabel()->text(), "4道");
    // Down to level 3, whose rows are leaves.
    auto node = root;
    for (int level = 1; level <= 3; ++level) {
        settle();
        ASSERT_FALSE(node->children().empty()) << level;
        node = node->children().front();
        tree->treeView()->tapItem(node);
        settle();
    }
    EXPECT_EQ(tree->treeView()->levelForItem(node), 3);
    EXPECT_TRUE(node->children().empty());
    // Closed and opened again, the subject draws its chapter rows anew: the icon of each shows how
    // the tree has the row, and a tap turns both together.
    auto chapter = root->children().front();
    tree->treeView()->tapItem(root);
    tree->treeView()->tapItem(root);
    settle();
    const auto iconOf = [&](const TKhomeModerPtr& item) {
        auto row = std::dynamic_pointer_cast<ETTableViewCell>(tree->treeView()->cellForItem(item));
        return row ? imageOf(*row->iconView()) : std::string("no row");
    };
    for (int tap = 0; tap < 3; ++tap) {
        const bool open = tree->treeView()->isExpanded(chapter);
        EXPECT_EQ(iconOf(chapter), open ? "minus_icon@3x.png" : "plus_icon@3x.png") << tap;
        tree->treeView()->tapItem(chapter);
        settle();
        EXPECT_NE(tree->treeView()->isExpanded(chapter), open) << tap;
    }
    if (!tree->treeView()->isExpanded(chapter)) tree->treeView()->tapItem(chapter);
    if (!tree->treeView()->isExpanded(chapter->children().front()))
        tree->treeView()->tapItem(chapter->children().front());
    settle();
    auto leaf = std::dynamic_pointer_cast<ETTableViewCell>(tree->treeView()->cellForItem(node));
    ASSERT_TRUE(leaf);
    EXPECT_EQ(imageOf(*leaf->rightImageView()), "see_icon@2x.png");
    leaf->rightButton()->tap();
    settle();
    auto analysis = std::dynamic_pointer_cast<JieXiFourError>(top());
    ASSERT_TRUE(analysis);
    EXPECT_EQ(analysis->leftLab()->text(), "专项练习 (金融市场的概念与分类)");
    EXPECT_EQ(sent("GetUserWrongQuesInfo", "KeyID"), std::vector<std::string>{"100004"});
    EXPECT_EQ(sent("GetUserWrongQuesInfo", "KeyType"), std::vector<std::string>{"4"});
}

TEST_F(ReviewTest, ARowWhoseChildrenFailedAsksAgainWhenOpened) {
    injectFault(std::string(kService) + "GetUserWrongTypeChild",
                server::Fault::of(server::Fault::Kind::Http500));
    auto tree = wrongTree();
    settle();
    ASSERT_EQ(tree->oneArray().size(), 1u);
    auto root = tree->oneArray().front();
    EXPECT_TRUE(root->children().empty());
    EXPECT_FALSE(tree->isLoadingChildren(*root));
    tree->treeView()->tapItem(root);
    settle();
    // The root asked twice; its children, now drawn, once each.
    const auto keys = sent("GetUserWrongTypeChild", "KeyID");
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[1], keys[0]);
    EXPECT_EQ(root->children().size(), 2u);
    EXPECT_EQ(tree->treeView()->itemsWithRows().size(), 3u);
}

TEST_F(ReviewTest, TheStripOpensUnderAHandedInPaperAndClosesOnTheNextTap) {
    auto list = std::make_shared<TureExamViewController>();
    list->setPro(core::Value("1401"));
    push(list);
    ASSERT_EQ(list->modelArray().size(), 3u);
    auto& table = *list->tableView();
    const double row = ui::scaleHeight(70);
    struct Step {
        int tap;
        bool open;
        double height0;
    };
    // Open, close, a tap on another handed-in row only closes, then the row opens again.
    for (const Step step :
         {Step{0, true, ui::scaleHeight(95)}, {0, false, row}, {0, true, ui::scaleHeight(95)}}) {
        table.tapRow({0, step.tap});
        settle();
        EXPECT_EQ(list->isHidden(), !step.open);
        EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).height(), step.height0);
    }
    const auto& strip = list->strip();
    ASSERT_TRUE(strip.moreView);
    EXPECT_EQ(strip.moreView->frame().y(), row);
    EXPECT_EQ(strip.moreView->frame().height(), ui::scaleHeight(25));
    ASSERT_TRUE(strip.triangleImage);
    EXPECT_EQ(strip.triangleImage->frame().x(), 286);
    EXPECT_EQ(strip.triangleImage->backgroundColor(), ui::Color::rgb(255, 0, 0));
    // The pointer stands over the status icon on the screens it knows, and is left out elsewhere.
    struct Screen {
        ui::Size size;
        std::optional<double> x;
    };
    for (const Screen screen :
         {Screen{{375, 667}, 340.5}, {{414, 736}, 414.0 * 10 / 11 + 3}, {{360, 640}, {}}}) {
        ui::Screen::setSize(screen.size);
        EXPECT_EQ(PaperActionStrip::pointerX(), screen.x) << screen.size.width;
    }
    ui::Screen::reset();

    // An unanswered paper opens with its countdown even while the strip is open.
    table.tapRow({0, 2});
    settle();
    auto paper = std::dynamic_pointer_cast<TextPaperViewController>(top());
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->TestPPKID().text(), "700003");
    EXPECT_EQ(paper->daoJiShi().text(), "1");
    // 5400 seconds allowed, less the tick shown as the paper appeared.
    EXPECT_EQ(paper->tureExamTextTime(), 5400 - 1);
    m_nav->popViewController(false);
    settle();
    EXPECT_FALSE(list->isHidden());

    strip.rightBtn->tap();
    settle();
    auto report = std::dynamic_pointer_cast<JieXiViewController>(top());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->TestPPKID().text(), "700001");
    m_nav->popViewController(false);
    settle();

    injectFault(std::string(kService) + "SetTestPaperNew", server::Fault::of(server::Fault::Kind::Http500));
    strip.leftBtn->tap();
    settle();
    EXPECT_EQ(top(), list);
    strip.leftBtn->tap();
    settle();
    paper = std::dynamic_pointer_cast<TextPaperViewController>(top());
    ASSERT_TRUE(paper);
    EXPECT_EQ(count("SetTestPaperNew"), 2);
}

// A past paper whose time limit comes below zero from the server opens as one without a limit: its
// clock shows zero and stops there, and the sheet hands in no time used.
TEST_F(ReviewTest, APastPaperWhoseTimeLimitIsBelowZeroCountsNothingDown) {
    server().runSql("UPDATE paper SET all_long = -16 WHERE id = 700003");
    auto list = std::make_shared<TureExamViewController>();
    list->setPro(core::Value("1401"));
    push(list);
    const auto row = rowOf(*list, "700003");
    ASSERT_TRUE(row);
    tapRow(*list, *row);
    auto paper = std::dynamic_pointer_cast<TextPaperViewController>(top());
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->timeLab()->text(), "0:0:0");
    advance(20);
    EXPECT_EQ(paper->timeLab()->text(), "0:0:0");
    EXPECT_EQ(paper->tureTime(), "0:00:00");
    EXPECT_FALSE(paper->timer());

    paper->sheetButton()->tap();
    settle();
    auto sheet = std::dynamic_pointer_cast<AnswerViewController>(top());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->time(), "0:00:00");
    sheet->gotiJiao();
    if (alert()) ui::AlertCenter::shared().answer("确定");
    settle();
    EXPECT_EQ(sent("GetTestPaperSubmit", "TestTime"), std::vector<std::string>{"0:00:00"});
}

TEST_F(ReviewTest, GroupedListsKeepTheirSectionsAcrossPullsAndResets) {
    auto list = dailyList();
    ui::RefreshControl::clearRecord();
    auto sections = [&] {
        std::vector<std::string> keys;
        for (const auto& group : list->groups())
            keys.push_back(group.key + ":" + std::to_string(group.rows.size()));
        return keys;
    };
    EXPECT_EQ(sections(), (std::vector<std::string>{"2024年06月:6", "2024年05月:4"}));
    auto footer = ui::RefreshControl::footerOf(*list->tableView());
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->currentText(), "上拉可以加载更多数据了!");
    footer->beginRefreshing();
    EXPECT_FALSE(footer->isRefreshing());
    settle();
    EXPECT_EQ(sections(), (std::vector<std::string>{"2024年06月:6", "2024年05月:8"}));
    EXPECT_EQ(list->page(), 3);
    // A drag past the header's threshold pulls too.
    auto header = ui::RefreshControl::headerOf(*list->tableView());
    list->tableView()->drag({100, 100}, {100, 100 + 2 * ui::RefreshControl::kThreshold});
    settle();
    EXPECT_EQ(ui::RefreshControl::record().size(), 2u);
    EXPECT_EQ(sent("GetDaysTestPaperListByPage", "Page"), (std::vector<std::string>{"1", "2", "3"}));
    auto& table = *list->tableView();
    EXPECT_EQ(table.numberOfSections(), 2);
    auto headerView = table.headerViewForSection(1);
    ASSERT_TRUE(headerView);
    EXPECT_TRUE(ui::query::findByText(headerView, "2024年05月"));

    // The report under a row of the second section is that row's paper (700008, handed in).
    table.scrollToRowAtIndexPath({1, 6}, ui::TableScrollPosition::Top, false);
    table.tapRow({1, 6});
    settle();
    EXPECT_FALSE(list->isHidden());
    // Only the open row's cell holds the strip.
    int holders = 0;
    for (const auto& cell : table.visibleCells())
        if (list->strip().moreView->isDescendantOf(*cell)) ++holders;
    EXPECT_EQ(holders, 1);
    list->strip().rightBtn->tap();
    settle();
    auto report = std::dynamic_pointer_cast<JieXiViewController>(top());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->TestPPKID().text(), "700008");
    // Back: a fresh first page, and a reply to a request of the former list is dropped.
    injectFault(std::string(kService) + "GetDaysTestPaperListByPage",
                server::Fault::of(server::Fault::Kind::Delay));
    list->footerRereshing1();
    core::RunLoop::main().runUntil([&] { return count("GetDaysTestPaperListByPage") == 4; }, 5);
    m_nav->popViewController(false);
    server().releaseDelayed();
    settle();
    EXPECT_TRUE(list->isHidden());
    EXPECT_EQ(list->page(), 2);
    EXPECT_EQ(sections(), (std::vector<std::string>{"2024年06月:6", "2024年05月:4"}));
}

TEST_F(ReviewTest, DailyMarksShowOnlyOnHandedInRatesOfExactly100Or0) {
    auto list = dailyList();
    list->footerRereshing1();
    settle();
    auto& table = *list->tableView();
    struct Case {
        ui::IndexPath row;
        const char* name;
        const char* mark;
    };
    // Handed in: 6月5日 and 5月24日 answered rightly ("100.00%"), 6月4日 and 5月25日 wrongly ("0.00%"),
    // 6月3日 rightly but with the rate written "100%". The others are not started.
    const Case cases[] = {
        {{0, 0}, "每日一题（6月6日）", ""},
        {{0, 1}, "每日一题（6月5日）", "right@2x.png"},
        {{0, 2}, "每日一题（6月4日）", "error2@3x.png"},
        {{0, 3}, "每日一题（6月3日）", ""},
        // Further down the rows are drawn on cells that showed the rows above.
        {{1, 5}, "每日一题（5月26日）", ""},
        {{1, 6}, "每日一题（5月25日）", "error2@3x.png"},
        {{1, 7}, "每日一题（5月24日）", "right@2x.png"},
        {{0, 0}, "每日一题（6月6日）", ""},
    };
    for (const auto& c : cases) {
        table.scrollToRowAtIndexPath(c.row, ui::TableScrollPosition::Top, false);
        table.layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<DayTextCell>(table.cellForRowAtIndexPath(c.row));
        ASSERT_TRUE(cell) << c.name;
        EXPECT_EQ(cell->tureExamLab()->text(), c.name);
        EXPECT_EQ(imageOf(*cell->isRightImg()), c.mark) << c.name;
    }
}

// "重新答题" tapped three times while the server holds the new attempt sends it once and opens one
// paper: the daily and monthly lists at once, the paper asking for its questions only once the
// attempt is answered (whatever the answer, so it never shows the answers of the attempt before);
// the past-paper and history lists once the attempt has been made.
TEST_F(ReviewTest, ARetakeTappedThriceWhileItsAttemptIsHeldSendsOneAndOpensOnePaper) {
    // The monthly list has a handed-in paper too.
    TKHTTPManager::sharedInstance()->GetTestPaperSubmitWithUserId("10001", "700030", "12:00", false, nullptr,
                                                                  nullptr);
    settle();
    struct Case {
        std::function<std::shared_ptr<PaperListScreen>()> make;
        const char* paper; // handed in
        bool atOnce;
    };
    const Case cases[] = {
        {[] { return std::make_shared<TureExamViewController>(); }, "700001", false},
        {[] { return std::make_shared<PracticeHistoryViewController>(); }, "700008", false},
        {[] { return std::make_shared<DayExamViewController>(); }, "700019", true},
        {[] { return std::make_shared<MonthExamViewController>(); }, "700030", true},
    };
    const auto papers = [&] {
        int opened = 0;
        for (const auto& screen : m_nav->viewControllers())
            if (std::dynamic_pointer_cast<TextPaperViewController>(screen)) ++opened;
        return opened;
    };
    for (const auto& c : cases) {
        m_nav->popToRootViewController(false);
        settle();
        auto list = c.make();
        SCOPED_TRACE(list->className());
        list->setPro(core::Value("1401"));
        push(list);
        const auto row = rowOf(*list, c.paper);
        ASSERT_TRUE(row);
        list->tableView()->tapRow(*row);
        settle();
        ASSERT_FALSE(list->isHidden());
        clearRequestLog();

        injectFault(std::string(kService) + "SetTestPaperNew", server::Fault::of(server::Fault::Kind::Delay));
        for (int tap = 0; tap < 3; ++tap)
            list->strip().leftBtn->tap();
        core::RunLoop::main().runUntil([&] { return count("SetTestPaperNew") == 1; }, 5);
        EXPECT_EQ(papers(), c.atOnce ? 1 : 0);
        EXPECT_EQ(count("GetQuestionTestIdNumInfo"), 0);
        server().releaseDelayed();
        settle();
        EXPECT_EQ(count("SetTestPaperNew"), 1);
        EXPECT_EQ(papers(), 1);
        auto paper = std::dynamic_pointer_cast<TextPaperViewController>(top());
        ASSERT_TRUE(paper);
        EXPECT_EQ(paper->TestPPKID().text(), c.paper);
        // The new attempt has no answers yet: the paper opens at its first question.
        EXPECT_EQ(count("GetQuestionTestIdNumInfo"), 1);
        EXPECT_EQ(paper->LastAnsNum(), 0);
        EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
    }
}

// The daily and monthly lists: "重新答题" while the server holds the new attempt, back to the list (as
// the student, through the paper's back arrow), "重新答题" again: the paper opens again, waiting for
// that same attempt (no second one, which could clear answers given meanwhile when the first is made
// after it). When the attempt comes it lays nothing over the screen, and the paper loads it: the
// new attempt, opened at its first question, taking answers.
TEST_F(ReviewTest, ARetakeLeftWhileItsAttemptIsHeldOpensAgainAndLoadsThatAttempt) {
    TKHTTPManager::sharedInstance()->GetTestPaperSubmitWithUserId("10001", "700030", "12:00", false, nullptr,
                                                                  nullptr);
    settle();
    struct Case {
        std::function<std::shared_ptr<PaperListScreen>()> make;
        const char* paper; // handed in
    };
    const Case cases[] = {
        {[] { return std::make_shared<DayExamViewController>(); }, "700019"},
        {[] { return std::make_shared<MonthExamViewController>(); }, "700030"},
    };
    for (const auto& c : cases) {
        m_nav->popToRootViewController(false);
        settle();
        auto list = c.make();
        SCOPED_TRACE(list->className());
        list->setPro(core::Value("1401"));
        push(list);
        const auto retake = [&](int taps) {
            list->tableView()->tapRow(*rowOf(*list, c.paper));
            settle();
            EXPECT_FALSE(list->isHidden());
            for (int tap = 0; tap < taps; ++tap)
                list->strip().leftBtn->tap();
            return std::dynamic_pointer_cast<TextPaperViewController>(top());
        };
        clearRequestLog();
        injectFault(std::string(kService) + "SetTestPaperNew", server::Fault::of(server::Fault::Kind::Delay));
        auto first = retake(1);
        ASSERT_TRUE(first);
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return count("SetTestPaperNew") == 1; }, 5));
        first->backButton()->tap();
        ui::AlertCenter::shared().answer("确定");
        settle();
        ASSERT_EQ(top(), list);

        auto second = retake(3);
        ASSERT_TRUE(second) << "a new 重新答题 opens the paper";
        EXPECT_NE(second, first);
        const auto stack = m_nav->viewControllers();
        EXPECT_EQ(stack.size(), 3u) << "one paper for three taps";
        settle();
        EXPECT_EQ(count("SetTestPaperNew"), 1);
        EXPECT_EQ(count("GetQuestionTestIdNumInfo"), 0) << "the paper waits for the attempt";

        server().releaseDelayed();
        settle();
        EXPECT_EQ(m_nav->viewControllers(), stack) << "the attempt lays nothing over the paper";
        EXPECT_EQ(count("GetQuestionTestIdNumInfo"), 1);
        ASSERT_FALSE(second->textPaperArray()->empty());
        EXPECT_EQ(second->LastAnsNum(), 0);
        EXPECT_FALSE(second->handedIn());
        EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
    }
}

// A paper opened at once while its new attempt is on its way has nothing of that attempt yet: its
// answer sheet stays closed (it would show the card of the attempt before and hand that in), so the
// new attempt, once made, takes answers.
TEST_F(ReviewTest, APaperAwaitingItsNewAttemptOpensNoSheetOfTheAttemptBefore) {
    auto list = dailyList();
    list->tableView()->tapRow(*rowOf(*list, "700019"));
    settle();
    ASSERT_FALSE(list->isHidden());
    clearRequestLog();
    injectFault(std::string(kService) + "SetTestPaperNew", server::Fault::of(server::Fault::Kind::Delay));
    list->strip().leftBtn->tap();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return count("SetTestPaperNew") == 1; }, 5));
    auto paper = std::dynamic_pointer_cast<TextPaperViewController>(top());
    ASSERT_TRUE(paper);

    paper->sheetButton()->tap();
    settle();
    if (auto sheet = std::dynamic_pointer_cast<AnswerViewController>(top())) {
        // Every question of the attempt before is answered: the hand-in goes at once.
        sheet->gotiJiao();
        settle();
    }
    server().releaseDelayed();
    settle();
    EXPECT_EQ(count("GetTestPaperAnswerCard"), 0);
    EXPECT_EQ(count("GetTestPaperSubmit"), 0);
    m_nav->popToViewController(paper, false);
    settle();
    ASSERT_FALSE(paper->textPaperArray()->empty());
    EXPECT_FALSE(paper->handedIn()) << "the new attempt takes no answers";
}

// Whether the new attempt is made or not, the daily list opens the paper, which then loads.
TEST_F(ReviewTest, TheDailyRetakeOpensThePaperWhateverTheNewAttemptsAnswer) {
    auto list = dailyList();
    const auto openStrip = [&](const char* paper) {
        m_nav->popToViewController(list, false);
        settle();
        list->tableView()->tapRow(*rowOf(*list, paper));
        settle();
    };
    const auto opened = [&](const char* paper) {
        auto screen = std::dynamic_pointer_cast<TextPaperViewController>(top());
        return screen && screen->TestPPKID().text() == paper && screen->daoJiShi().isMissing();
    };
    openStrip("700018");
    injectFault(std::string(kService) + "SetTestPaperNew", server::Fault::of(server::Fault::Kind::Http500));
    list->strip().leftBtn->tap();
    settle();
    EXPECT_TRUE(opened("700018"));
    auto failed = std::dynamic_pointer_cast<TextPaperViewController>(top());
    EXPECT_EQ(failed->textPaperArray()->size(), 1u);
    // No new attempt was made: what loaded is the attempt handed in before, which takes no answers.
    EXPECT_TRUE(failed->handedIn());
    const int answers = count("GetTestPaperAnsSingle");
    failed->buttonActionreturnWithSection(0, 0, 0);
    settle();
    EXPECT_EQ(count("GetTestPaperAnsSingle"), answers);

    // No service to reach at all: the paper is still opened, and its questions do not come.
    openStrip("700017");
    const std::string address = MHBaseManager::serviceBaseAddress();
    MHBaseManager::setServiceBaseAddress("http://127.0.0.1:9/");
    list->strip().leftBtn->tap();
    EXPECT_TRUE(opened("700017"));
    settle();
    MHBaseManager::setServiceBaseAddress(address);
    EXPECT_TRUE(opened("700017"));
    EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
    EXPECT_EQ(count("SetTestPaperNew"), 1);
}

// The tab bar shows on the tab roots only. Every screen reached from a paper list leaves it below the
// screen, and so does the list once it is back on top: the answer sheet's 提交查看结果 and the list's
// last row take a finger, on a screen of the default size and on a taller one.
TEST_F(ReviewTest, NoScreenOfThePaperListsShowsTheTabBar) {
    const auto tabBarShown = [&] { return ui::query::isVisibleOnScreen(*m_tabs->tabBar()); };
    const auto tapMiddle = [&](const ui::View& view) {
        ui::query::tapAt(m_window, ui::query::visibleRect(view).center());
        settle();
    };
    const auto leavePaper = [&] {
        auto paper = std::dynamic_pointer_cast<TextPaperViewController>(top());
        ASSERT_TRUE(paper);
        paper->goBack();
        ui::AlertCenter::shared().answer("确定");
        settle();
    };
    const std::function<std::shared_ptr<PaperListScreen>()> lists[] = {
        [] { return std::make_shared<TureExamViewController>(); },
        [] { return std::make_shared<PracticeHistoryViewController>(); },
        [] { return std::make_shared<DayExamViewController>(); },
        [] { return std::make_shared<MonthExamViewController>(); },
    };
    for (const ui::Size size : {ui::Size{320, 568}, ui::Size{414, 736}}) {
        useScreen(size);
        SCOPED_TRACE(size.height);
        // A past paper not started, its answer sheet, the hand-in, the report and an analysis, and back.
        auto past = std::make_shared<TureExamViewController>();
        past->setPro(core::Value("1401"));
        push(past);
        openPaper(*past);
        auto paper = std::dynamic_pointer_cast<TextPaperViewController>(top());
        ASSERT_TRUE(paper);
        EXPECT_FALSE(tabBarShown());
        tapMiddle(*paper->sheetButton());
        auto sheet = std::dynamic_pointer_cast<AnswerViewController>(top());
        ASSERT_TRUE(sheet);
        EXPECT_FALSE(tabBarShown());
        auto submit = ui::query::findByText(m_window, "提交查看结果");
        ASSERT_TRUE(submit);
        EXPECT_FALSE(submit->frameInWindow().intersects(m_tabs->tabBar()->frameInWindow()));
        clearRequestLog();
        tapMiddle(*submit);
        ASSERT_TRUE(alert());
        ui::AlertCenter::shared().answer("确定");
        settle();
        EXPECT_EQ(count("GetTestPaperSubmit"), 1);
        auto report = std::dynamic_pointer_cast<JieXiViewController>(top());
        ASSERT_TRUE(report);
        EXPECT_FALSE(tabBarShown());
        report->goallJieXi();
        settle();
        ASSERT_TRUE(std::dynamic_pointer_cast<AllJieXi>(top()));
        EXPECT_FALSE(tabBarShown());
        for (const auto& below : std::vector<std::shared_ptr<ui::ViewController>>{report, sheet, paper}) {
            ASSERT_TRUE(ui::query::tapAt(m_window, {20, 40}));
            settle();
            EXPECT_EQ(top(), below);
            EXPECT_FALSE(tabBarShown()) << below->className();
        }
        leavePaper();
        EXPECT_EQ(top(), past);
        EXPECT_FALSE(tabBarShown());
        m_nav->popToRootViewController(false);
        settle();

        // Back from a paper to each list: its last row, at the bottom of the screen, takes the finger.
        for (const auto& make : lists) {
            auto list = make();
            SCOPED_TRACE(list->className());
            list->setPro(core::Value("1401"));
            push(list);
            openPaper(*list);
            leavePaper();
            ASSERT_EQ(top(), list);
            EXPECT_FALSE(tabBarShown());
            const auto& groups = list->groups();
            const ui::IndexPath last{static_cast<int>(groups.size()) - 1,
                                     static_cast<int>(groups.back().rows.size()) - 1};
            const bool stripWasClosed = list->isHidden();
            tapRow(*list, last);
            EXPECT_TRUE(top() != list || list->isHidden() != stripWasClosed) << "the last row took no tap";
            m_nav->popToRootViewController(false);
            settle();
        }
    }
}

TEST_F(ReviewTest, HistoryRowsShowThePartsOfTheirType) {
    auto list = std::make_shared<PracticeHistoryViewController>();
    list->setPro(core::Value("1401"));
    push(list);
    ASSERT_FALSE(list->modelArray().empty());
    bool sawDaily = false;
    for (int row = 0; row < static_cast<int>(list->modelArray().size()); ++row) {
        const auto& paper = *list->modelArray()[static_cast<std::size_t>(row)];
        auto cell = list->tableView()->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        EXPECT_TRUE(ui::query::findByText(cell, paper.TestPaperType().text()));
        if (paper.TestPaperType().text() != "每日一题") continue;
        sawDaily = true;
        EXPECT_TRUE(ui::query::findByText(cell, paper.TestPaAddTime().text()));
        EXPECT_TRUE(ui::query::findByText(cell, "参与:" + paper.CountTest().text()));
    }
    EXPECT_TRUE(sawDaily);
    // The page moves on with each reply: a pull sent before the reply asks the same page.
    list->footerRereshing();
    list->headerRereshing();
    settle();
    list->footerRereshing();
    settle();
    EXPECT_EQ(sent("GetUserTestHistoryByPage", "Page"), (std::vector<std::string>{"1", "2", "2", "4"}));

    // Back from a screen above: the first page afresh, once, and the next pull asks for page 2.
    const std::size_t firstPage = list->modelArray().size();
    push(std::make_shared<ui::ViewController>());
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(list->modelArray().size(), firstPage);
    EXPECT_EQ(list->page(), 2);
    EXPECT_EQ(sent("GetUserTestHistoryByPage", "Page").back(), "1");
}
