#pragma once

#include "client/App/BarScreen.h"

// The signed-in student's shopping cart. In its least form: the titled screen.
class ShoppingController : public BarScreen {
public:
    ShoppingController() : BarScreen("购物车") {}
    std::string className() const override { return "ShoppingController"; }
};
