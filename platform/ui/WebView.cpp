#include "platform/ui/WebView.h"

#include "platform/core/RunLoop.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>
#include <utility>

namespace ui {

namespace {

std::string lower(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Removes <tag ...>...</tag> blocks whose content is not text.
std::string dropBlocks(const std::string& html, const std::string& tag) {
    std::string out;
    std::string low = lower(html);
    std::size_t pos = 0;
    while (true) {
        std::size_t open = low.find("<" + tag, pos);
        if (open == std::string::npos) {
            out += html.substr(pos);
            return out;
        }
        out += html.substr(pos, open - pos);
        std::size_t close = low.find("</" + tag, open);
        if (close == std::string::npos) return out;
        std::size_t end = low.find('>', close);
        pos = end == std::string::npos ? html.size() : end + 1;
    }
}

std::string htmlText(const std::string& html) {
    std::string body = dropBlocks(dropBlocks(dropBlocks(html, "style"), "script"), "title");
    std::string out;
    for (std::size_t i = 0; i < body.size();) {
        if (body[i] != '<') {
            char c = body[i++];
            out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
            continue;
        }
        std::size_t end = body.find('>', i);
        if (end == std::string::npos) break;
        std::string tag = lower(body.substr(i + 1, end - i - 1));
        if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
        std::string name = tag.substr(0, tag.find_first_of(" /\t\n"));
        static const char* blocks[] = {"br", "p",  "div", "li", "tr",    "h1", "h2",
                                       "h3", "h4", "h5",  "h6", "table", "ul", "ol"};
        if (std::find_if(std::begin(blocks), std::end(blocks), [&](const char* b) { return name == b; }) !=
            std::end(blocks))
            out += '\n';
        i = end + 1;
    }
    out = core::decodingHtmlEntities(out);
    // Collapse blanks and empty lines, as a browser does.
    std::string collapsed;
    for (char c : out) {
        if (c == ' ' && (collapsed.empty() || collapsed.back() == ' ' || collapsed.back() == '\n')) continue;
        if (c == '\n') {
            while (!collapsed.empty() && collapsed.back() == ' ')
                collapsed.pop_back();
            if (collapsed.empty() || collapsed.back() == '\n') continue;
        }
        collapsed += c;
    }
    while (!collapsed.empty() && (collapsed.back() == '\n' || collapsed.back() == ' '))
        collapsed.pop_back();
    return collapsed;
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
        m_scrollView->setContentSize({bounds().width(), pageHeight()});
    }
    return m_scrollView;
}

void WebView::boundsSizeDidChange() {
    View::boundsSizeDidChange();
    if (m_scrollView) {
        m_scrollView->setFrame({{0, 0}, bounds().size});
        m_scrollView->setContentSize({bounds().width(), pageHeight()});
    }
}

void WebView::startLoad(const std::string& url, WebNavigationType type) {
    unsigned load = ++m_load;
    m_loading = true;
    m_fetched.clear();
    std::weak_ptr<View> weak = weak_from_this();
    const bool fetch = !m_isHTML && isFetchable(url) && pageLoader();
    core::RunLoop::main().post([weak, load, fetch, url] {
        auto self = std::static_pointer_cast<WebView>(weak.lock());
        if (!self || self->m_load != load) return;
        if (auto d = self->delegate()) d->webViewDidStartLoad(*self);
        if (!fetch) {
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
    m_loading = false;
    if (m_scrollView) m_scrollView->setContentSize({bounds().width(), pageHeight()});
    if (auto d = delegate()) d->webViewDidFinishLoad(*this);
}

void WebView::loadRequest(const std::string& url) {
    auto keep = shared_from_this();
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
    ++m_load;
    m_loading = false;
}

void WebView::reload() {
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
    ++m_load;
    m_loading = false;
    if (auto d = delegate()) d->didFailLoadWithError(*this, error);
}

std::string WebView::pageText() const {
    return htmlText(pageSource());
}

double WebView::pageHeight() const {
    if (!m_isHTML && m_fetched.empty()) return bounds().height();
    const double margin = 8;
    Size text = textSize(pageText(), Font::system(16), std::max(1.0, bounds().width() - 2 * margin));
    return text.height + 2 * margin;
}

Size WebView::sizeThatFits(Size) const {
    return {bounds().width(), pageHeight()};
}

std::string WebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
    m_scripts.push_back(script);
    std::string s = script;
    while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.back())) || s.back() == ';'))
        s.pop_back();
    if (endsWith(s, ".scrollHeight") || endsWith(s, ".offsetHeight") || endsWith(s, ".clientHeight"))
        return std::to_string(static_cast<long long>(std::ceil(pageHeight())));
    if (s == "document.title" && !pageSource().empty()) {
        const std::string& source = pageSource();
        std::string low = lower(source);
        std::size_t open = low.find("<title>");
        std::size_t close = low.find("</title>");
        if (open != std::string::npos && close != std::string::npos && close > open)
            return source.substr(open + 7, close - open - 7);
    }
    return {};
}

} // namespace ui
