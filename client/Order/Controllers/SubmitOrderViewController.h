#pragma once

#include "client/Order/Controllers/OrderDetailScreen.h"
#include "platform/core/Value.h"

#include <memory>
#include <optional>
#include <string>

// "确认订单": the confirmation of an order and its payment. "确认支付" confirms the order with its
// delivery address on the server and opens the pay sheet over the whole application; "支付宝" signs the
// order text and pays it through the payment client; a paid order is reported to the server and the
// order list opens. A payment that does not go through says so and leaves the screen as it was; once a
// payment went through, the screen pays nothing more (the student comes back to it from the list), and
// 确认支付 says the order is paid.
class SubmitOrderViewController : public OrderDetailScreen {
public:
    // The pay sheet's views, found again by these tags on the view they cover.
    static constexpr int kPayCoverTag = 8201;
    static constexpr int kPayPanelTag = 8202;
    // The callback scheme the payment client returns to.
    static constexpr const char* kAppScheme = "alisdkdemo";
    // A paid notice that fails is sent again this many times, this many seconds apart.
    static constexpr int kNoticeRetries = 2;
    static constexpr double kNoticeRetryDelay = 3;
    // What a payment whose outcome is not known yet says: the school may be told of it still.
    static constexpr const char* kBeingConfirmed = "支付结果确认中，请稍后查看订单";
    // What 确认支付 says once the order was paid on this screen.
    static constexpr const char* kPaidAlready = "该订单已付款";

    SubmitOrderViewController() : OrderDetailScreen("确认订单") {}
    std::string className() const override { return "SubmitOrderViewController"; }

    // The confirmed order: the first row of the confirmation reply.
    const core::Value& orderDic() const { return m_orderDic; }
    // Whether a payment of the order went through on this screen.
    bool isPaid() const { return m_paid; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Actions.
    void confirmPayment();
    void cancelPayment();
    void closePaySheet();
    void payWithAlipay();

protected:
    HeaderShape headerShape() const override;
    void buildButtons(ui::View& panel) override;
    void fillAddressBox(ui::View& content) override;

private:
    void openPaySheet();
    void paymentEnded(const core::Value& result);
    // A payment that did not end paid: the school is asked whether it holds the order paid before the
    // student is told anything.
    void askWhetherPaid(const std::string& status);
    void paymentNotCompleted(const std::string& status, std::optional<bool> paidAtSchool);
    void sendPaidNotice(int attempt);
    void openOrderList();

    core::Value m_orderDic = core::Value::object();
    bool m_paid = false;
    // The order is being confirmed: taps on 确认支付 meanwhile confirm nothing more.
    bool m_confirming = false;
};
