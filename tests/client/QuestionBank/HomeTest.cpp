/*
 * Checks the question bank's home and the screens reached from it: the tree of subjects, chapters,
 * sections and points, the panel of followed projects, the chooser that follows and drops
 * projects, and the menu of review screens. The home reads the student and the project from
 * SignInKeys, so these are set before it is pushed. Each level of the tree is requested when the
 * rows above it are drawn, and the tests follow that through the request log. Choosing another
 * project replaces the tree, and late or malformed replies must not spoil it.
 */
#include "PracticeFixture.h"

#include "client/QuestionBank/Practice/ETTableViewCell.h"
#include "client/QuestionBank/Practice/MoreFunctionController.h"
#include "client/QuestionBank/Practice/TKAllClass.h"
#include "client/QuestionBank/Practice/TKHomePageViewController.h"
#include "client/QuestionBank/Practice/XLCollectionViewCell.h"
#include "client/QuestionBank/Practice/ZhuanXiangTextController.h"
#include "client/QuestionBank/Review/DayExamViewController.h"
#include "client/QuestionBank/Review/ErrorBrowseViewController.h"
#include "client/QuestionBank/Review/FavoritesViewController.h"
#include "client/QuestionBank/Review/MonthExamViewController.h"
#include "client/QuestionBank/Review/PracticeHistoryViewController.h"
#include "client/QuestionBank/Review/TureExamViewController.h"
#include "client/Video/MyProgress.h"

namespace {

// Requests for sibling rows may arrive in any order, so the lists are compared sorted. The
// argument is a copy, which leaves the caller's list as it was.
std::vector<std::string> sorted(std::vector<std::string> values) {
    std::sort(values.begin(), values.end());
    return values;
}

// Student 10001 follows projects 1401 and 9001 and has answered questions of 1401, whose first subject
// (100001) has two chapters (100002, 100009).
class HomeTest : public PracticeTest {
protected:
    // Signs in and stores the project before the home is created, because the home works from
    // those values. Passing null for project or name leaves that key unset, as for a student who
    // has not chosen yet. The new home also becomes m_home, which the helpers below act on.
    std::shared_ptr<TKHomePageViewController> openHome(const char* student = "10001",
                                                       const char* project = "1401",
                                                       const char* name = "证券市场基础知识") {
        signIn(student);
        if (project) SignInKeys::setPro(core::Value(project));
        if (name) SignInKeys::setTextName(core::Value(name));
        m_home = push(std::make_shared<TKHomePageViewController>());
        return m_home;
    }
    // Null when the tree has no cell of this type for the node, so a test can also use it to ask
    // whether a row is drawn.
    std::shared_ptr<ETTableViewCell> row(const TKhomeModerPtr& node) {
        return std::dynamic_pointer_cast<ETTableViewCell>(m_home->treeView()->cellForItem(node));
    }
    // Opens or closes a row, then waits for the requests its newly drawn children make.
    void tapRow(const TKhomeModerPtr& node) {
        m_home->treeView()->tapItem(node);
        settle();
    }
    // The panel lists the followed projects in order and ends with one extra item for adding more.
    std::shared_ptr<XLCollectionViewCell> panelItem(int item) {
        return std::dynamic_pointer_cast<XLCollectionViewCell>(
            m_home->xiaLaCollectionView()->cellForItemAtIndexPath({0, item}));
    }

    std::shared_ptr<TKHomePageViewController> m_home;
};

} // namespace

TEST_F(HomeTest, WithoutAProjectTheHomeAsksForOneAndOffersTheChooser) {
    auto home = openHome("10003", nullptr, nullptr);
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), "温馨提示");
    EXPECT_EQ(alert()->message(), "请先选择题目类别~");
    EXPECT_EQ(home->lab()->text(), "选择类别");
    EXPECT_TRUE(home->editBtn()->isHidden());
    // The score is requested twice on opening, and a missing project is sent as the text "(null)".
    EXPECT_EQ(sent("GetPredictionScore", "Pro"), (std::vector<std::string>{"(null)", "(null)"}));
    ui::AlertCenter::shared().answer("确定");

    home->xiaLaBtn();
    EXPECT_TRUE(home->isOpen());
    // This student follows nothing, so the item for adding is the only one.
    ASSERT_EQ(home->xiaLaCollectionView()->numberOfItemsInSection(0), 1);
    auto add = panelItem(0);
    ASSERT_TRUE(add);
    EXPECT_FALSE(add->tjBtn()->isHidden());
    add->tjBtn()->tap();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<TKAllClass>(top()));
}

TEST_F(HomeTest, TheTreeLoadsOneLevelAheadOfWhatIsOpen) {
    auto home = openHome();
    EXPECT_EQ(count("SetSubjectList"), 1);
    ASSERT_GE(home->oneArray().size(), 2u);
    // Each subject row drawn asks for its chapters, with the indicator.
    std::vector<std::string> subjects;
    for (const auto& node : home->oneArray())
        subjects.push_back(node->SubJectPKID().text());
    // Exactly one request for each root. The order is not fixed, hence the sorting.
    EXPECT_EQ(sorted(sent("SetChaptersList", "Pro")), sorted(subjects));
    EXPECT_GE(ui::ProgressHud::shared().showCount(), static_cast<int>(subjects.size()));
    // No row is open yet, so the level below the chapters must not have been requested.
    EXPECT_EQ(count("SetChaptersCBelongList"), 0);

    const auto subject = home->oneArray()[0];
    EXPECT_EQ(row(subject)->iconView()->imageName(), "plus_icon@3x.png");
    EXPECT_EQ(row(subject)->contextLabel()->text(), "金融市场基础知识（上）");
    tapRow(subject);
    EXPECT_TRUE(subject->isSected());
    EXPECT_EQ(row(subject)->iconView()->imageName(), "minus_icon@3x.png");
    ASSERT_EQ(subject->children().size(), 2u);
    // Opening the subject draws its two chapters, and each of them asks for its own sections.
    EXPECT_EQ(sorted(sent("SetChaptersCBelongList", "Pro")), (std::vector<std::string>{"100002", "100009"}));
    // Unchanged since the start: opening a subject uses the chapters already loaded.
    EXPECT_EQ(count("SetChaptersList"), static_cast<int>(subjects.size()));

    const auto chapter = subject->children()[0];
    // Levels count from 0 at the subject, so a chapter is 1, a section 2 and a point 3.
    EXPECT_EQ(home->treeView()->levelForItem(chapter), 1);
    tapRow(chapter);
    // The same step one level down: the sections of the opened chapter, 100003 and 100006, ask for
    // their points.
    EXPECT_EQ(sorted(sent("SetKeyPoingList", "Pro")), (std::vector<std::string>{"100003", "100006"}));
    const auto section = chapter->children()[0];
    tapRow(section);
    const auto point = section->children().at(0);
    EXPECT_EQ(home->treeView()->levelForItem(point), 3);
    // A point has nothing below it to open, so it shows the minus sign from the start and keeps it
    // when tapped, although the tap does set isSected().
    EXPECT_EQ(row(point)->iconView()->imageName(), "minus_icon@3x.png");
    tapRow(point);
    EXPECT_EQ(row(point)->iconView()->imageName(), "minus_icon@3x.png");
    EXPECT_TRUE(point->isSected());

    // Closing a row changes only its sign; loaded levels are never asked for again.
    clearRequestLog();
    tapRow(chapter);
    EXPECT_FALSE(chapter->isSected());
    EXPECT_EQ(row(chapter)->iconView()->imageName(), "plus_icon@3x.png");
    EXPECT_EQ(count("SetChaptersCBelongList") + count("SetKeyPoingList"), 0);
}

TEST_F(HomeTest, ARowShowsItsCountsAndStartsAPracticeOnItsNode) {
    auto home = openHome();
    const auto subject = home->oneArray()[0];
    auto cell = row(subject);
    // The label reads as the student's own count, a slash, and the total for the node.
    EXPECT_EQ(cell->tiLabel()->text(),
              subject->SubUserQuestionCount().text() + "/" + subject->SubQuestionCount().text());
    EXPECT_EQ(cell->rightImageView()->imageName(), "doing_exercise_icon@2x.png");
    cell->rightButton()->tap();
    settle();
    auto practice = std::dynamic_pointer_cast<ZhuanXiangTextController>(top());
    ASSERT_TRUE(practice);
    // The practice gets the row's level as well as its id: this is a root row, so the level is
    // "0".
    EXPECT_EQ(practice->lever().text(), "0");
    EXPECT_EQ(practice->itemID().text(), "100001");
    EXPECT_EQ(practice->Pro().text(), "1401");
    EXPECT_EQ(practice->tittleName(), "金融市场基础知识（上）");
    EXPECT_EQ(sent("GetQuestionNum", "NumSId"), std::vector<std::string>{"100001"});

    // Back on the home the tree keeps its nodes.
    clearRequestLog();
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(count("SetSubjectList"), 0);
    // The followed projects are read again on the way back, as they may have changed meanwhile,
    // while the subjects are not.
    EXPECT_EQ(count("GetUserPeoject"), 1);
}

TEST_F(HomeTest, TheHeaderFollowsTheStudentsFigures) {
    auto home = openHome();
    auto header = home->treeView()->treeHeaderView();
    // The home has two header views and puts one of them on the tree. Student 10001 has answered
    // questions and gets yuCeFenView(); 10003 gets ycView() further down, for the same project.
    ASSERT_EQ(header, home->yuCeFenView());
    std::shared_ptr<MyProgress> ring;
    for (const auto& view : header->subviews())
        if (auto found = std::dynamic_pointer_cast<MyProgress>(view)) ring = found;
    ASSERT_TRUE(ring);
    // The ring takes a share between 0 and 1, not a figure out of 100.
    EXPECT_GT(ring->percent(), 0);
    EXPECT_LE(ring->percent(), 1);
    EXPECT_EQ(ring->width(), 5);

    // The first home is removed before the second is opened for the other student.
    m_nav->popViewController(false);
    auto fresh = openHome("10003");
    EXPECT_EQ(fresh->treeView()->treeHeaderView(), fresh->ycView());
}

TEST_F(HomeTest, ChoosingAProjectRebuildsTheHomeForIt) {
    auto home = openHome();
    home->xiaLaBtn();
    // Two followed projects and the item for adding; index 1 is therefore project 9001.
    ASSERT_EQ(home->xiaLaCollectionView()->numberOfItemsInSection(0), 3);
    auto item = panelItem(1);
    ASSERT_TRUE(item);
    // Read before the tap, which closes the panel and rebuilds the home.
    const std::string name = item->twoLabel()->text();
    clearRequestLog();
    home->xiaLaCollectionView()->tapItem({0, 1});
    settle();
    EXPECT_FALSE(home->isOpen());
    EXPECT_EQ(home->lab()->text(), name);
    EXPECT_EQ(SignInKeys::pro().text(), "9001");
    EXPECT_EQ(SignInKeys::textName().text(), name);
    // A single request, and for the new project only: nothing is asked again for 1401.
    EXPECT_EQ(sent("SetSubjectList", "Pro"), std::vector<std::string>{"9001"});
    EXPECT_EQ(sent("GetPredictionScore", "Pro"), (std::vector<std::string>{"9001", "9001"}));
    EXPECT_EQ(panelItem(1)->twoLabel()->textColor(), ui::Color::rgb(41, 204, 216));
    EXPECT_FALSE(home->editBtn()->isHidden());

    home->editBtnClick();
    settle();
    auto menu = std::dynamic_pointer_cast<MoreFunctionController>(top());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->proID().text(), "9001");
    EXPECT_EQ(menu->xiangMuName(), name);
}

// Holds back the subjects of the first project, switches to the second, then lets the old reply
// arrive last. The tree must keep the second project's subjects.
TEST_F(HomeTest, ARootReplyForAProjectNoLongerChosenIsDropped) {
    injectFault(std::string(kService) + "SetSubjectList", server::Fault::of(server::Fault::Kind::Delay));
    signIn("10001");
    SignInKeys::setPro(core::Value("1401"));
    m_home = std::make_shared<TKHomePageViewController>();
    m_nav->pushViewController(m_home, true);
    // Waits until both requests are out. The switch has to happen while the subjects of 1401 are
    // still on their way.
    core::RunLoop::main().runUntil(
        [&] { return count("SetSubjectList") == 1 && count("GetUserPeoject") == 1; }, 5);
    // The panel has no item 1 to tap until the followed projects have been read.
    core::RunLoop::main().runUntil([&] { return !m_home->userArray().empty(); }, 5);
    m_home->xiaLaBtn();
    m_home->xiaLaCollectionView()->tapItem({0, 1});
    // Only the first subject request was held back, so the one for 9001 is answered and fills the
    // tree.
    core::RunLoop::main().runUntil([&] { return m_home->oneArray().size() > 0; }, 5);
    const auto roots = m_home->oneArray();
    server().releaseDelayed();
    settle();
    // Compares the node pointers, so even a reload that gave equal subjects would be noticed.
    EXPECT_EQ(m_home->oneArray(), roots);
    ASSERT_FALSE(roots.empty());
    // 100001 is the first subject of 1401, the project that was left.
    EXPECT_NE(roots[0]->SubJectPKID().text(), "100001");
}

TEST_F(HomeTest, TheChooserFollowsAfterEachTapAndOnlySaveLeaves) {
    signIn("10003");
    auto chooser = push(std::make_shared<TKAllClass>());
    ASSERT_FALSE(chooser->allArray().empty());
    const auto& projects = chooser->allArray()[0]->CT_Child();
    ASSERT_FALSE(projects.empty());
    // Copied as text because each tap reloads the list. The checks after a tap go through
    // allArray() again instead of using projects.
    const std::string id = projects[0]->CT_ID().text();
    EXPECT_EQ(projects[0]->CT_UserStatus().text(), "0");

    chooser->collectionView()->tapItem({0, 0});
    // While the change and its reload are on their way, taps are ignored.
    chooser->collectionView()->tapItem({0, 0});
    settle();
    EXPECT_EQ(sent("SubmitUserPeoject", "ProID"), std::vector<std::string>{id});
    // Had the second tap counted, it would have dropped the project just followed.
    EXPECT_EQ(count("DeleteUserPeoject"), 0);
    // One read on opening and one after the change.
    EXPECT_EQ(count("GetPeojectLeveInfo"), 2);
    EXPECT_EQ(chooser->allArray()[0]->CT_Child()[0]->CT_UserStatus().text(), "1");

    // A tap on a project already followed drops it, so the status returns to "0".
    chooser->collectionView()->tapItem({0, 0});
    settle();
    EXPECT_EQ(sent("DeleteUserPeoject", "ProID"), std::vector<std::string>{id});
    EXPECT_EQ(chooser->allArray()[0]->CT_Child()[0]->CT_UserStatus().text(), "0");

    // Leaving by the back button is refused with a reminder to save. Only addBtnBtnClick() closes
    // the chooser.
    chooser->goBack();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->message(), "请保存所选科目~~");
    ui::AlertCenter::shared().answer("确定");
    EXPECT_EQ(top(), chooser);
    chooser->addBtnBtnClick();
    settle();
    EXPECT_EQ(top(), m_root);
}

TEST_F(HomeTest, AFailedFollowStillReloadsTheList) {
    signIn("10003");
    auto chooser = push(std::make_shared<TKAllClass>());
    injectFault(std::string(kService) + "SubmitUserPeoject", server::Fault::of(server::Fault::Kind::Http500));
    chooser->collectionView()->tapItem({0, 0});
    settle();
    // The list is read again although the change failed, so the screen shows what the server holds
    // instead of a guess.
    EXPECT_EQ(count("GetPeojectLeveInfo"), 2);
    EXPECT_FALSE(chooser->allArray().empty());
}

TEST_F(HomeTest, TheMenuOpensEachReviewScreenForTheProject) {
    auto menu = std::make_shared<MoreFunctionController>();
    menu->setProID(core::Value("1401"));
    menu->setXiangMuName("证券市场基础知识");
    push(menu);
    auto& table = *menu->tableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 4);
    ASSERT_EQ(table.numberOfRowsInSection(1), 3);
    struct Case {
        ui::IndexPath row;
        std::string screen;
        std::string title;
    };
    // ErrorBrowseViewController serves two rows, so the class name alone cannot tell them apart
    // and the title is checked as well.
    const Case cases[] = {
        {{0, 0}, "TureExamViewController", "真题试卷"},
        {{0, 1}, "DayExamViewController", "每日一题"},
        {{0, 2}, "MonthExamViewController", "每月一测"},
        {{0, 3}, "ErrorBrowseViewController", "错题练习"},
        {{1, 0}, "PracticeHistoryViewController", "练习历史"},
        {{1, 1}, "ErrorBrowseViewController", "错题浏览"},
        {{1, 2}, "FavoritesViewController", "收藏题目"},
    };
    for (const auto& c : cases) {
        table.tapRow(c.row);
        settle();
        // All seven screens share the ReviewScreen base, which is how the test reads the project
        // each was given.
        auto screen = std::dynamic_pointer_cast<ReviewScreen>(top());
        ASSERT_TRUE(screen) << c.screen;
        EXPECT_EQ(screen->className(), c.screen);
        EXPECT_EQ(screen->pro().text(), "1401");
        EXPECT_TRUE(ui::query::findByText(screen->view(), c.title)) << c.title;
        // Back to the menu before the next row, so that top() is the screen of that row.
        m_nav->popViewController(false);
        settle();
    }
}

TEST_F(HomeTest, RepliesOfTheWrongShapeLeaveTheHomeEmptyButWhole) {
    // First round: each of the three lists arrives as an object. The home must take that as no
    // entries, which leaves only the item for adding in the panel.
    for (const char* method : {"GetUserPeoject", "GetPredictionScore", "SetSubjectList"})
        injectFault(std::string(kService) + method,
                    server::Fault::of(server::Fault::Kind::ObjectForArray, true));
    auto home = openHome();
    EXPECT_TRUE(home->userArray().empty());
    home->xiaLaBtn();
    EXPECT_EQ(home->xiaLaCollectionView()->numberOfItemsInSection(0), 1);
    // Second round: the replies have their fields set to null. A new home is opened, and a subject
    // without values must still get its row.
    for (const char* method : {"GetUserPeoject", "GetPredictionScore", "SetSubjectList"})
        injectFault(std::string(kService) + method, server::Fault::of(server::Fault::Kind::NullFields, true));
    m_nav->popViewController(false);
    auto again = openHome();
    for (const auto& node : again->oneArray())
        EXPECT_TRUE(row(node)) << "every row is drawn";
}
