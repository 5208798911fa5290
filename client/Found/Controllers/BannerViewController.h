#pragma once

#include "client/Found/Controllers/TitledWebPage.h"

// The page behind a banner of the discovery home or of a category page; openers set only strURL, so
// its title is empty. Its page reaches the bottom of the screen.
class BannerViewController : public ModalBackWebPage {
public:
    std::string className() const override { return "BannerViewController"; }

protected:
    bool fillsToBottom() const override { return true; }
};
