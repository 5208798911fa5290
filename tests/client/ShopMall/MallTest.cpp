#include "ShopFixture.h"

#include "client/App/PersonViewController.h"
#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/Order/Controllers/ShoppingCartViewController.h"
#include "client/ShopMall/Controllers/ShopMallDetailViewController.h"
#include "client/ShopMall/Controllers/ShopMallListViewController.h"
#include "client/ShopMall/Controllers/ShopMallMainViewController.h"
#include "client/ShopMall/View/ShopNewBookViewCell.h"
#include "platform/ui/RootScreen.h"

namespace {

// These paths serve both to count a method's requests and to choose which method gets a prepared
// reply or fault.
constexpr const char* kIndex = "BookService.asmx/GetBookIndex";
constexpr const char* kTypes = "BookService.asmx/GetBookType";
constexpr const char* kHot = "BookService.asmx/GetHotBookByPage";
constexpr const char* kAdd = "ClassService.asmx/AddToShoppingCart";
constexpr const char* kBuy = "ClassService.asmx/SubmitBuy";

class MallTest : public ShopTest {
protected:
    // The plain controller becomes the root of the stack, so the mall lies above something, as it
    // does when opened from another screen. The title is set before the push so that the bar has
    // it when the screen is built.
    std::shared_ptr<ShopMallMainViewController> openMall(const std::string& title = "图书商城") {
        show(std::make_shared<ui::ViewController>());
        auto mall = std::make_shared<ShopMallMainViewController>();
        mall->setLabName(title);
        return push(mall);
    }
    // A hot-seller reply of `count` books on page `page` of `pages`.
    static std::string hotPage(int page, int pages, int count = 2) {
        // Ids start at page * 100, so pages stay distinct up to 100 books each: page 2 with two
        // books gives ids 200 and 201, titled 书2-0 and 书2-1. PageCount goes out as text, not as a
        // number.
        std::string books;
        for (int i = 0; i < count; ++i)
            books += std::string(i ? "," : "") + R"({"HBookID":")" + std::to_string(page * 100 + i) +
                     R"(","HBookTitle":"书)" + std::to_string(page) + "-" + std::to_string(i) + R"("})";
        return R"({"ResultState":"1","ResultData":{"HotBookList":[)" + books + R"(],"PageCount":")" +
               std::to_string(pages) + R"("}})";
    }
    // Works for header and footer alike. Settling lets the reply arrive and the rows change, so a
    // caller can check the result straight away.
    static void pull(const std::shared_ptr<ui::RefreshControl>& control) {
        control->beginRefreshing();
        settle();
    }
};

// The three loads run once, one after the other; coming back only rereads the student.
TEST_F(MallTest, LoadsOnceAndShowsTheServersMall) {
    auto mall = openMall();
    EXPECT_EQ(mall->lab()->text(), "图书商城");
    EXPECT_EQ(requestCount(kIndex), 1);
    EXPECT_EQ(requestCount(kTypes), 1);
    // Comparing the whole list also catches a second page fetched too early, which a check of the
    // last request would miss.
    EXPECT_EQ(sent(kHot, "Page"), std::vector<std::string>{"1"});
    EXPECT_EQ(mall->proArray().size(), 10u);
    // Ten categories make three lines, and the eight of a later test make two, which fits four to
    // a line.
    EXPECT_EQ(mall->line(), 3);
    EXPECT_EQ(mall->pageCount(), 3);
    ASSERT_TRUE(mall->tableView());
    EXPECT_TRUE(shows("新书推荐"));
    EXPECT_TRUE(shows("￥68.00")) << "a new book's price";
    // Hot sellers are in section 1, below the new books, so the row is brought into view before
    // its texts are looked for.
    mall->tableView()->scrollToRowAtIndexPath({1, 0}, ui::TableScrollPosition::Middle, false);
    settle();
    EXPECT_TRUE(shows("热卖好书"));
    EXPECT_TRUE(shows("￥55.00")) << "a price with decimals keeps them";
    // The student changes while another screen covers the mall, so the new id must come from what
    // the mall does on its return.
    push(std::make_shared<ShoppingCartViewController>());
    signIn("10002");
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(requestCount(kIndex), 1);
    EXPECT_EQ(requestCount(kHot), 1);
    EXPECT_EQ(mall->userID().text(), "10002");
}

TEST_F(MallTest, AFailedLoadLeavesTheBarOnly) {
    // The hot sellers are requested only after the categories have loaded, so this one fault ends
    // the chain: no kHot request and no table.
    injectFault(kTypes, server::Fault::of(server::Fault::Kind::Http500));
    auto mall = openMall("");
    EXPECT_EQ(requestCount(kHot), 0);
    EXPECT_FALSE(mall->tableView());
    EXPECT_EQ(mall->lab()->text(), "");
}

// The ninth and tenth categories show only while the grid is expanded; the buttons never move.
TEST_F(MallTest, CategoryGridExpandsAndCollapses) {
    auto mall = openMall();
    const auto& buttons = mall->categoryButtons();
    ASSERT_EQ(buttons.size(), 10u);
    // Frames are copied before anything is tapped, to compare with after a full round of expanding
    // and collapsing.
    std::vector<ui::Rect> frames;
    for (const auto& button : buttons)
        frames.push_back(button->frame());
    const double collapsed = mall->headView()->frame().size.height;
    EXPECT_TRUE(buttons[8]->isHidden());
    EXPECT_FALSE(shows("中级经济师"));
    ASSERT_TRUE(tapText("显示全部分类"));
    EXPECT_FALSE(buttons[8]->isHidden());
    EXPECT_FALSE(buttons[9]->isHidden());
    EXPECT_TRUE(mall->moreButton()->isHidden());
    EXPECT_GT(mall->headView()->frame().size.height, collapsed);
    ASSERT_TRUE(mall->PackButton());
    ui::query::tap(mall->PackButton());
    settle();
    EXPECT_TRUE(buttons[8]->isHidden());
    EXPECT_FALSE(mall->moreButton()->isHidden());
    EXPECT_EQ(mall->headView()->frame().size.height, collapsed);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->frame(), frames[i]) << i;
}

TEST_F(MallTest, CategoriesOfNoBooksOrTooFewToExpand) {
    // Ids run from 0 to 7, equal to the button positions. Category 3 alone has no books; the
    // others have 4.
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += std::string(i ? "," : "") + R"({"ProID":")" + std::to_string(i) + R"(","ProName":"类)" +
                 std::to_string(i) + R"(","ProBookCount":")" + (i == 3 ? "0" : "4") + R"("})";
    answerNext(kTypes, R"({"ResultState":"1","ResultData":[)" + eight + "]}");
    auto mall = openMall();
    EXPECT_EQ(mall->line(), 2);
    // Eight categories already fit the collapsed grid, so the tap brings an alert instead of a
    // taller header.
    ASSERT_TRUE(tapText("显示全部分类"));
    EXPECT_EQ(alertText(), "温馨提示/暂无更多书籍");
    dismissAlert();
    ui::query::tap(mall->categoryButtons()[3]);
    settle();
    EXPECT_EQ(alertText(), "温馨提示/暂无此图书信息");
    dismissAlert();
    EXPECT_EQ(top(), mall);
    // A category with books hands its own id, name and count to the list screen, along with all
    // eight categories.
    ui::query::tap(mall->categoryButtons()[2]);
    settle();
    auto list = topAs<ShopMallListViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ProID(), "2");
    EXPECT_EQ(list->ProName(), "类2");
    EXPECT_EQ(list->ProBookCount(), "4");
    EXPECT_EQ(list->bookType().size(), 8u);
}

// Hot sellers page by page: the page count of the first reply bounds the pull-ups; a pull-down
// starts again at page 1; a page that failed is asked for again.
TEST_F(MallTest, HotSellersPageByPage) {
    // One run of pulls on a fresh mall; asked and alerts cover the opening load as well as the
    // pulls.
    struct Case {
        int pages;
        const char* pulls; // u: pull up, d: pull down, f: pull up that fails
        std::vector<std::string> asked;
        int alerts;
        std::size_t rows;
    };
    // Each page adds two rows. In the second case two pulls reach page 3 and the third only
    // alerts, leaving 6 rows. In the third, the pull-down drops back to 2 rows and the next page
    // makes 4. A page count of 0 sets no bound, so page 4 is still asked for. In the last, the
    // failed page 2 is asked for twice and its rows are added once.
    const Case cases[] = {
        {1, "u", {"1"}, 1, 2},
        {3, "uuu", {"1", "2", "3"}, 1, 6},
        {3, "uud u", {"1", "2", "3", "1", "2"}, 0, 4},
        {0, "uuu", {"1", "2", "3", "4"}, 0, 8},
        {3, "fu", {"1", "2", "2"}, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pulls);
        clearRequestLog();
        ui::AlertCenter::shared().reset();
        answerNext(kHot, hotPage(1, c.pages));
        auto mall = openMall();
        for (const char* p = c.pulls; *p; ++p) {
            // Read afresh before each pull, because a pull-down sets the page back and a failed
            // pull must not move it on: after "f" at page 1, next is 2 again.
            const int next = static_cast<int>(mall->page()) + 1;
            if (*p == 'u') answerNext(kHot, hotPage(next, c.pages));
            if (*p == 'd') answerNext(kHot, hotPage(1, c.pages));
            if (*p == 'f') injectFault(kHot, server::Fault::of(server::Fault::Kind::Http500));
            if (*p != ' ') pull(*p == 'd' ? mall->header() : mall->footer());
            // The footer must stop in every outcome: loaded, failed, or refused at the last page.
            // A space pulls nothing and just repeats this check.
            EXPECT_FALSE(mall->footer()->isRefreshing());
        }
        EXPECT_EQ(sent(kHot, "Page"), c.asked);
        EXPECT_EQ(static_cast<int>(ui::AlertCenter::shared().history().size()), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(alertText(), "温馨提示/已是全部热卖信息");
        }
        EXPECT_EQ(mall->hotListArray().size(), c.rows);
    }
}

TEST_F(MallTest, HotRowsGrowWithTheirTitles) {
    const core::Value shortTitle("会计基础");
    const core::Value longTitle(
        "证券从业金融市场基础知识&amp;法律法规&nbsp;真题汇编与全真模拟试卷（第二版）");
    EXPECT_EQ(ShopMallMainViewController::hotRowHeight(shortTitle), 150);
    // Entities are decoded before measuring, or "&amp;" would count as five characters. The width
    // is about 263.7 points on a screen 320 wide.
    const double measured =
        ui::textSize(ShopFormat::plain(longTitle), ui::Font::system(17), 320 - 320 * 100.0 / 568).height;
    ASSERT_GT(measured, 25);
    // A title taller than 25 points adds its whole height to the base of 150, rounded down: a
    // measured 40.6 would give 190.
    EXPECT_EQ(ShopMallMainViewController::hotRowHeight(longTitle), std::floor(150 + measured));
    ui::Screen::setSize({375, 667});
    // The base depends on the screen's size: the same short title gets 190 here instead of 150.
    EXPECT_EQ(ShopMallMainViewController::hotRowHeight(shortTitle), 190);
}

// Buying needs a student signed in himself; the same tap works once he has signed in.
TEST_F(MallTest, HotSellerButtonsAskForASignedInStudent) {
    // Each case signs in another student, for whom the first hot seller is new to his cart.
    const std::tuple<const char*, const char*, const char*> cases[] = {{"10001", "NO", "10003"},
                                                                       {"", "YES", "10002"}};
    // The first case has a token but no login mark, the second a login mark but no token; either
    // one alone must lead to the sign-in screen.
    for (const auto& [token, login, student] : cases) {
        SignInKeys::setAccessToken(core::Value(token));
        SignInKeys::setLogin(core::Value(login));
        auto mall = openMall();
        mall->buttonActionturnrow(0, 0);
        settle();
        EXPECT_TRUE(presentedSignIn());
        EXPECT_EQ(requestCount(kAdd), 0);
        dismissPresented();
        signIn(student);
        mall->buttonActionturnrow(0, 0);
        settle();
        // A single entry shows that the refused tap is not replayed after signing in; the add
        // comes from the second tap.
        EXPECT_EQ(sent(kAdd, "StudentID"), std::vector<std::string>{student});
        EXPECT_TRUE(topAs<ShoppingController>());
        // Without this the next round would find this round's add and fail its check for no
        // requests.
        clearRequestLog();
    }
}

TEST_F(MallTest, AddAndBuyAHotSeller) {
    auto mall = openMall();
    const std::string first = mall->hotListArray()[0]["HBookID"].text();
    auto cell =
        std::dynamic_pointer_cast<ShopSellingViewCell>(mall->tableView()->cellForRowAtIndexPath({1, 0}));
    // The cell may be null while its row is out of view, so the row is scrolled in and the cell
    // fetched again.
    if (!cell) {
        mall->tableView()->scrollToRowAtIndexPath({1, 0}, ui::TableScrollPosition::Middle, false);
        settle();
        cell =
            std::dynamic_pointer_cast<ShopSellingViewCell>(mall->tableView()->cellForRowAtIndexPath({1, 0}));
    }
    ASSERT_TRUE(cell);
    ui::query::tap(cell->gouwu());
    settle();
    EXPECT_EQ(alertText(), "温馨提示/购物车中已存在该书籍，请勿重复添加") << "the seeded cart holds it";
    dismissAlert();
    EXPECT_EQ(top(), mall);
    EXPECT_EQ(sent(kAdd, "ProductNum"), std::vector<std::string>{"1"});
    EXPECT_EQ(sent(kAdd, "ProductType"), std::vector<std::string>{"C"});

    // A negative state, a zero, a blank and a missing state must each keep the student on the
    // mall, with no order screen opened.
    for (const char* refusal :
         {R"({"ResultState":"-1"})", R"({"ResultState":"0"})", R"({"ResultState":" "})", "{}"}) {
        answerNext(kBuy, refusal);
        ui::query::tap(cell->goumai());
        settle();
        EXPECT_EQ(top(), mall) << refusal;
    }
    ui::query::tap(cell->goumai());
    settle();
    auto review = topAs<ResumeOrderViewController>();
    ASSERT_TRUE(review);
    // The refused attempts are in the log too, so the last request is the one to check. The
    // product id is the book's id with ".1" added.
    EXPECT_EQ(sent(kBuy, "ProductID").back(), first + ".1");
    EXPECT_EQ(sent(kBuy, "SystemName").back(), "来自iOS");
    // The order id the mall took from the reply must be the one the order screen works on.
    EXPECT_EQ(review->orderID(), mall->orderID());
}

TEST_F(MallTest, MenuOpensTheCartAndTheOrders) {
    auto mall = openMall();
    // Each menu entry is paired with a check for the screen it opens; the check is a function
    // because that screen exists only after the tap.
    for (const auto& [tag, check] :
         {std::pair<int, std::function<bool()>>{ShopMallMainViewController::kMenuCartTag,
                                                [&] { return topAs<ShoppingController>() != nullptr; }},
          {ShopMallMainViewController::kMenuOrdersTag,
           [&] { return topAs<ShoppingCartViewController>() != nullptr; }}}) {
        // The menu is placed in the root screen's view, not the mall's, so its parts are looked up
        // there by tag.
        mall->createMoreList();
        auto root = ui::RootScreen::view();
        ASSERT_TRUE(root->viewWithTag(ShopMallMainViewController::kMenuBackdropTag));
        ui::query::tap(root->viewWithTag(tag));
        settle();
        EXPECT_FALSE(root->viewWithTag(ShopMallMainViewController::kMenuPanelTag));
        EXPECT_TRUE(check());
        // Back to the mall, so that the next entry starts from the same place.
        m_nav->popViewController(false);
        settle();
    }
    // Tapping beside the panel closes the menu and opens nothing.
    mall->createMoreList();
    ui::query::tap(ui::RootScreen::view()->viewWithTag(ShopMallMainViewController::kMenuBackdropTag));
    settle();
    EXPECT_FALSE(ui::RootScreen::view()->viewWithTag(ShopMallMainViewController::kMenuPanelTag));
    EXPECT_EQ(top(), mall);
}

// Fewer than three new books leave the other places empty; tapping them opens nothing.
TEST_F(MallTest, NewBooksOpenTheirDetailAndEmptyPlacesAreInert) {
    // Set before the mall opens, since the index is requested once, during opening. The only book
    // has different sale and list prices, so a mix-up would show.
    answerNext(
        kIndex,
        R"({"ResultState":"1","ResultData":{"IndexBanner":"","BookNewList":[)"
        R"({"NBookID":"20013","NBookTitle":"会计基础","NBookSalePrice":"41.60","NBookPrice":"52"}]}})");
    auto mall = openMall();
    auto cell =
        std::dynamic_pointer_cast<ShopNewBookViewCell>(mall->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->place(0).listPrice->text(), "￥52.00");
    EXPECT_EQ(cell->place(1).name->text(), "");
    // The empty place is tapped first, while the mall is still on top; a screen opened by mistake
    // would be noticed before the real one is pushed.
    ui::query::tap(cell->rightButton());
    settle();
    EXPECT_EQ(top(), mall);
    ui::query::tap(cell->leftButton());
    settle();
    auto detail = topAs<ShopMallDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->bookID(), "20013");
}

} // namespace
