#include "tests/client/Order/AddressFixture.h"

#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/Order/Controllers/SubmitOrderViewController.h"

namespace {

constexpr const char* kConfirm = "ClassService.asmx/ConfirmOrder";

// Replies that come once the student has left the screen that asked.
class LateReplyTest : public AddressTest {
protected:
    // The back arrow of the screen shown, tapped as a finger does.
    bool tapBack() {
        const bool taken = ui::query::tapAt(m_window, {20, 40});
        settle();
        return taken;
    }
};

// 确认支付, then back to the order review before the server has confirmed: the late confirmation lays
// no pay sheet and no cover over the review, whose buttons answer as before.
TEST_F(LateReplyTest, AConfirmationAnsweredAfterBackOpensNoPaySheet) {
    show(std::make_shared<ui::ViewController>());
    auto review = std::make_shared<ResumeOrderViewController>();
    review->setOrderID("50002");
    push(review);
    ASSERT_TRUE(tapText("下一步"));
    ASSERT_TRUE(topAs<SubmitOrderViewController>());
    holdRequests(kConfirm);
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(waitForHeld());
    ASSERT_TRUE(tapBack());
    ASSERT_EQ(top(), review);

    releaseHeld();
    EXPECT_FALSE(m_window->viewWithTag(SubmitOrderViewController::kPayCoverTag));
    EXPECT_FALSE(m_window->viewWithTag(SubmitOrderViewController::kPayPanelTag));
    EXPECT_FALSE(shows("支付宝"));
    ASSERT_TRUE(tapText("下一步"));
    ASSERT_TRUE(topAs<SubmitOrderViewController>());
    ASSERT_TRUE(tapText("确认支付"));
    EXPECT_TRUE(shows("支付宝")) << "the new confirmation's own sheet";
}

// An address picked while the server holds the pick, then 新增地址: the late answer leaves the form
// the student is typing in; only the list itself would have gone back.
TEST_F(LateReplyTest, APickAnsweredUnderTheAddressFormLeavesTheForm) {
    SignInKeys::setProductOrderID(core::Value("50002"));
    auto list = openList();
    ASSERT_TRUE(cell(*list, 1));
    holdRequests(kSetOrder);
    tapView(cell(*list, 1)->backButton());
    ASSERT_TRUE(waitForHeld());
    ASSERT_TRUE(tapText("新增地址"));
    auto form = topAs<OrderInputAdressViewController>();
    ASSERT_TRUE(form);

    releaseHeld();
    EXPECT_EQ(top(), form);
    ASSERT_TRUE(tapBack());
    EXPECT_EQ(top(), list);
}

} // namespace
