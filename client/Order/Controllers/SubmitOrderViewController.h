#pragma once

#include "client/App/BarScreen.h"

#include <string>

// The confirmation of an order and its payment: "确认支付" confirms the order with its address on the
// server, the pay sheet offers the payment, and a paid order leads to the order list.
class SubmitOrderViewController : public BarScreen {
public:
    SubmitOrderViewController() : BarScreen("确认订单") {}
    std::string className() const override { return "SubmitOrderViewController"; }

    const std::string& orderID() const { return m_orderID; }
    void setOrderID(std::string id) { m_orderID = std::move(id); }

private:
    std::string m_orderID;
};
