#pragma once

#include "client/App/BarScreen.h"

// The offline cache (finished and unfinished downloads). In its least form: the titled screen.
class DWOfflineViewController : public BarScreen {
public:
    DWOfflineViewController() : BarScreen("我的缓存") {}
    std::string className() const override { return "DWOfflineViewController"; }
};
