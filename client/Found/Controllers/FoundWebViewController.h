#pragma once

#include "client/Found/Controllers/TitledWebPage.h"

// The page behind a link of a news article, or the consultation page of a course: titled
// "资讯详情". It hides the tab bar once, when its view loads; its back button restores it, tells the
// article with "tongzhi" and pops.
class FoundWebViewController : public TitledWebPage {
public:
    static constexpr const char* kLeftNotification = "tongzhi";

    std::string className() const override { return "FoundWebViewController"; }
    const std::shared_ptr<ui::Button>& backBtn() const { return m_bar.back; }

protected:
    std::string barTitle() const override { return "资讯详情"; }
    std::string loadingStatus() const override { return "加载中..."; }
    bool hidesTabBarWhileShown() const override { return false; }
    void leave() override;
};
