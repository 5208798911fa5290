#include "ShopFixture.h"

#include "client/ShopMall/Controllers/ShopMallDetailViewController.h"

namespace {

constexpr const char* kCount = "BookService.asmx/GetShopingCartBookNum";
constexpr const char* kAdd = "ClassService.asmx/AddToShoppingCart";

class CartBadgeTest : public ShopTest {
protected:
    std::shared_ptr<ShopMallDetailViewController> openDetail() {
        show(std::make_shared<ui::ViewController>());
        auto detail = std::make_shared<ShopMallDetailViewController>();
        detail->setBookID("20005");
        return push(detail);
    }
};

// The badge counts only what the cart took: an add the server refused leaves the badge as it was and
// asks for the count again, its reply text (when it has one) shown in an alert. The student's cart
// holds four books.
TEST_F(CartBadgeTest, ARefusedAddLeavesTheBadgeAndAsksForTheCountAgain) {
    struct Case {
        const char* reply; // scripted; empty for the server's own answer to the quantity "0"
        const char* alert;
    };
    const Case cases[] = {
        {"", "温馨提示/请选择购买数量"},
        {R"({"ResultState":"-1","ResultStr":"商品不存在"})", "温馨提示/商品不存在"},
        {R"({"ResultState":"-1"})", ""},
        {R"({"ResultState":"0","ResultStr":{"a":1}})", ""},
        {"[]", ""},
    };
    for (const auto& [reply, alert] : cases) {
        SCOPED_TRACE(reply);
        auto detail = openDetail();
        ASSERT_EQ(detail->payCount()->text(), "4");
        detail->YZCal()->subTheCount();
        ASSERT_EQ(detail->YZCal()->count()->text(), "0");
        if (*reply) answerNext(kAdd, reply);
        const int counts = requestCount(kCount);
        ASSERT_TRUE(tapText("加入购物车"));
        EXPECT_EQ(alertText(), alert);
        if (*alert) dismissAlert();
        EXPECT_EQ(detail->payCount()->text(), "4");
        EXPECT_EQ(requestCount(kCount), counts + 1) << "the server's count is asked again";
        EXPECT_EQ(sent(kAdd, "ProductNum").back(), "0");
    }
}

// The count asked again is the truth: a badge that showed more than the cart holds comes back to it.
TEST_F(CartBadgeTest, TheCountAskedAgainReplacesTheBadge) {
    auto detail = openDetail();
    detail->payCount()->setText("9");
    answerNext(kAdd, R"({"ResultState":"0","ResultStr":"请选择购买数量"})");
    ASSERT_TRUE(tapText("加入购物车"));
    dismissAlert();
    EXPECT_EQ(detail->payCount()->text(), "4");
}

} // namespace
