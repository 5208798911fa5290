/*
 * Loads a page, lays it out on demand and answers taps and scripts from that layout. loadRequest,
 * loadHTMLString and tapLink ask the delegate, record the source and pass to startLoad, whose
 * posted steps lead to finishLoad or failLoad. Each load takes a new number from m_load, and the
 * callbacks compare theirs with it, so a late answer to a replaced or stopped load cannot end the
 * current one. Readers go through page(), which keeps one layout for the current width and load
 * number. The page loader is a single function shared by all web views.
 */
#include "platform/ui/WebView.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/ImageLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

namespace ui {

namespace {

// The id a script reads an element's height by ("" for any other script).
std::string elementIdOfScript(const std::string& script) {
    static const std::string kCall = "document.getElementById(";
    // The shortest accepted call has a quote, an empty id, a quote and a bracket, hence the 3. The
    // closing bracket must be the last character, so a longer expression gives "". An empty id
    // also gives "", which the caller cannot tell from another script.
    if (script.rfind(kCall, 0) != 0 || script.size() < kCall.size() + 3) return {};
    char quote = script[kCall.size()];
    if (quote != '"' && quote != '\'') return {};
    std::size_t close = script.find(quote, kCall.size() + 1);
    if (close == std::string::npos || close + 2 != script.size() || script[close + 1] != ')') return {};
    return script.substr(kCall.size() + 1, close - kCall.size() - 1);
}

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

WebView::PageLoader& pageLoader() {
    static WebView::PageLoader loader;
    return loader;
}

// Whether a text makes a URL at all: printable ASCII without blanks or the characters a URL never
// holds bare, and every percent sign starting an escape. A text that does not is no address.
bool parsesAsUrl(const std::string& text) {
    static constexpr std::string_view kNeverBare = "\"<>\\^`{|}";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= 0x20 || c >= 0x7f || kNeverBare.find(static_cast<char>(c)) != std::string_view::npos)
            return false;
        // Both digits must lie inside the text: "%4" at the end is refused, "%4a" passes.
        if (c == '%' && (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
                         !std::isxdigit(static_cast<unsigned char>(text[i + 2]))))
            return false;
    }
    return true;
}

bool isFetchable(const std::string& url) {
    return (url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) && parsesAsUrl(url);
}

} // namespace

void WebView::setPageLoader(PageLoader loader) {
    pageLoader() = std::move(loader);
}

bool WebView::hasPageLoader() {
    return static_cast<bool>(pageLoader());
}

WebView::WebView(Rect frame) : View(frame) {
    setBackgroundColor(Color::white());
}

const std::shared_ptr<ScrollView>& WebView::scrollView() {
    if (!m_scrollView) {
        m_scrollView = std::make_shared<ScrollView>(Rect({0, 0}, bounds().size));
        addSubview(m_scrollView);
        // Reading the height here lays the page out if it has not been yet.
        m_scrollView->setContentSize({bounds().width(), pageHeight()});
    }
    return m_scrollView;
}

void WebView::boundsSizeDidChange() {
    View::boundsSizeDidChange();
    if (m_scrollView) {
        m_scrollView->setFrame({{0, 0}, bounds().size});
        // The new width makes page() lay out again, so the height is read after the resize.
        m_scrollView->setContentSize({bounds().width(), pageHeight()});
    }
}

void WebView::startLoad(const std::string& url, WebNavigationType type) {
    // Taking a new number retires whatever callbacks an earlier load still has pending.
    unsigned load = ++m_load;
    m_loading = true;
    m_fetched.clear();
    std::weak_ptr<View> weak = weak_from_this();
    // HTML texts and addresses that cannot be fetched still start and finish; for the latter
    // m_fetched stays empty, so page() gives nothing.
    const bool fetch = !m_isHTML && isFetchable(url) && pageLoader();
    core::RunLoop::main().post([weak, load, fetch, url] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->m_load != load) return;
        if (auto d = self->delegate()) d->webViewDidStartLoad(*self);
        if (!fetch) {
            // Posted once more so that start and finish reach the delegate on separate passes, and
            // a load begun or stopped in between cancels this finish.
            core::RunLoop::main().post([weak, load] {
                if (auto self = std::static_pointer_cast<WebView>(weak.lock())) self->finishLoad(load);
            });
            return;
        }
        pageLoader()(url, [weak, load](LoadedPage page) {
            auto self = std::static_pointer_cast<WebView>(weak.lock());
            if (!self || self->m_load != load) return;
            if (!page.ok) {
                self->failLoad(page.error.empty() ? "the page could not be loaded" : page.error);
                return;
            }
            self->m_fetched = std::move(page.text);
            self->finishLoad(load);
        });
    });
}

void WebView::finishLoad(unsigned load) {
    if (m_load != load) return;
    auto keep = shared_from_this();
    // When pictures are still to come, this returns early and the last of them calls finishLoad
    // again. By then their sizes are recorded, so the second call goes through to the delegate.
    if (fetchPictures(load)) return;
    m_loading = false;
    if (m_scrollView) m_scrollView->setContentSize({bounds().width(), pageHeight()});
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

// The platform ends a load once the page's pictures have come too, so the page is laid out with their
// sizes before anyone reads its height; a picture that cannot be had ends the wait as well.
bool WebView::fetchPictures(unsigned load) {
    const WebPage* laid = pageLoader() ? page() : nullptr;
    if (!laid) return false;
    std::vector<std::string> missing;
    for (auto& url : laid->pictures())
        if (isFetchable(url) && !WebPage::knowsPicture(url)) missing.push_back(std::move(url));
    if (missing.empty()) return false;
    // The full count is set before the first request, so a loader that answers at once cannot
    // bring it to zero early. With three pictures only the third answer goes on.
    auto waiting = std::make_shared<std::size_t>(missing.size());
    std::weak_ptr<View> weak = weak_from_this();
    for (const auto& url : missing)
        pageLoader()(url, [weak, load, url, waiting](LoadedPage picture) {
            const auto size = picture.ok ? ImageLoader::pictureSize(picture.text) : std::nullopt;
            // Recorded before the checks on the view, because the table serves other pages too. A
            // failed or unreadable picture is stored as 0 x 0 and so becomes known, which keeps
            // finishLoad from asking for it again.
            WebPage::setPictureSize(url, size.value_or(Size{}));
            if (--*waiting > 0) return;
            auto self = std::static_pointer_cast<WebView>(weak.lock());
            if (!self || self->m_load != load) return;
            // Width and load number have not changed, so page() would otherwise return the layout
            // made without these sizes.
            self->m_page.reset();
            self->finishLoad(load);
        });
    return true;
}

void WebView::loadRequest(const std::string& url) {
    auto keep = shared_from_this();
    // Asked before any field changes: a refusal leaves the present page, and a load under way, as
    // they were.
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, url, WebNavigationType::Other))
        return;
    m_url = url;
    m_html.clear();
    m_baseURL.clear();
    m_isHTML = false;
    startLoad(url, WebNavigationType::Other);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    auto keep = shared_from_this();
    // The delegate is shown "about:blank" for an empty base address, while m_baseURL keeps the
    // empty text.
    std::string url = baseURL.empty() ? "about:blank" : baseURL;
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, url, WebNavigationType::Other))
        return;
    m_url.clear();
    m_html = html;
    m_baseURL = baseURL;
    m_isHTML = true;
    startLoad(url, WebNavigationType::Other);
}

void WebView::stopLoading() {
    // The new number silences the pending callbacks; the delegate is not told.
    ++m_load;
    m_loading = false;
}

void WebView::reload() {
    // These calls pass the view's own strings by reference, so the load methods must not clear
    // such a field before they have used it. The delegate is asked again, with the type Other.
    if (m_isHTML)
        loadHTMLString(m_html, m_baseURL);
    else if (!m_url.empty())
        loadRequest(m_url);
}

bool WebView::tapLink(const std::string& url) {
    auto keep = shared_from_this();
    if (auto d = delegate(); d && !d->shouldStartLoadWithRequest(*this, url, WebNavigationType::LinkClicked))
        return false;
    m_url = url;
    m_html.clear();
    m_baseURL.clear();
    m_isHTML = false;
    startLoad(url, WebNavigationType::LinkClicked);
    return true;
}

void WebView::failLoad(const std::string& error) {
    auto keep = shared_from_this();
    // Retires the load before the delegate hears of it, so a late answer cannot finish a load
    // already reported as failed.
    ++m_load;
    m_loading = false;
    if (auto d = delegate()) d->didFailLoadWithError(*this, error);
}

const WebPage* WebView::page() const {
    const std::string& source = pageSource();
    if (source.empty()) return nullptr;
    const double width = bounds().width();
    // An empty source returned above without touching the cache, so asking before the text arrives
    // does not block the layout once it has. The pointer handed out lasts only until the next
    // layout or reset.
    if (!m_page || m_pageWidth != width || m_pageLoad != m_load) {
        m_page = WebPage::make(source, m_isHTML ? m_baseURL : m_url, width);
        m_pageWidth = width;
        m_pageLoad = m_load;
    }
    return m_page.get();
}

std::string WebView::pageText() const {
    const WebPage* laid = page();
    return laid ? laid->text() : std::string();
}

double WebView::pageHeight() const {
    const WebPage* laid = page();
    // Without a layout, an HTML text counts as 0 high and a URL page as tall as the view.
    if (!laid) return m_isHTML ? 0 : bounds().height();
    return laid->height();
}

bool WebView::isTappable() const {
    const WebPage* laid = page();
    return laid && !laid->links().empty();
}

bool WebView::tapAt(Point point) {
    const WebPage* laid = page();
    if (!laid) return false;
    // The point is in the view and links are in page coordinates: a tap at y 40 with the page
    // scrolled by 300 looks at y 340.
    const Point offset = m_scrollView ? m_scrollView->contentOffset() : Point{};
    auto url = laid->linkAt({point.x + offset.x, point.y + offset.y});
    return url && tapLink(*url);
}

// The offered size is ignored: the width stays the view's own, since the height depends on it.
Size WebView::sizeThatFits(Size) const {
    return {bounds().width(), pageHeight()};
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    m_scripts.push_back(script);
    std::string s = script;
    // Trailing blanks and semicolons are dropped for matching only; m_scripts has the script as
    // given.
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';'))
        s.pop_back();
    const WebPage* laid = page();
    for (const char* property : {".scrollHeight", ".offsetHeight", ".clientHeight"}) {
        if (!endsWith(s, property)) continue;
        const std::string subject = s.substr(0, s.size() - std::string(property).size());
        // Any subject that is not a getElementById call with an id falls through to the page's
        // height.
        if (std::string id = elementIdOfScript(subject); !id.empty()) {
            // One element's height, as laid out at the view's width. A script reading a missing
            // element fails, which answers "".
            auto heights = laid ? laid->elementHeights(id) : std::nullopt;
            if (!heights) return {};
            double h = property[1] == 's'   ? heights->scroll
                       : property[1] == 'o' ? heights->offset
                                            : heights->client;
            // Rounded up to a whole number, so an element 40.3 high answers "41" and its content
            // is not cut off.
            return std::to_string(static_cast<long long>(std::ceil(h)));
        }
        return std::to_string(static_cast<long long>(std::ceil(pageHeight())));
    }
    if (s == "document.title" && laid) return laid->title();
    return {};
}

} // namespace ui
