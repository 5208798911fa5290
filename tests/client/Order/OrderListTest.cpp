/*
 * Runs the student's order list through the shop fixture and checks what it asks the server, what
 * its rows and footers show, and where its buttons lead. A test first sets the sign-in or a canned
 * reply, because opening the list already sends the request. It then reads the list through the
 * helpers, which treat an order's index in the loaded array as its table section. Taps are
 * followed by a settle before the top screen is examined.
 */
#include "tests/client/ShopMall/ShopFixture.h"

#include "client/Found/Controllers/DetailRecomViewController.h"
#include "client/Order/Controllers/ShoppingCartViewController.h"
#include "client/Order/Controllers/SubmitOrderViewController.h"
#include "client/ShopMall/Controllers/ShopMallMainViewController.h"

namespace {

constexpr const char* kOrders = "ClassService.asmx/GetAllShoppingOrder";

// The order list over the stand-in server, student 10001 signed in: his order 50001 is paid (the
// course NL61001), 50002 is unpaid (two books).
class OrderListTest : public ShopTest {
protected:
    // Leaves two plain screens below the list, so index 1 of the navigation stack is the screen
    // directly under it. The test of the course screen's back button relies on that depth.
    std::shared_ptr<ShoppingCartViewController> openOrders() {
        show(std::make_shared<ui::ViewController>());
        push(std::make_shared<ui::ViewController>());
        return push(std::make_shared<ShoppingCartViewController>());
    }
    // Scrolls the row into view before asking for its cell. The result is null when the table
    // gives no cell or one of another type.
    std::shared_ptr<ShoppingCartTableViewCell> cell(const ShoppingCartViewController& list, int section,
                                                    int row) const {
        const ui::IndexPath path = ui::IndexPath::forRow(row, section);
        list.tableView()->scrollToRowAtIndexPath(path, ui::TableScrollPosition::Middle, false);
        return std::dynamic_pointer_cast<ShoppingCartTableViewCell>(
            list.tableView()->cellForRowAtIndexPath(path));
    }
    // Gives the section of an order, or -1 when the loaded list lacks it, so tests need not assume
    // the order in which the server returns its rows.
    static int sectionOf(const ShoppingCartViewController& list, const std::string& orderID) {
        for (std::size_t i = 0; i < list.shoppingCartArray().size(); ++i)
            if (list.shoppingCartArray()[i]["OrderID"].text() == orderID) return static_cast<int>(i);
        return -1;
    }
    // The status button of a row as shown: its title, or "-" when hidden.
    std::string button(const ShoppingCartViewController& list, int section, int row) const {
        auto shown = cell(list, section, row);
        // Kept distinct from "-", so a row that was never built cannot pass for one whose button
        // is hidden.
        if (!shown) return "no cell";
        return shown->statusButton()->isHidden() ? "-" : shown->statusButton()->currentTitle();
    }
};

// As the cart: who is not signed in himself sees an empty table and nothing is asked.
TEST_F(OrderListTest, NobodySignedInGetsAnEmptyList) {
    signOut();
    auto list = openOrders();
    EXPECT_EQ(requestCount(kOrders), 0);
    EXPECT_EQ(list->tableView()->numberOfSections(), 0);
    EXPECT_TRUE(shows("我的订单"));
    signIn("10001");
    // Covering the list and uncovering it makes it appear again, now with a student signed in.
    // That appearance sends the single request expected below.
    push(std::make_shared<ui::ViewController>());
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(sent(kOrders, "StudentID"), std::vector<std::string>{"10001"});
    EXPECT_GE(list->tableView()->numberOfSections(), 2);
}

// "wait" alone is unpaid; a paid product's button is "进入班级" for a code beginning with "NL" as
// written, "再次购买" for any other.
TEST_F(OrderListTest, ButtonsFollowThePayStatusAndTheProductCode) {
    // The cases differ in one respect each: an empty status and an upper-case "WAIT" both count as
    // paid, a null code is not a course, and the last order has neither status nor products.
    answerNext(kOrders, R"([
        {"OrderID":"1","OrderNum":"A1","OrderDate":"2024-06-01 10:15:30","OrderMoney":"12.5","OrderPayStatus":"wait",
         "OrderProducts":[{"ProductCode":"NL1","ProductName":"课"}]},
        {"OrderID":"2","OrderNum":"A2","OrderMoney":"1","OrderPayStatus":"paid",
         "OrderProducts":[{"ProductCode":"NL2"},{"ProductCode":"nl3"},{"ProductCode":"XNL4"},{"ProductCode":"BK5"}]},
        {"OrderID":"3","OrderNum":"A3","OrderPayStatus":"",
         "OrderProducts":[{"ProductCode":"NL6"}]},
        {"OrderID":"4","OrderNum":"A4","OrderPayStatus":"WAIT","OrderProducts":[{"ProductCode":null}]},
        {"OrderID":"5","OrderNum":"A5"}])");
    auto list = openOrders();
    ASSERT_EQ(list->tableView()->numberOfSections(), 5);
    // Sections count from 0, so {1, 1} is the second product of order "2": "nl3" fails on case,
    // and "XNL4" after it fails because "NL" is not at the start.
    const std::vector<std::pair<ui::IndexPath, std::string>> rows = {
        {{0, 0}, "-"},        {{1, 0}, "进入班级"}, {{1, 1}, "再次购买"}, {{1, 2}, "再次购买"},
        {{1, 3}, "再次购买"}, {{2, 0}, "进入班级"}, {{3, 0}, "再次购买"},
    };
    for (const auto& [path, title] : rows)
        EXPECT_EQ(button(*list, path.section, path.row), title) << path.section << "/" << path.row;
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(4), 0) << "an order without products";
    // Includes section 4, whose order has no rows and no status: its footer must not offer payment
    // either.
    for (int section = 0; section < 5; ++section) {
        auto footer = list->viewForFooterInSection(*list->tableView(), section);
        const bool unpaid = section == 0;
        EXPECT_EQ(!ui::query::findAllContaining(footer, "未付款").empty(), unpaid) << section;
        EXPECT_EQ(!ui::query::findAllContaining(footer, "去付款").empty(), unpaid) << section;
    }
    EXPECT_FALSE(
        ui::query::findAllContaining(list->viewForFooterInSection(*list->tableView(), 0), "￥12.5").empty());
}

// The list's own replacements: "&amp;" once, "&nbsp;", "<br>"; "<br/>" stays as written.
TEST_F(OrderListTest, ProductNamesKeepBrSlash) {
    // One pass turns "&amp;amp;" into "&amp;"; a second would leave a bare "&". A null name gives
    // an empty string.
    EXPECT_EQ(ShoppingCartViewController::productName(core::Value("A&amp;amp;B<br/>C&nbsp;D<br>E")),
              "A&amp;B<br/>C D\nE");
    EXPECT_EQ(ShoppingCartViewController::productName(core::Value()), "");
}

// "去付款" opens the confirmation of that order; "进入班级" the course, whose back leaves the list too;
// "再次购买" the mall.
TEST_F(OrderListTest, ButtonsOpenTheirScreens) {
    auto list = openOrders();
    const int unpaid = sectionOf(*list, "50002");
    const int paid = sectionOf(*list, "50001");
    ASSERT_TRUE(unpaid >= 0 && paid >= 0);
    auto pay =
        ui::query::findTappableByText(list->viewForFooterInSection(*list->tableView(), unpaid), "去付款");
    ASSERT_TRUE(pay);
    ui::query::tap(pay);
    settle();
    auto submit = topAs<SubmitOrderViewController>();
    ASSERT_TRUE(submit);
    EXPECT_EQ(submit->orderID(), "50002");
    m_nav->popViewController(false);
    settle();

    auto course = cell(*list, paid, 0);
    ASSERT_TRUE(course);
    ui::query::tap(course->statusButton());
    settle();
    auto detail = topAs<DetailRecomViewController>();
    ASSERT_TRUE(detail);
    // The class id is the product code NL61001 without its "NL".
    EXPECT_EQ(detail->ClassTypeID(), "61001");
    EXPECT_FALSE(detail->shopgo());
    // Taken before going back, while the stack still holds the list and the detail above it.
    const auto under = m_nav->viewControllers()[1];
    detail->goBack();
    settle();
    EXPECT_EQ(top(), under) << "the order list left with the detail";

    // The earlier list has left the stack, so a new one is opened for the last button.
    list = push(std::make_shared<ShoppingCartViewController>());
    course = cell(*list, sectionOf(*list, "50001"), 0);
    ASSERT_TRUE(course);
    // The title is set by hand on a course's row. The mall still opens, which shows that the tap
    // follows the button's current title and not the product code.
    course->statusButton()->setTitle("再次购买");
    ui::query::tap(course->statusButton());
    settle();
    EXPECT_TRUE(topAs<ShopMallMainViewController>());
}

} // namespace
