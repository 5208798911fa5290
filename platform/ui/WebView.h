#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class WebView;

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool shouldStartLoadWithRequest(WebView&, const std::string& url, WebNavigationType) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void didFailLoadWithError(WebView&, const std::string& error) {}
};

// A web page stand-in. It records what it was asked to load (a URL, or an HTML text with its base
// address) and fetches nothing. A load the delegate allows starts and finishes on later loop passes.
// Scripts are answered by a small evaluator: a page-height script (one that reads scrollHeight,
// offsetHeight or clientHeight) gets the height of the loaded text as laid out by the text metrics at
// the view's width (16-point text, 8-point body margins; block tags and <br> break lines, styles and
// scripts are not text); "document.title" gets the page's title; every other script is recorded and
// answers "".
class WebView : public View {
public:
    explicit WebView(Rect frame = {});
    std::string className() const override { return "WebView"; }

    std::shared_ptr<WebViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<WebViewDelegate>& delegate) { m_delegate = delegate; }

    void loadRequest(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    void stopLoading();
    void reload();
    bool isLoading() const { return m_loading; }
    // What was loaded last: a URL, or an HTML text (exactly as given) with its base address.
    const std::string& loadedURL() const { return m_url; }
    const std::string& loadedHTML() const { return m_html; }
    const std::string& baseURL() const { return m_baseURL; }
    bool loadedHTMLString() const { return m_isHTML; }

    std::string stringByEvaluatingJavaScriptFromString(const std::string& script);
    const std::vector<std::string>& evaluatedScripts() const { return m_scripts; }
    // The page's height in points as the evaluator answers it.
    double pageHeight() const;
    // The text a person reads on the page.
    std::string pageText() const;

    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool scales) { m_scalesPageToFit = scales; }
    // The page's own scroll view (screens switch its scrolling off).
    const std::shared_ptr<ScrollView>& scrollView();

    // A tap on a link of the page: the delegate decides, then the link loads.
    bool tapLink(const std::string& url);
    // Ends the current load with a failure (tests and the shell stand in for the network).
    void failLoad(const std::string& error);

    Size sizeThatFits(Size size) const override;
    std::string visibleText() const override { return pageText(); }

protected:
    void boundsSizeDidChange() override;

private:
    void startLoad(const std::string& url, WebNavigationType type);

    std::weak_ptr<WebViewDelegate> m_delegate;
    std::string m_url;
    std::string m_html;
    std::string m_baseURL;
    bool m_isHTML = false;
    bool m_loading = false;
    bool m_scalesPageToFit = false;
    unsigned m_load = 0;
    std::vector<std::string> m_scripts;
    std::shared_ptr<ScrollView> m_scrollView;
};

} // namespace ui
