#pragma once

#include "client/App/BarScreen.h"

// The live home, titled "全部直播". For now it draws its bar with the back arrow only.
class LivingMainViewController : public BarScreen {
public:
    LivingMainViewController() : BarScreen("全部直播") {}
    std::string className() const override { return "LivingMainViewController"; }
};
