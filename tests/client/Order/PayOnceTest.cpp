#include "tests/client/ShopMall/ShopFixture.h"

#include "client/App/AppConfig.h"
#include "client/Order/Controllers/ShoppingCartViewController.h"
#include "client/Order/Controllers/SubmitOrderViewController.h"
#include "client/Order/Model/OrderSigner.h"
#include "platform/services/PaymentClient.h"

namespace {

constexpr const char* kConfirm = "ClassService.asmx/ConfirmOrder";
constexpr const char* kPaid = "ClassService.asmx/SetOrderOKByOrderNum";
// Order 50002 of student 10001, unpaid, with his default address.
constexpr const char* kOrder = "50002";

class PayOnceTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        static const MerchantKeyPair pair = *MerchantKeyPair::generate();
        AppConfig::setMerchantPrivateKey(pair.privateKey);
        server().setMerchantPublicKey(pair.publicPem);
        show(std::make_shared<ui::ViewController>());
    }
    std::shared_ptr<SubmitOrderViewController> openConfirmation() {
        auto screen = std::make_shared<SubmitOrderViewController>();
        screen->setOrderID(kOrder);
        return push(screen);
    }
    bool sheetOpen() const {
        return m_tabs->view()->viewWithTag(SubmitOrderViewController::kPayPanelTag) != nullptr;
    }
    static std::size_t payments() { return services::PaymentClient::shared().payments().size(); }
};

// An order is paid once. Back from the order list, its confirmation confirms nothing and opens no pay
// sheet; a new confirmation of the same order gets as far as the payment, which the provider refuses:
// "支付失败", and the server is told of one payment only.
TEST_F(PayOnceTest, APaidOrderIsNotPaidAgain) {
    auto confirmation = openConfirmation();
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    ASSERT_TRUE(topAs<ShoppingCartViewController>());
    EXPECT_TRUE(confirmation->isPaid());
    ASSERT_EQ(requestCount(""), 1) << "the provider's notice";

    m_nav->popViewController(false);
    settle();
    ASSERT_EQ(topAs<SubmitOrderViewController>(), confirmation);
    ASSERT_TRUE(tapText("确认支付"));
    EXPECT_FALSE(sheetOpen());
    EXPECT_EQ(requestCount(kConfirm), 1);
    EXPECT_EQ(payments(), 1u);
    EXPECT_EQ(alertText(), "");

    m_nav->popViewController(false);
    settle();
    openConfirmation();
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    EXPECT_EQ(payments(), 2u);
    EXPECT_EQ(alertText(), "温馨提示/支付失败");
    dismissAlert();
    EXPECT_TRUE(topAs<SubmitOrderViewController>());
    EXPECT_EQ(requestCount(""), 1) << "no second notice";
    EXPECT_EQ(requestCount(kPaid), 1);
}

// 确认支付 tapped again while the server holds the confirmation: one confirmation and one pay sheet;
// once the sheet is closed, 确认支付 confirms again.
TEST_F(PayOnceTest, ConfirmTappedWhileItsConfirmationIsHeldConfirmsOnce) {
    openConfirmation();
    injectFault(kConfirm, server::Fault::of(server::Fault::Kind::Delay, true));
    for (int tap = 0; tap < 3; ++tap)
        ASSERT_TRUE(tapText("确认支付"));
    core::RunLoop::main().runUntil([&] { return requestCount(kConfirm) >= 1; }, 5);
    EXPECT_FALSE(sheetOpen());
    server().clearFaults();
    server().releaseDelayed();
    settle();
    EXPECT_EQ(requestCount(kConfirm), 1);
    EXPECT_TRUE(sheetOpen());

    // A tap beside the sheet's panel closes it.
    EXPECT_TRUE(ui::query::tapAt(m_window, {5, 5}));
    settle();
    ASSERT_FALSE(sheetOpen());
    ASSERT_TRUE(tapText("确认支付"));
    EXPECT_EQ(requestCount(kConfirm), 2);
    EXPECT_TRUE(sheetOpen());
}

} // namespace
