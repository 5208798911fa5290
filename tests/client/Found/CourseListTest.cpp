#include "CourseFixture.h"

#include "client/Found/Controllers/ClassRecomViewController.h"
#include "client/Found/Controllers/DetailRecomViewController.h"
#include "client/Found/Controllers/DropViewController.h"
#include "client/Found/View/ClassChooseViewCell.h"
#include "client/Found/View/ClassRecomViewCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextMetrics.h"

namespace {

// Opens lists in both ways the tests need, with or without a category, and reads back the strip's
// titles.
class CourseListTest : public CourseTest {
protected:
    // A course list pushed on a plain root screen, as the openers push it.
    std::shared_ptr<ClassRecomViewController> openList(const std::string& id = {},
                                                       const std::string& title = {}) {
        show(std::make_shared<ui::ViewController>());
        auto list = std::make_shared<ClassRecomViewController>();
        // With a category, title, ID and refresh flag are set before connectClass runs and before
        // the push. Without one nothing is set, and the list starts by itself on category "0".
        if (!id.empty()) {
            list->setTitleH(title);
            list->setCTIT(id);
            list->setRefresh(true);
            list->connectClass();
        }
        return push(list);
    }
    // Returns the titles in strip order, which shows whether the strip holds top-level categories
    // or the levels of one.
    static std::vector<std::string> titlesOf(const ClassRecomViewController& list) {
        std::vector<std::string> titles;
        for (const auto& button : list.classButtonArray())
            titles.push_back(button->currentTitle());
        return titles;
    }
};

// Measures at size 14 within a width of 150, so expected frames come from real text widths and not
// from numbers tied to one font.
double width14(const std::string& text) {
    return ui::textSize(text, ui::Font::system(14), 150).width;
}

} // namespace

// A text narrower than 50 points is short and gets a margin of 10 on each side at the top level.
// The assertions first make sure that the sample names fall on the intended sides of that limit.
TEST(CourseStripLayout, ButtonsFollowTheTextWidthsAndTheirTwoRules) {
    const std::string five = "五个汉字宽"; // exactly 70 points at 14
    ASSERT_EQ(width14(five), 70);
    const std::string shortName = "CFA";
    ASSERT_LT(width14(shortName), 50);
    const std::string longName = "证券市场基本法律法规";
    ASSERT_GE(width14(longName), 50);

    struct Case {
        std::vector<std::string> titles;
        bool subcategory;
        std::vector<ui::Rect> frames;
        double contentWidth;
    };
    const double s = width14(shortName);
    const double l = width14(longName);
    // For the levels, the first 70-point text is widened to 90 and runs from 10 to 100; the second
    // starts at 100 + 30 = 130, stays 70 wide and ends at 200; the third starts at 230. The
    // content ends one gap after the last button, 10 at the top level and 30 for levels, but is 0
    // for an empty strip.
    const std::vector<Case> cases = {
        // Top level: short texts get 10 on each side and start at 10; long ones stand as measured.
        {{shortName, longName, shortName},
         false,
         {{10, 5, s + 20, 30}, {10 + s + 20 + 10, 5, l, 30}, {10 + s + 30 + l + 10, 5, s + 20, 30}},
         10 + s + 30 + l + 10 + s + 20 + 10},
        {{longName}, false, {{0, 5, l, 30}}, l + 10},
        // Subcategories: 30 apart; a later button exactly 70 wide gets no margin, a first one does.
        {{five, five, shortName},
         true,
         {{10, 5, 90, 30}, {130, 5, 70, 30}, {230, 5, s + 20, 30}},
         230 + s + 20 + 30},
        {{}, true, {}, 0},
    };
    for (const auto& c : cases) {
        const auto layout = ClassRecomViewController::layoutStrip(c.titles, c.subcategory);
        // The sizes are asserted first because the loop indexes both lists by the expected count.
        ASSERT_EQ(layout.frames.size(), c.frames.size());
        for (std::size_t i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(layout.frames[i], c.frames[i]) << i << (c.subcategory ? " sub" : " top");
        EXPECT_EQ(layout.contentWidth, c.contentWidth);
    }
}

TEST_F(CourseListTest, OpenedWithoutACategoryListsEverythingUnderTheTopLevelStrip) {
    auto list = openList();
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"0/1"}));
    EXPECT_EQ(list->CTIT(), "0");
    EXPECT_EQ(list->lab()->text(), "全部");
    // page() is the number of pages the category has, not the page last loaded.
    EXPECT_EQ(list->page(), 3);
    EXPECT_EQ(list->tableArray().size(), 4u);
    EXPECT_TRUE(list->hasPullControls());
    EXPECT_EQ(list->bigAllClassArray().size(), 16u) << "全部 and fifteen categories for the drop-down";
    ASSERT_EQ(list->classButtonArray().size(), 16u) << "全部 and fifteen categories";
    // A top-level button at index 1 is tagged 201, while in a strip of levels the button at index
    // 1 is tagged 1, so the tag tells the two kinds apart.
    EXPECT_EQ(list->classButtonArray()[1]->tag(), 201);
    EXPECT_EQ(list->classButtonArray()[1]->currentTitle(), "CFA");
    EXPECT_EQ(list->scroll()->frame(), ui::Rect(0, 64, 320, 40));
    // The strip ends at 64 + 40 = 104, and the table takes the remaining 464 points of the screen.
    EXPECT_EQ(list->tableView()->frame(), ui::Rect(0, 104, 320, 568 - 104));
}

TEST_F(CourseListTest, FooterPullsAskTheNextPagesUntilTheLast) {
    auto list = openList();
    ASSERT_TRUE(list->footer());
    EXPECT_EQ(list->footer()->currentText(), "上拉可以加载更多数据了!");
    EXPECT_EQ(list->header()->currentText(), "下拉可以刷新了!");
    list->footer()->beginRefreshing();
    EXPECT_FALSE(list->footer()->isRefreshing()) << "ended right after sending";
    // The reply must be in before the next pull. The footer cannot tell, since it stops refreshing
    // as soon as the request is sent.
    settle();
    list->footer()->beginRefreshing();
    settle();
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"0/1", "0/2", "0/3"}));
    // Three pages of four rows, appended and not replaced.
    EXPECT_EQ(list->tableArray().size(), 12u);
    EXPECT_TRUE(list->tableArray().back()->ClassMaxPage().isMissing()) << "later pages leave it unset";
    // Page 3 of 3 is already loaded, so this call ends in an alert and sends nothing.
    list->footerRereshing1();
    settle();
    EXPECT_EQ(alertText(), "温馨提示/已经是全部信息");
    EXPECT_EQ(listRequests().size(), 3u);
}

TEST_F(CourseListTest, AFailedFooterPullIsAskedAgainByTheNextPull) {
    auto list = openList();
    injectFault("ClassService.asmx/GetClassListArr", server::Fault::of(server::Fault::Kind::Http500));
    list->footerRereshing1();
    settle();
    EXPECT_TRUE(core::logContains("加载 错了"));
    // After the failure top() stands at 1, so the next pull asks for page 2 again and no page is
    // skipped. The log then holds "0/2" twice, but the rows are only two pages, 8 in all.
    EXPECT_EQ(list->top(), 1);
    list->footerRereshing1();
    settle();
    EXPECT_EQ(listRequests(), (std::vector<std::string>{"0/1", "0/2", "0/2"}));
    EXPECT_EQ(list->tableArray().size(), 8u);
}

// A pull down asks for page 0 and does not clear the list first: the four rows stay, and an empty
// reply leaves the page count at 3.
TEST_F(CourseListTest, ThePullDownAppendsWhatPageZeroBrings) {
    auto list = openList();
    list->headerRereshing1();
    settle();
    EXPECT_EQ(listRequests().back(), "0/0");
    EXPECT_EQ(list->tableArray().size(), 4u) << "the server answers page 0 with no rows";
    EXPECT_EQ(list->page(), 3);
}

TEST_F(CourseListTest, AOnePageListNeverPullsEvenAfterALongerCategory) {
    auto list = openList("40", "CFA");
    EXPECT_EQ(list->page(), 1);
    // A single page leaves nothing to pull for, so neither header nor footer is attached.
    EXPECT_FALSE(list->hasPullControls());
    // The strip lists CFA's levels; the list is built once.
    EXPECT_EQ(titlesOf(*list), (std::vector<std::string>{"CFA一级", "CFA二级"}));
    EXPECT_EQ(list->classButtonArray()[1]->tag(), 1);
}

// One tap causes two requests: the rows of the category and the levels for the strip. The four
// rows replace the earlier four, so a count of 8 would mean they had been appended.
TEST_F(CourseListTest, ATopLevelCategoryLoadsItsFirstPageAndTurnsTheStripIntoItsLevels) {
    auto list = openList();
    ASSERT_TRUE(tapLabel("CFA"));
    EXPECT_EQ(listRequests().back(), "40/1");
    EXPECT_EQ(param(requestsTo("AppQuestionBank.asmx/GetPeojectLeve").back(), "CTID"), "40");
    EXPECT_EQ(list->lab()->text(), "CFA");
    EXPECT_TRUE(list->refresh());
    EXPECT_EQ(list->tableArray().size(), 4u);
    EXPECT_EQ(titlesOf(*list), (std::vector<std::string>{"CFA一级", "CFA二级"}));
    EXPECT_EQ(alertText(), "");
}

TEST_F(CourseListTest, ASubcategoryIsHighlightedAndLoadedOnce) {
    auto list = openList("40", "CFA");
    ASSERT_TRUE(tapLabel("CFA二级"));
    EXPECT_EQ(listRequests().back(), "4002/1");
    EXPECT_EQ(list->classButtonArray()[1]->currentTitleColor(), ui::Color::rgb(35, 192, 210));
    EXPECT_EQ(list->classButtonArray()[0]->currentTitleColor(), ui::Color::black());
    // The right edge of the chosen button is remembered as the strip's position.
    EXPECT_EQ(list->smallScorllContentOffsetX(), list->classButtonArray()[1]->frame().maxX());
    ASSERT_EQ(list->tableArray().size(), 1u);
    EXPECT_EQ(list->tableArray()[0]->C_ID().text(), "6008");
    // Counted before the second tap, so the check holds however many requests came earlier.
    const auto asked = listRequests().size();
    ASSERT_TRUE(tapLabel("CFA二级"));
    EXPECT_EQ(listRequests().size(), asked) << "the category already listed is not asked again";
}

TEST_F(CourseListTest, AFarSubcategoryScrollsTheStripSoItsRightEdgeShows) {
    auto list = openList("23", "CMA"); // sixteen levels
    ASSERT_GT(list->scroll()->contentSize().width, 320);
    auto& button = *list->classButtonArray()[6];
    // Makes sure that the chosen button lies beyond the 320-point screen; otherwise the strip
    // would have no reason to scroll.
    ASSERT_GT(button.frame().maxX(), 320);
    list->qiehuan(button);
    settle();
    // The button's right edge comes to rest 10 points inside the screen: an edge at 500 gives an
    // offset of 190 and shows at 310.
    EXPECT_EQ(list->scroll()->contentOffset().x, button.frame().maxX() - 320 + 10);
    auto& first = *list->classButtonArray()[0];
    list->qiehuan(first);
    settle();
    EXPECT_EQ(list->scroll()->contentOffset().x, 0);
    // A tag outside the strip's rows does nothing.
    ui::Button stray;
    stray.setTag(99);
    list->qiehuan(stray);
    // 2301 was set by the first button above and must survive the stray tag.
    EXPECT_EQ(list->CTIT(), "2301");
}

TEST_F(CourseListTest, AnEmptyCategorySaysSo) {
    openList("34", "FRM");
    EXPECT_EQ(alertText(), "温馨提示/暂无课程");
}

// Choosing 全部 sets the title but leaves the refresh flag unset, and the rows stay as loaded.
TEST_F(CourseListTest, ChoosingAllOnlyRetitles) {
    auto list = openList();
    ASSERT_TRUE(tapLabel("全部"));
    EXPECT_EQ(list->lab()->text(), "全部");
    EXPECT_FALSE(list->refresh());
    EXPECT_EQ(listRequests().size(), 1u) << "nothing loaded beyond the first page";
}

TEST_F(CourseListTest, UnderTheTitleAllTheLevelStripIndexesTheTopLevel) {
    auto list = openList("0", "全部");
    // With the title "全部" a strip button indexes the top-level categories.
    ASSERT_TRUE(tapLabel("CFA"));
    EXPECT_EQ(list->lab()->text(), "CFA");
    EXPECT_EQ(listRequests().back(), "40/1");
}

// Only status "0" hides the price; "1" and a status never set both show it.
TEST_F(CourseListTest, RowsShowTheCourseAndHidePricesInPublicLoginMode) {
    struct Case {
        const char* status;
        std::string price;
    };
    for (const Case& c : {Case{"0", ""}, Case{"1", "￥: "}, Case{nullptr, "￥: "}}) {
        // A null pointer stands for an absent status and is turned into an empty Value, since it
        // must not reach the text constructor. The status is set before the list is opened,
        // because the cells are filled from it.
        SignInKeys::setStatus(c.status ? core::Value(c.status) : core::Value());
        auto list = openList("4001", "CFA一级");
        auto cell =
            std::dynamic_pointer_cast<ClassRecomViewCell>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleH()->text(), "CFA一级道德准则&职业标准公开课");
        EXPECT_EQ(cell->teacher()->text(), "讲师：刘畅");
        EXPECT_EQ(cell->time()->text(), "6 课时");
        EXPECT_EQ(cell->peo()->text(), "3560");
        EXPECT_EQ(cell->monney()->text(), c.price.empty() ? "" : c.price + "0.00")
            << (c.status ? c.status : "none");
        TearDown();
        SetUp();
    }
}

TEST_F(CourseListTest, AnEmptyStudyTimeReadsZero) {
    // The first row has an empty study time and the second a null one, and only the first brings a
    // page count. The null in the last row overrides the earlier "1", so page() ends at 0.
    answerNext("ClassService.asmx/GetClassListArr",
               R"([{"C_ID":"1","C_Name":"a&nbsp;b","ClassTypeStudyTime":"","ClassMaxPage":"1"},)"
               R"({"C_ID":"2","ClassTypeStudyTime":null,"ClassMaxPage":null}])");
    auto list = openList();
    EXPECT_EQ(list->page(), 0) << "the last row decides";
    auto first =
        std::dynamic_pointer_cast<ClassRecomViewCell>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    auto second = std::dynamic_pointer_cast<ClassRecomViewCell>(
        list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(first && second);
    // An empty time becomes a bare "0" without the unit, while a null is written out as text and
    // keeps the unit.
    EXPECT_EQ(first->time()->text(), "0");
    EXPECT_EQ(first->titleH()->text(), "a b");
    EXPECT_EQ(second->time()->text(), "<null> 课时");
}

TEST_F(CourseListTest, ARowOpensItsDetail) {
    auto list = openList("4002", "CFA二级");
    list->tableView()->tapRow({0, 0});
    settle();
    auto detail = topAs<DetailRecomViewController>();
    ASSERT_TRUE(detail);
    // Both IDs are handed over: the course, which later area requests name, and the class type,
    // which the detail asks for first.
    EXPECT_EQ(detail->classID(), std::optional<std::string>("6008"));
    EXPECT_EQ(detail->ClassTypeID(), "61036");
}

// Back looks for the hub further down the stack and returns straight to it, passing over the list
// in between. The hub's tab bar, hidden while lists are on top, has to be shown again.
TEST_F(CourseListTest, BackReturnsToTheHubWithItsTabBarOrPopsOne) {
    auto hub = show(std::make_shared<FoundViewController>());
    auto list = push(std::make_shared<ClassRecomViewController>());
    push(std::make_shared<ClassRecomViewController>());
    EXPECT_TRUE(m_tabs->tabBar()->isHidden());
    top()->view();
    std::static_pointer_cast<ClassRecomViewController>(top())->goBack();
    settle();
    EXPECT_EQ(top(), hub);
    EXPECT_FALSE(m_tabs->tabBar()->isHidden());
    EXPECT_FALSE(m_tabs->tabBar()->isTranslucent());

    auto alone = openList();
    alone->goBack();
    settle();
    EXPECT_EQ(m_nav->viewControllers().size(), 1u) << "with neither hub nor cart below, back pops one";
}

TEST_F(CourseListTest, TheDropDownListsEveryCategoryAndOpensANewList) {
    auto list = openList();
    list->xiaLaBtn();
    settle();
    auto drop = topAs<DropViewController>();
    ASSERT_TRUE(drop);
    EXPECT_EQ(drop->lab()->text(), "全部");
    EXPECT_EQ(drop->tableArray(), list->bigAllClassArray());
    // Rows beyond the sixteen categories are asked for too, as iconForRow works from the row
    // number alone. Row 13 is compared with row 8 because the two share one icon.
    const std::vector<std::pair<std::size_t, std::string>> icons = {
        {0, "全部课程@2x"},  {10, "中级经济师@2x"}, {13, drop->iconForRow(8)},
        {14, "全部课程@2x"}, {15, "CFA@2x"},        {29, "CFA@2x"}};
    for (const auto& [row, icon] : icons)
        EXPECT_EQ(drop->iconForRow(row), icon) << row;

    auto cell = std::dynamic_pointer_cast<ClassChooseViewCell>(
        drop->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(cell);
    // The frames checked below are set during layout, so it is forced here.
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->name()->text(), "CFA");
    EXPECT_EQ(cell->label()->text(), "( 4 )");
    const double nameWidth = ui::textSize("CFA", ui::Font::system(14), 100).width + 15;
    // The name starts at 60 and is 15 points wider than its text; the count begins exactly where
    // the name ends.
    EXPECT_EQ(cell->name()->frame(), ui::Rect(60, 20, nameWidth, 30));
    EXPECT_EQ(cell->label()->frame().origin.x, 60 + nameWidth);

    drop->tableView()->tapRow(ui::IndexPath::forRow(1, 0));
    settle();
    auto opened = topAs<ClassRecomViewController>();
    ASSERT_TRUE(opened && opened != list);
    EXPECT_EQ(opened->titleH(), "CFA");
    EXPECT_EQ(opened->CTIT(), "40");
    EXPECT_TRUE(opened->refresh());
    // indexP is the row tapped in the drop-down.
    EXPECT_EQ(opened->indexP(), 1);
    EXPECT_EQ(titlesOf(*opened), (std::vector<std::string>{"CFA一级", "CFA二级"}));
    // The stack is root, first list, drop-down and new list, so index 2 is the drop-down.
    EXPECT_EQ(m_nav->viewControllers()[2], drop) << "the drop-down stays beneath";
}
