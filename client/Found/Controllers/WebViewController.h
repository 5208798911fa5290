#pragma once

#include "client/Found/Controllers/TitledWebPage.h"

// The titled web page of the live screens: a live or its replay, titled by the opener. Without an
// address it says "暂无相关直播" and shows no page.
class WebViewController : public ModalBackWebPage {
public:
    std::string className() const override { return "WebViewController"; }

protected:
    bool shouldLoad() override;
};
