/*
 * Checks the list of one book category: loading by pages, switching category from the drop-down,
 * row heights, and where a row and its two buttons lead. openList pushes the screen with thirteen
 * categories to choose from, and pull stands for the student's drag on the header or footer. The
 * tests then compare the rows held, the parameters sent, the alerts and the screen on top.
 * Requests are logged from the opening on, so the first page counts in each expected sequence.
 */
#include "ShopFixture.h"

#include "client/App/PersonViewController.h"
#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/ShopMall/Controllers/ShopMallDetailViewController.h"
#include "client/ShopMall/Controllers/ShopMallListViewController.h"
#include "platform/ui/RootScreen.h"

namespace {

constexpr const char* kList = "BookService.asmx/GetBookListByPage";
constexpr const char* kAdd = "ClassService.asmx/AddToShoppingCart";
constexpr const char* kBuy = "ClassService.asmx/SubmitBuy";

class ListTest : public ShopTest {
protected:
    // The first category of the mall (twelve books, three pages) among all ten.
    std::shared_ptr<ShopMallListViewController> openList(const std::string& id = "1",
                                                         const std::string& name = "证券从业") {
        // The category and the list of types are set before the push, and callers find the first
        // page loaded when this returns.
        show(std::make_shared<ui::ViewController>());
        auto list = std::make_shared<ShopMallListViewController>();
        list->setProID(id);
        list->setProName(name);
        list->setProBookCount("12");
        std::string types;
        const char* names[] = {"证券从业", "银行从业",   "CFA", "会计从业", "期货从业", "CPA", "FRM",
                               "基金从业", "中级经济师", "CMA", "保险",     "税务",     "审计"};
        // ProID is the index plus one, while the drop-down's tags use the index itself: i = 2 is
        // "CFA" with ProID 3. Index 4 is the one category with a count of "0", for the test of an
        // empty choice.
        for (int i = 0; i < 13; ++i)
            types += std::string(i ? "," : "") + R"({"ProID":")" + std::to_string(i + 1) +
                     R"(","ProName":")" + names[i] + R"(","ProBookCount":")" + (i == 4 ? "0" : "3") + R"("})";
        list->setBookType(json("[" + types + "]"));
        return push(list);
    }
    // A reply with a single book and a page count of the caller's choosing.
    static std::string page(int pages) {
        return R"({"ResultState":"1","ResultData":{"BookList":[{"BookID":"1","BookTitle":"书"}],"PageCount":")" +
               std::to_string(pages) + R"("}})";
    }
    // beginRefreshing starts the load as a drag would; settling lets the reply come in before the
    // caller looks at the rows.
    static void pull(const std::shared_ptr<ui::RefreshControl>& control) {
        control->beginRefreshing();
        settle();
    }
    std::shared_ptr<ui::RefreshControl> header(ShopMallListViewController& list) {
        return ui::RefreshControl::headerOf(*list.tableView());
    }
    std::shared_ptr<ui::RefreshControl> footer(ShopMallListViewController& list) {
        return ui::RefreshControl::footerOf(*list.tableView());
    }
};

// Pages follow the page count of the last first load; a failed page is asked for again.
TEST_F(ListTest, PagesThroughACategory) {
    auto list = openList();
    EXPECT_EQ(list->pageCont(), 3);
    EXPECT_EQ(list->tableArray().size(), 5u);
    // Twelve books come as 5, 5 and 2, so two pulls after the first page reach the end.
    pull(footer(*list));
    pull(footer(*list));
    EXPECT_EQ(list->tableArray().size(), 12u);
    // Page 3 of 3 is already shown, so this pull gives an alert and sends no request.
    pull(footer(*list));
    EXPECT_EQ(alertText(), "温馨提示/已经是全部信息");
    dismissAlert();
    pull(header(*list));
    EXPECT_EQ(list->tableArray().size(), 5u);
    // Fails the request for page 2. The five rows stay, and the page number must not move on, or
    // the next pull would skip those books.
    injectFault(kList, server::Fault::of(server::Fault::Kind::Http500));
    pull(footer(*list));
    EXPECT_EQ(list->tableArray().size(), 5u);
    pull(footer(*list));
    // Opening and two pulls give 1, 2, 3; the header starts again at 1; page 2 is sent twice, once
    // failing and once answered.
    EXPECT_EQ(sent(kList, "Page"), (std::vector<std::string>{"1", "2", "3", "1", "2", "2"}));
    EXPECT_EQ(list->tableArray().size(), 10u);
    // Both controls must have stopped, also after the pull that sent nothing and the one that
    // failed.
    EXPECT_FALSE(footer(*list)->isRefreshing());
    EXPECT_FALSE(header(*list)->isRefreshing());
}

TEST_F(ListTest, APageCountOfNoneNeverEndsThePulls) {
    answerNext(kList, page(0));
    auto list = openList();
    for (int i = 0; i < 3; ++i) {
        // Each pull needs its own scripted reply, set before it, because answerNext covers one
        // request.
        answerNext(kList, page(0));
        pull(footer(*list));
    }
    // With a page count of 0 no page is taken for the last, so pulls go on asking for 2, 3 and 4.
    EXPECT_EQ(sent(kList, "Page"), (std::vector<std::string>{"1", "2", "3", "4"}));
    // The history is checked, not just the current alert, so that one shown during an earlier pull
    // would be found too.
    EXPECT_TRUE(ui::AlertCenter::shared().history().empty());
}

// The drop-down offers every category with its icon; an empty one changes nothing.
TEST_F(ListTest, DropDownSwitchesCategories) {
    auto list = openList();
    ui::query::tap(list->proSelect());
    settle();
    // The drop-down and its dimming lie on the root view, not in the list's own view, so they are
    // looked up there.
    auto root = ui::RootScreen::view();
    ASSERT_TRUE(root->viewWithTag(ShopMallListViewController::kDimmingTag));
    auto drop = root->viewWithTag(ShopMallListViewController::kDropListTag);
    ASSERT_TRUE(drop);
    auto cfa = std::dynamic_pointer_cast<ui::Button>(
        drop->viewWithTag(ShopMallListViewController::kCategoryTagBase + 2));
    ASSERT_TRUE(cfa);
    EXPECT_EQ(cfa->currentTitle(), "CFA (3)");
    // Icons go by index: 0 and 11 have their own, while 12, the thirteenth category, gets the
    // placeholder picture.
    EXPECT_EQ(ShopMallListViewController::categoryIcon(0), "CFA@2x");
    EXPECT_EQ(ShopMallListViewController::categoryIcon(11), "CPA@2x");
    EXPECT_EQ(ShopMallListViewController::categoryIcon(12), "shop_place.jpg");
    // Index 4 has a count of "0": the choice closes the drop-down with an alert and leaves
    // category, title and rows alone.
    ui::query::tap(drop->viewWithTag(ShopMallListViewController::kCategoryTagBase + 4));
    settle();
    EXPECT_EQ(alertText(), "温馨提示/暂无相关书籍");
    dismissAlert();
    EXPECT_FALSE(root->viewWithTag(ShopMallListViewController::kDropListTag));
    EXPECT_EQ(list->ProID(), "1");
    EXPECT_EQ(list->lab()->text(), "证券从业");
    EXPECT_EQ(list->tableArray().size(), 5u);
    // The one request is that of the opening; the empty category was never asked for.
    EXPECT_EQ(requestCount(kList), 1);

    ui::query::tap(list->proSelect());
    settle();
    // Index 12 stands for ProID "13". Its reply has no books, and the old rows must go with the
    // old category.
    ui::query::tap(ui::RootScreen::view()->viewWithTag(ShopMallListViewController::kCategoryTagBase + 12));
    settle();
    EXPECT_EQ(list->ProID(), "13");
    EXPECT_EQ(list->lab()->text(), "审计");
    EXPECT_EQ(sent(kList, "ProID").back(), "13");
    EXPECT_TRUE(list->tableArray().empty());
}

TEST_F(ListTest, RowHeightsFollowSummaryAndByline) {
    // Measures the byline as the row does, in 12 point type at a width of 300, so the expected
    // heights hold for whatever the font gives.
    const auto byline = [](const core::Value& book) {
        return ui::textSize(ShopFormat::byline(book["BookAuthor"], book["BookOnSaleDate"]),
                            ui::Font::system(12), 300)
            .height;
    };
    const core::Value empty = json(R"({"BookSummary":"","BookAuthor":"李敏","BookOnSaleDate":"2024"})");
    // The sum is rounded down before 110 is added: a byline 14.5 high gives floor(74.5) + 110 =
    // 184.
    EXPECT_EQ(ShopMallListViewController::rowMetrics(empty).height, std::floor(byline(empty) + 60) + 110);
    // A one-line summary makes the row no higher than an empty one does, and its own height is
    // still 40.
    const core::Value shortOne = json(R"({"BookSummary":"一句话","BookAuthor":"李敏"})");
    EXPECT_EQ(ShopMallListViewController::rowMetrics(shortOne).height,
              std::floor(byline(shortOne) + 60) + 110);
    EXPECT_EQ(ShopMallListViewController::rowMetrics(shortOne).summary, 40);
    std::string longText;
    for (int i = 0; i < 20; ++i)
        longText += "紧扣最新考试大纲，精选高频考点。";
    const core::Value longOne = json(R"({"BookSummary":")" + longText + R"(","BookAuthor":"李敏"})");
    // Twenty sentences run past the limit, so the summary counts as 80: a byline of 14.5 gives
    // floor(124.5) + 110 = 234.
    EXPECT_EQ(ShopMallListViewController::rowMetrics(longOne).height,
              std::floor(80 + byline(longOne) + 30) + 110)
        << "the summary counts up to 80 points";
}

TEST_F(ListTest, RowButtonsAndRowTap) {
    signOut();
    auto list = openList();
    // The second argument picks the button: 1 buys the row's book and 0 puts it into the cart.
    list->buttonListActionrow(0, 1);
    settle();
    EXPECT_TRUE(presentedSignIn());
    EXPECT_EQ(requestCount(kBuy), 0);
    dismissPresented();
    ASSERT_TRUE(tapLabel(list->tableArray()[1]["BookTitle"].text()));
    auto detail = topAs<ShopMallDetailViewController>();
    ASSERT_TRUE(detail) << "browsing needs no student";
    EXPECT_EQ(detail->bookID(), list->tableArray()[1]["BookID"].text());
    m_nav->popViewController(false);
    settle();

    signIn("10001");
    // Row 0 is already in this student's cart, so the list stays and an alert is shown; row 1 is
    // not, and adding it opens the cart.
    list->buttonListActionrow(0, 0);
    settle();
    EXPECT_EQ(alertText(), "温馨提示/购物车中已存在该书籍，请勿重复添加");
    dismissAlert();
    list->buttonListActionrow(1, 0);
    settle();
    EXPECT_TRUE(topAs<ShoppingController>());
    m_nav->popToViewController(list, false);
    settle();
    list->buttonListActionrow(1, 1);
    settle();
    // Buying from a row takes one copy, hence ".1". A single entry also shows that the try without
    // a student sent nothing.
    EXPECT_EQ(sent(kBuy, "ProductID"),
              std::vector<std::string>{list->tableArray()[1]["BookID"].text() + ".1"});
    EXPECT_TRUE(topAs<ResumeOrderViewController>());
}

} // namespace
