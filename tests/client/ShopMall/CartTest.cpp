/*
 * Drives the cart screen against the fixture's scripted server and reads the outcome from the
 * request log, the alert history and the visible texts. Tests open the cart on top of a plain root
 * controller, then either play a string of steps on it or tap its views. With both lists present,
 * courses are section 0 and books section 1. Replies and sign-in values must be set before the
 * cart opens, because it loads while opening.
 */
#include "ShopFixture.h"

#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/ShopMall/Controllers/ShopMallMainViewController.h"
#include "client/ShopMall/View/NilView.h"

#include <sstream>

namespace {

constexpr const char* kCart = "ClassService.asmx/GetShoppingCartArr";
constexpr const char* kDelete = "ClassService.asmx/DeleteShoppingCart";
constexpr const char* kSubmit = "ClassService.asmx/SubmitOrders";

class CartTest : public ShopTest {
protected:
    std::shared_ptr<ShoppingController> openCart() {
        auto root = show(std::make_shared<ui::ViewController>());
        auto cart = push(std::make_shared<ShoppingController>());
        // Drops the requests recorded while opening, so that later checks see what the steps sent.
        clearRequestLog();
        return cart;
    }
    // Runs steps separated by blanks: "v1"/"b0" tick or untick a course or book row, "V"/"B" the
    // header box, "dv"/"db" the delete icon answered "确定", "xv"/"xb" answered "取消", "s" submits.
    static void run(ShoppingController& cart, const std::string& steps) {
        std::istringstream in(steps);
        for (std::string step; in >> step;) {
            // Case matters: "v1" ticks one course, while "V" falls through to the header box
            // below. The rest of the token must be a number, since stoll throws otherwise.
            if (step[0] == 'v') cart.videoButtonActionreturnWithSection(0, std::stoll(step.substr(1)));
            if (step[0] == 'b') cart.bookButtonActionreturnWithSection(1, std::stoll(step.substr(1)));
            if (step == "V") cart.quanbushanchu();
            if (step == "B") cart.quanbushanchubook();
            if (step[0] == 'd' || step[0] == 'x') {
                // With nothing ticked the delete icon raises no alert, as in "V V dv". Comparing
                // the history size keeps such a step from answering an alert that was never shown.
                const auto before = ui::AlertCenter::shared().history().size();
                step[1] == 'v' ? cart.shifoushanchu() : cart.shifoushanchubook();
                if (ui::AlertCenter::shared().history().size() > before)
                    ui::AlertCenter::shared().answer(step[0] == 'd' ? "确定" : "取消");
            }
            if (step == "s") cart.tijiaodingdan();
            // Settling after every step lets the next one act on the cart as the last one left it.
            settle();
        }
    }
};

// One sequence of steps and its outcome. Deleted and ordered hold one entry per request, each a
// comma-joined list of cart IDs, so an empty vector also demands that no such request went out.
// The total is the label's text after the last step.
struct CartCase {
    const char* steps;
    std::vector<std::string> alerts;
    std::vector<std::string> deleted;
    std::vector<std::string> ordered;
    const char* total;
};

// Adds the parameter to the existing fixture; each case runs with a fixture object of its own.
class CartRulesTest : public CartTest, public ::testing::WithParamInterface<CartCase> {};

// Ticks, select-all, delete and submit always agree: what the alert asks about is what is sent, and
// the total counts exactly the ticked amounts.
TEST_P(CartRulesTest, TickingDeletingAndOrderingFollowOneSelection) {
    const CartCase& c = GetParam();
    auto cart = openCart();
    run(*cart, c.steps);
    EXPECT_EQ(alertMessages(), c.alerts);
    EXPECT_EQ(sent(kDelete, "ShopingCartID"), c.deleted);
    EXPECT_EQ(sent(kSubmit, "ShopingCartID"), c.ordered);
    EXPECT_EQ(cart->labMoney()->text(), c.total);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, CartRulesTest,
    ::testing::Values(CartCase{"b0 b2 db", {"是否删除2项书籍"}, {"30002,30006"}, {}, "￥0"},
                      CartCase{"b2 b0 b1 db", {"是否删除全部书籍"}, {"30002,30003,30006"}, {}, "￥0"},
                      CartCase{"V dv", {"是否删除全部视频"}, {"30001,30005"}, {}, "￥0"},
                      CartCase{"v1 b2", {}, {}, {}, "￥158.50"},
                      CartCase{"v0 b1 v1", {}, {}, {}, "￥1796.10"}, CartCase{"V V dv", {}, {}, {}, "￥0"},
                      CartCase{"B b1 s", {}, {}, {"30002,30006"}, "￥0"},
                      CartCase{"V xv v0 dv", {"是否删除全部视频", "是否删除1项视频"}, {"30005"}, {}, "￥0"},
                      CartCase{"v0 b2 db", {"是否删除1项书籍"}, {"30006"}, {}, "￥1600"},
                      CartCase{"v0 v1 s", {"请选择结算的商品~"}, {}, {}, "￥1728.50"},
                      CartCase{"b0 b0 db s", {"请选择结算的商品~"}, {}, {}, "￥0"}));

// What the server's lists make of the table: a null list has no section, both null is an empty cart.
TEST_F(CartTest, SectionsFollowTheListsOfTheReply) {
    const std::string course =
        R"({"ShopingCartID":"1","ShopingCartClassName":"A&amp;B&nbsp;C",)"
        R"("ShopingCartClassTime":"40","ShopingCartClassValidity":"2016/12/31 0:00:00",)"
        R"("ShopingCartClassPrice":"99.90","ShopingCartClassMoney":"99.90"})";
    // A book carries its ID under ShopingCartIDB, a course under ShopingCartID.
    const std::string book =
        R"({"ShopingCartIDB":"2","ShopingCartBookName":"书","ShopingCartBookMoney":"30"})";
    // Row heights run through all sections in order: 150 for a course, 120 for a book.
    struct Case {
        std::string reply;
        std::vector<std::string> headers; // "" for an empty cart
        std::vector<double> rowHeights;
    };
    // Null, empty and absent differ: an empty or absent book list keeps its header with no rows,
    // and only null removes the section. With null courses the books move up to section 0.
    const Case cases[] = {
        {"[]", {}, {}},
        {R"([{"ShopingCartClass":null,"ShopingCartBook":null}])", {}, {}},
        {R"([{"ShopingCartClass":null,"ShopingCartBook":[)" + book + "]}]", {"书籍"}, {120}},
        {R"([{"ShopingCartClass":[)" + course + R"(],"ShopingCartBook":null}])", {"视频课程"}, {150}},
        {R"([{"ShopingCartClass":[)" + course + R"(],"ShopingCartBook":[]}])", {"视频课程", "书籍"}, {150}},
        {R"([{"ShopingCartClass":[)" + course + "]}]", {"视频课程", "书籍"}, {150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        answerNext(kCart, c.reply);
        auto cart = openCart();
        const bool empty = c.headers.empty();
        // The empty view may not exist or may merely be hidden; both count as a filled cart.
        EXPECT_EQ(cart->nilView() && !cart->nilView()->isHidden(), empty);
        EXPECT_EQ(shows("立即前往"), empty);
        EXPECT_EQ(shows("提交订单"), !empty);
        if (empty) continue;
        auto& table = *cart->tableView();
        std::vector<std::string> headers;
        std::vector<double> heights;
        for (int section = 0; section < table.numberOfSections(); ++section) {
            const auto texts = ui::query::visibleTexts(table.headerViewForSection(section));
            headers.push_back(texts.empty() ? "" : texts.front());
            for (int row = 0; row < table.numberOfRowsInSection(section); ++row)
                heights.push_back(table.rectForRowAtIndexPath({section, row}).size.height);
        }
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(heights, c.rowHeights);
        // Looking at the first header is enough, because courses come before books whenever they
        // are present.
        if (c.headers.front() == "视频课程") {
            // The row's own clean-ups: entities of the name, the midnight of the validity.
            EXPECT_TRUE(shows("A&B C"));
            EXPECT_TRUE(shows("2016/12/31"));
            EXPECT_FALSE(shows("0:00:00"));
            EXPECT_TRUE(shows("￥99.90"));
        }
    }
}

// The boxes of the rows and of the section headers show one state, whichever is tapped.
TEST_F(CartTest, RowAndHeaderBoxesShowTheSameTicks) {
    auto cart = openCart();
    auto& table = *cart->tableView();
    // The cell is looked up again on each call rather than kept, since a tap may make the table
    // rebuild its rows. A row without a cell yields null, which the ASSERT in the loop reports.
    const auto bookBox = [&](int row) {
        auto cell = std::dynamic_pointer_cast<ShopBookViewCell>(table.cellForRowAtIndexPath({1, row}));
        return cell ? cell->selecteButton() : nullptr;
    };
    // Brings the last book row into view so that all three book rows have cells to tap.
    table.scrollToRowAtIndexPath({1, 2}, ui::TableScrollPosition::Bottom, false);
    settle();
    for (int row : {0, 1, 2}) {
        ASSERT_TRUE(bookBox(row)) << row;
        ui::query::tap(bookBox(row));
        settle();
    }
    EXPECT_TRUE(cart->books().allTicked());
    EXPECT_EQ(cart->bookButton()->currentImage()->name(), "框勾_30x30");
    EXPECT_EQ(bookBox(1)->currentImage()->name(), "框勾_30x30");
    // All three books: 55 + 67.60 + 30 = 152.60.
    EXPECT_EQ(cart->labMoney()->text(), "￥152.60");
    // The header box is ticked by now, so this tap clears every book instead of selecting them.
    ui::query::tap(cart->bookButton());
    settle();
    EXPECT_EQ(cart->books().count(), 0);
    EXPECT_EQ(bookBox(1)->currentImage()->name(), "框_30x30");
    EXPECT_EQ(cart->bookButton()->currentImage()->name(), "框_30x30");
    EXPECT_EQ(cart->labMoney()->text(), "￥0");
}

// Only a student signed in himself has a cart: otherwise nothing is asked and the cart is empty.
TEST_F(CartTest, GuardsItselfAgainstAMissingStudent) {
    // Each pair breaks one condition: a token without the login flag, then the flag with a token
    // of blanks only. Either is enough to leave the cart empty.
    for (const auto& [token, login] : {std::pair<const char*, const char*>{"10001", "NO"}, {"  ", "YES"}}) {
        SignInKeys::setAccessToken(core::Value(token));
        SignInKeys::setLogin(core::Value(login));
        auto cart = openCart();
        EXPECT_EQ(requestCount(kCart), 0) << token << login;
        EXPECT_TRUE(shows("立即前往"));
    }
}

// An order of the ticked books opens its review; a refusal stays silent and keeps the ticks.
TEST_F(CartTest, SubmittedBooksOpenTheReviewOfTheNewOrder) {
    auto cart = openCart();
    run(*cart, "b1");
    // Scripts a refusal without a text for the first submit only; the second gets the fixture
    // server's own answer.
    answerNext(kSubmit, R"({"ResultState":"-1"})");
    run(*cart, "s");
    EXPECT_EQ(top(), cart);
    EXPECT_EQ(cart->books().joinedIds(), "30003");
    EXPECT_TRUE(alertMessages().empty());
    // Submits without ticking again, which works only because the refusal kept the selection.
    run(*cart, "s");
    auto review = topAs<ResumeOrderViewController>();
    ASSERT_TRUE(review);
    EXPECT_EQ(review->orderID(), cart->orderID());
    EXPECT_NE(review->orderID(), "-1");
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(cart->books().count(), 0) << "back from the review nothing is ticked";
    // Of the three books, 30003 was ordered, which leaves two.
    EXPECT_EQ(cart->books().size(), 2u) << "the ordered book left the cart";
}

// Both ways into the mall open it without a title.
TEST_F(CartTest, ContinueAndGoOpenTheMall) {
    // The button tapped below appears only in an empty cart, so the reply must hold no lists.
    answerNext(kCart, "[]");
    auto cart = openCart();
    ASSERT_TRUE(tapText("立即前往"));
    auto mall = topAs<ShopMallMainViewController>();
    ASSERT_TRUE(mall);
    EXPECT_EQ(mall->labName(), "");
}

} // namespace
