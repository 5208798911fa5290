#pragma once

#include "client/Found/View/FoundTopBar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

// What the three titled web pages share: the drawn bar with its back button, a page area under it
// holding one web view that shows strURL, and the progress indicator while the page loads. The pages
// differ in title, page height, indicator text, tab bar handling and back (see each page).
class TitledWebPage : public ui::ViewController, public ui::WebViewDelegate {
public:
    const std::string& strURL() const { return m_strURL; }
    void setStrURL(std::string url) { m_strURL = std::move(url); }

    const std::shared_ptr<ui::View>& bigView() const { return m_bigView; }
    const std::shared_ptr<ui::WebView>& webView() const { return m_webView; }
    const FoundTopBar& bar() const { return m_bar; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void webViewDidFinishLoad(ui::WebView&) override;
    void didFailLoadWithError(ui::WebView&, const std::string& error) override;

    // The bar's back button.
    void goBack();

protected:
    virtual std::string barTitle() const = 0;
    // The page area reaches the bottom of the screen, or stops 103 points above it.
    virtual bool fillsToBottom() const { return false; }
    virtual std::string loadingStatus() const { return "加载中"; }
    // Whether the page may load at all (WebViewController refuses without an address).
    virtual bool shouldLoad() { return true; }
    // The tab bar: hidden on every appearance and restored on every disappearance, or (false) hidden
    // once when the view loads and restored by the back button.
    virtual bool hidesTabBarWhileShown() const { return true; }
    // Runs after the page area left the screen; the page pops itself here.
    virtual void leave() = 0;

    std::string m_strURL;
    std::shared_ptr<ui::View> m_bigView;
    std::shared_ptr<ui::WebView> m_webView;
    FoundTopBar m_bar;
};

// A titled page whose back mode is `back`: YES pops and leaves the bars to the screen below; NO hides
// the navigation bar, clears the tab bar's hidden flag and pops.
class ModalBackWebPage : public TitledWebPage {
public:
    const std::string& titleH() const { return m_titleH; }
    void setTitleH(std::string title) { m_titleH = std::move(title); }
    bool back() const { return m_back; }
    void setBack(bool back) { m_back = back; }

protected:
    std::string barTitle() const override { return m_titleH; }
    void leave() override;

    std::string m_titleH;
    bool m_back = false;
};
