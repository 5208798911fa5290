#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/WebPage.h"

#include <functional>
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
// address). A load the delegate allows starts and finishes on later loop passes. Without a page
// loader it fetches nothing; with one (setPageLoader, see WebViewLoader) an http(s) address is
// fetched for real, its text is kept as the page, and a load that gets no page fails. With a loader,
// a load also waits for the page's pictures, which then lay out at their own sizes.
// The page is laid out by the HTML engine at the view's width (WebPage); what a person reads, its links
// and the answers to scripts come from that layout. Scripts are answered by a small evaluator: a
// page-height script (one that reads scrollHeight, offsetHeight or clientHeight of the body) gets the
// page's height; the same of document.getElementById("ID") gets that element's height (nothing when
// there is no such element); "document.title" gets the page's title; every other script is recorded
// and answers "".
class WebView : public View {
public:
    // What a page loader hands back: the page's text, or an error when there is no page.
    struct LoadedPage {
        bool ok = false;
        std::string text;
        std::string error;
    };
    using PageLoader = std::function<void(const std::string& url, std::function<void(LoadedPage)> done)>;
    // The loader of every web view (none: nothing is fetched). done may run later, on the main loop.
    static void setPageLoader(PageLoader loader);
    static bool hasPageLoader();

    // Data detector types (telephone numbers, links, addresses, calendar events) as flags.
    static constexpr unsigned kDetectPhoneNumbers = 1u << 0;
    static constexpr unsigned kDetectLinks = 1u << 1;
    static constexpr unsigned kDetectAddresses = 1u << 2;
    static constexpr unsigned kDetectCalendarEvents = 1u << 3;
    static constexpr unsigned kDetectAll = 0xFu;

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
    // The loaded page laid out at the view's width; nothing before a page arrived.
    const WebPage* page() const;

    // The page's markup: the HTML text given, or the text fetched for a URL ("" before it arrived).
    const std::string& pageSource() const { return m_isHTML ? m_html : m_fetched; }
    unsigned dataDetectorTypes() const { return m_dataDetectorTypes; }
    void setDataDetectorTypes(unsigned types) { m_dataDetectorTypes = types; }

    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool scales) { m_scalesPageToFit = scales; }
    // Media and rendering flags: kept for the page, which plays its videos as they say.
    bool allowsInlineMediaPlayback() const { return m_allowsInlineMedia; }
    void setAllowsInlineMediaPlayback(bool allows) { m_allowsInlineMedia = allows; }
    bool mediaPlaybackRequiresUserAction() const { return m_mediaNeedsUserAction; }
    void setMediaPlaybackRequiresUserAction(bool needed) { m_mediaNeedsUserAction = needed; }
    bool suppressesIncrementalRendering() const { return m_suppressesIncremental; }
    void setSuppressesIncrementalRendering(bool suppresses) { m_suppressesIncremental = suppresses; }
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    // The page's own scroll view (screens switch its scrolling off).
    const std::shared_ptr<ScrollView>& scrollView();

    // A tap on a link of the page: the delegate decides, then the link loads.
    bool tapLink(const std::string& url);
    // A page with links takes taps: one at a point taps the link under it, if any.
    bool isTappable() const override;
    bool tap() override { return false; }
    bool tapAt(Point point) override;
    // Ends the current load with a failure (tests and the shell stand in for the network).
    void failLoad(const std::string& error);

    Size sizeThatFits(Size size) const override;
    std::string visibleText() const override { return pageText(); }

protected:
    void boundsSizeDidChange() override;

private:
    void startLoad(const std::string& url, WebNavigationType type);
    void finishLoad(unsigned load);
    bool fetchPictures(unsigned load);

    std::weak_ptr<WebViewDelegate> m_delegate;
    std::string m_url;
    std::string m_html;
    std::string m_baseURL;
    bool m_isHTML = false;
    bool m_loading = false;
    bool m_scalesPageToFit = false;
    bool m_allowsInlineMedia = false;
    bool m_mediaNeedsUserAction = true;
    bool m_suppressesIncremental = false;
    bool m_opaque = true;
    unsigned m_dataDetectorTypes = 0;
    std::string m_fetched;
    unsigned m_load = 0;
    std::vector<std::string> m_scripts;
    std::shared_ptr<ScrollView> m_scrollView;
    mutable std::unique_ptr<WebPage> m_page;
    mutable double m_pageWidth = 0;
    mutable unsigned m_pageLoad = 0;
};

} // namespace ui
