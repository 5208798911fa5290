#include "tests/client/ShopMall/ShopFixture.h"

#include "client/App/AppConfig.h"
#include "client/Order/Controllers/ShoppingCartViewController.h"
#include "client/Order/Controllers/SubmitOrderViewController.h"
#include "client/Order/Model/OrderSigner.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Sandbox.h"
#include "platform/services/PaymentClient.h"
#include "tests/support/UnwritableFile.h"

namespace {

constexpr const char* kConfirm = "ClassService.asmx/ConfirmOrder";
constexpr const char* kPaid = "ClassService.asmx/SetOrderOKByOrderNum";
constexpr const char* kOrders = "ClassService.asmx/GetAllShoppingOrder";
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
    // While it lives, the home cannot keep a payment's notice: its file cannot be written, as on a full
    // disk.
    static std::unique_ptr<support::UnwritableFile> noticesCannotBeKept() {
        const std::string notices = core::Sandbox::library() + "/" + services::PaymentNotices::kFile;
        core::PropertyList::writeFile(notices, core::Value::array(), core::PropertyList::Format::Binary);
        return std::make_unique<support::UnwritableFile>(notices);
    }
    // The footer of the order in the order list on top, whose texts say whether it is paid.
    std::shared_ptr<ui::View> orderFooter() const {
        auto list = topAs<ShoppingCartViewController>();
        if (!list) return nullptr;
        for (std::size_t i = 0; i < list->shoppingCartArray().size(); ++i)
            if (list->shoppingCartArray()[i]["OrderID"].text() == kOrder)
                return list->viewForFooterInSection(*list->tableView(), static_cast<int>(i));
        return nullptr;
    }
    // 去付款 of the order in the order list on top, then 确认支付 and 支付宝.
    bool payFromTheList() {
        auto footer = orderFooter();
        auto pay = footer ? ui::query::findTappableByText(footer, "去付款") : nullptr;
        if (!pay) return false;
        ui::query::tap(pay);
        settle();
        return topAs<SubmitOrderViewController>() && tapText("确认支付") && tapText("支付宝");
    }
    bool listShowsPaid() const {
        auto footer = orderFooter();
        return footer && !ui::query::findAllContaining(footer, "已付款").empty();
    }
    // The notices the site was sent, each the text of the first payment.
    std::vector<std::string> notices() const {
        std::vector<std::string> texts;
        for (const auto& request : requestsTo(""))
            texts.push_back(request.body);
        return texts;
    }
};

// An order is paid once. Back from the order list, its confirmation's 确认支付 says the order is paid,
// confirms nothing and opens no pay sheet; a new confirmation of the same order gets as far as the payment,
// which the provider refuses, and the server is told of one payment only. The school holds the order paid, so
// the student is never told it failed: while the school cannot be asked, the result is being confirmed; once
// it answers, the order list shows the order paid.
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
    EXPECT_EQ(alertText(), std::string("温馨提示/") + SubmitOrderViewController::kPaidAlready);
    dismissAlert();

    m_nav->popViewController(false);
    settle();
    openConfirmation();
    injectFault(kOrders, server::Fault::of(server::Fault::Kind::Http500));
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    EXPECT_EQ(payments(), 2u);
    EXPECT_EQ(alertText(), std::string("温馨提示/") + SubmitOrderViewController::kBeingConfirmed);
    dismissAlert();
    EXPECT_TRUE(topAs<SubmitOrderViewController>());

    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    EXPECT_EQ(payments(), 3u);
    EXPECT_EQ(alertText(), "");
    EXPECT_TRUE(listShowsPaid());
    EXPECT_EQ(requestCount(""), 1) << "no second notice";
    EXPECT_EQ(requestCount(kPaid), 1);
}

// 去付款 on an order paid whose notice the site has not taken yet charges nothing and says no failure:
// the owed notice goes at once, and the payment ends as the first did, on the order list; the order shows
// paid as soon as the site has taken the notice.
TEST_F(PayOnceTest, AnOrderWhoseNoticeIsOwedIsPaidAgainBySendingIt) {
    injectFault("", server::Fault::of(server::Fault::Kind::Http500, true));
    openConfirmation();
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    ASSERT_TRUE(topAs<ShoppingCartViewController>());
    EXPECT_FALSE(listShowsPaid()) << "the site has not taken the notice";

    ASSERT_TRUE(payFromTheList());
    EXPECT_EQ(alertText(), "");
    EXPECT_FALSE(listShowsPaid());
    EXPECT_EQ(notices().size(), 2u) << "the owed notice, sent at once";

    server().clearFaults();
    ASSERT_TRUE(payFromTheList());
    EXPECT_EQ(alertText(), "");
    EXPECT_TRUE(listShowsPaid());
    advance(services::PaymentNotices::kLongestPause);
    const auto sent = notices();
    ASSERT_EQ(sent.size(), 3u) << "nothing more once taken";
    EXPECT_TRUE(std::all_of(sent.begin(), sent.end(), [&](const std::string& text) {
        return text == sent[0];
    })) << "no second payment";
    EXPECT_EQ(payments(), 3u);
}

// A notice the home cannot keep (its file cannot be written, as on a full disk) whose answer comes after
// the provider stopped waiting is no refusal: the site may have taken it, so the payment is not undone and
// the student is told the result is being confirmed. The site takes it late; paying again charges
// nothing and ends on the order list with the order paid.
TEST_F(PayOnceTest, APaymentWhoseNoticeIsAnsweredLateIsNotToldFailed) {
    const auto unwritable = noticesCannotBeKept();
    if (!unwritable->isSet()) GTEST_SKIP() << "the file system refuses the immutable attribute";
    injectFault("", server::Fault::delay(60));
    openConfirmation();
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return server().delayedCount() == 1; }, 5));
    clock().set(clock().now() + services::PaymentNotices::kTimeout);
    settle();
    EXPECT_EQ(alertText(), std::string("温馨提示/") + SubmitOrderViewController::kBeingConfirmed);
    dismissAlert();
    EXPECT_TRUE(topAs<SubmitOrderViewController>());

    server().releaseDelayed();
    settle();
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    EXPECT_EQ(alertText(), "");
    EXPECT_TRUE(listShowsPaid());
    advance(services::PaymentNotices::kLongestPause);
    EXPECT_EQ(requestCount(""), 2) << "the notice answered late, and once more when paid again";
}

// 确认支付 and 支付宝 again while the notice the home could not keep is still on its way: the site may
// take it yet, so the second payment charges nothing and says the result is being confirmed, not that
// it failed. The site then takes the first notice, and the order list shows the order paid.
TEST_F(PayOnceTest, PayingAgainWhileAnUnkeptNoticeIsOnItsWayIsNotToldFailed) {
    const auto unwritable = noticesCannotBeKept();
    if (!unwritable->isSet()) GTEST_SKIP() << "the file system refuses the immutable attribute";
    holdRequests("");
    openConfirmation();
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    ASSERT_TRUE(waitForHeld());
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    EXPECT_EQ(alertText(), std::string("温馨提示/") + SubmitOrderViewController::kBeingConfirmed);
    dismissAlert();
    EXPECT_EQ(server().delayedCount(), 1) << "no second notice";

    server().clearFaults();
    server().releaseDelayed();
    settle();
    EXPECT_EQ(alertText(), "");
    EXPECT_TRUE(listShowsPaid());
    EXPECT_EQ(requestCount(""), 1);
}

// Another order paid while the first one's notice, which the home could not keep, is still on its way:
// the first payment still ends, on its own: its notice had no answer in time, so the student is told its
// result is being confirmed.
TEST_F(PayOnceTest, AnotherOrderPaidMeanwhileLeavesTheFirstPaymentToEnd) {
    const auto unwritable = noticesCannotBeKept();
    if (!unwritable->isSet()) GTEST_SKIP() << "the file system refuses the immutable attribute";
    injectFault("", server::Fault::delay(60));
    openConfirmation();
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    ASSERT_TRUE(waitForHeld());
    m_nav->popViewController(false);
    settle();
    auto other = std::make_shared<SubmitOrderViewController>();
    other->setOrderID("50003");
    push(other);
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    ASSERT_TRUE(topAs<ShoppingCartViewController>()) << "the other order paid";

    clock().set(clock().now() + services::PaymentNotices::kTimeout);
    settle();
    EXPECT_EQ(alertText(), std::string("温馨提示/") + SubmitOrderViewController::kBeingConfirmed);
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
