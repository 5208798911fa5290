#pragma once

#include "client/Order/Controllers/OrderDetailScreen.h"

#include <memory>
#include <string>

namespace ui {
class Button;
}

// "提交订单": the review of a new order, the first screen after an order is made. It shows the order
// with its delivery address, or a button to add one; "更改" picks another address, "下一步" goes on to
// the confirmation once the order has an address.
class ResumeOrderViewController : public OrderDetailScreen {
public:
    ResumeOrderViewController() : OrderDetailScreen("提交订单") {}
    std::string className() const override { return "ResumeOrderViewController"; }

    // Whether the address box shows an address (else the add button, or nothing yet).
    bool haveAddress() const { return m_haveAddress; }

    void viewWillAppear(bool animated) override;

    // Actions.
    void changeAddress();
    void addAddress();
    void nextStep();

protected:
    HeaderShape headerShape() const override;
    void decorateAddressBox(ui::View& box) override;
    void buildButtons(ui::View& panel) override;
    void fillAddressBox(ui::View& content) override;

private:
    bool m_haveAddress = false;
};
