#pragma once

#include "client/App/BarScreen.h"

// The student's orders. In its least form: the titled screen.
class ShoppingCartViewController : public BarScreen {
public:
    ShoppingCartViewController() : BarScreen("我的订单") {}
    std::string className() const override { return "ShoppingCartViewController"; }
};
