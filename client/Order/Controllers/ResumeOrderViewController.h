#pragma once

#include "client/App/BarScreen.h"

#include <string>

// The review of a new order before it is confirmed and paid. In its least form: the titled screen
// holding the order's id.
class ResumeOrderViewController : public BarScreen {
public:
    ResumeOrderViewController() : BarScreen("提交订单") {}
    std::string className() const override { return "ResumeOrderViewController"; }

    const std::string& orderID() const { return m_orderID; }
    void setOrderID(std::string id) { m_orderID = std::move(id); }

private:
    std::string m_orderID;
};
