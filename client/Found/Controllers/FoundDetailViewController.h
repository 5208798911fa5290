#pragma once

#include "client/Found/View/CustomFxHeadView.h"
#include "client/Found/View/FoundTopBar.h"
#include "platform/core/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

// A news article: its time, source line, title and summary, the HTML body, then the share bar and
// the related articles. The article is asked for and built on every appearance; a link tapped in
// the body opens in FoundWebViewController, whose back ("tongzhi") drops the article view so that the
// next appearance builds it anew.
class FoundDetailViewController : public ui::ViewController, public ui::WebViewDelegate {
public:
    static constexpr const char* kBodyStyle =
        "<style>*{font-size:18px;line-height:26px;}p {width:ScreenWidthpx !important;}img{max-width:100%% "
        "!important; height:auto !important;}</style>%@";

    ~FoundDetailViewController() override;
    std::string className() const override { return "FoundDetailViewController"; }

    const std::string& InfoContentPKID() const { return m_InfoContentPKID; }
    void setInfoContentPKID(std::string value) { m_InfoContentPKID = std::move(value); }
    const std::string& InfoContentTitle() const { return m_InfoContentTitle; }
    void setInfoContentTitle(std::string value) { m_InfoContentTitle = std::move(value); }
    const std::string& InfoContentSummary() const { return m_InfoContentSummary; }
    void setInfoContentSummary(std::string value) { m_InfoContentSummary = std::move(value); }
    const std::string& InfoContentTime() const { return m_InfoContentTime; }
    void setInfoContentTime(std::string value) { m_InfoContentTime = std::move(value); }
    const std::string& InfoContentImgUrl() const { return m_InfoContentImgUrl; }
    void setInfoContentImgUrl(std::string value) { m_InfoContentImgUrl = std::move(value); }
    const std::string& InfoContentContent() const { return m_InfoContentContent; }
    const std::string& InfoContentUrl() const { return m_InfoContentUrl; }
    const std::string& shareTitle() const { return m_shareTitle; }
    const core::Value& moreArray() const { return m_moreArray; }
    double higeh() const { return m_higeh; }
    const std::shared_ptr<ui::ScrollView>& ScrollView() const { return m_ScrollView; }
    const std::shared_ptr<ui::View>& headView() const { return m_headView; }
    const std::shared_ptr<ui::WebView>& webView() const { return m_webView; }
    const std::shared_ptr<CustomFxHeadView>& shareBar() const { return m_shareBar; }

    // The body placed after the page's style block.
    static std::string reSizeImageWithHTML(const std::string& html);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void fenxiang(ui::Control& sender);
    void buttonAction(ui::Control& sender);
    void leftbutton();
    void tongzhi();

    bool shouldStartLoadWithRequest(ui::WebView&, const std::string& url,
                                    ui::WebNavigationType type) override;
    void webViewDidFinishLoad(ui::WebView&) override;

private:
    void getConnect();
    void create();
    void getConnectMore(unsigned build);
    void createButton();
    void removeArticle();
    double bottomAllowance() const;

    std::string m_InfoContentPKID;
    std::string m_InfoContentTitle;
    std::string m_InfoContentSummary;
    std::string m_InfoContentTime;
    std::string m_InfoContentImgUrl;
    std::string m_InfoContentContent;
    std::string m_InfoContentUrl;
    std::string m_shareTitle;
    core::Value m_moreArray;
    double m_higeh = 0;
    // Each build of the article; a late reply or finish of an older build is dropped.
    unsigned m_build = 0;
    unsigned m_moreAskedFor = 0;
    bool m_observing = false;

    FoundTopBar m_bar;
    std::shared_ptr<ui::ScrollView> m_ScrollView;
    std::shared_ptr<ui::View> m_headView;
    std::shared_ptr<ui::View> m_defineView;
    std::shared_ptr<ui::Label> m_titleS;
    std::shared_ptr<ui::WebView> m_webView;
    std::shared_ptr<CustomFxHeadView> m_shareBar;
};
