#include "platform/ui/WebLinks.h"

#include "platform/core/TextUtil.h"
#include "platform/ui/WebView.h"

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

std::string lower(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The visible text of a bit of markup: tags dropped, blanks collapsed, a few entities decoded.
std::string textOf(const std::string& markup) {
    std::string out;
    bool inTag = false;
    for (char c : markup) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            out += (c == '\n' || c == '\t' || c == '\r') ? ' ' : c;
    }
    out = core::decodingHtmlEntities(out);
    std::string collapsed;
    for (char c : out)
        if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' ')) collapsed += c;
    return trim(collapsed);
}

std::string attribute(const std::string& tag, const std::string& name) {
    const std::string low = lower(tag);
    for (auto at = low.find(name); at != std::string::npos; at = low.find(name, at + 1)) {
        if (at > 0 && !std::isspace(static_cast<unsigned char>(low[at - 1]))) continue;
        auto p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        if (p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p])))
            ++p;
        if (p >= tag.size()) return {};
        if (tag[p] == '"' || tag[p] == '\'') {
            const char quote = tag[p];
            const auto end = tag.find(quote, p + 1);
            return tag.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1);
        }
        const auto end = tag.find_first_of(" \t\r\n>", p);
        return tag.substr(p, end == std::string::npos ? std::string::npos : end - p);
    }
    return {};
}

void addPhoneNumbers(const std::string& text, std::vector<WebLink>& links) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        int digits = 0;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                     text[end] == '-' || text[end] == ' ')) {
            if (std::isdigit(static_cast<unsigned char>(text[end]))) ++digits;
            ++end;
        }
        std::string number = trim(text.substr(i, end - i));
        while (!number.empty() && number.back() == '-')
            number.pop_back();
        // A date ("2024-06-28") is not a number to dial: the last group of a telephone number has at
        // least four digits.
        const auto lastGroup = number.find_last_of("- ");
        const bool longTail = lastGroup == std::string::npos || number.size() - lastGroup - 1 >= 4;
        if (digits >= 7 && number.size() <= 20 && longTail) {
            std::string dial;
            for (char c : number)
                if (std::isdigit(static_cast<unsigned char>(c))) dial += c;
            links.push_back({number, "tel:" + dial});
        }
        i = end;
    }
}

} // namespace

std::string resolveUrl(const std::string& base, const std::string& relative) {
    if (relative.empty()) return base;
    const auto colon = relative.find(':');
    const auto slash = relative.find('/');
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return relative;
    const auto schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos) return relative;
    const auto hostEnd = base.find('/', schemeEnd + 3);
    const std::string origin = base.substr(0, hostEnd);
    if (relative.rfind("//", 0) == 0) return base.substr(0, schemeEnd + 1) + relative;
    if (relative[0] == '/') return origin + relative;
    std::string directory = hostEnd == std::string::npos ? origin + "/" : base.substr(0, base.rfind('/') + 1);
    if (relative[0] == '?' || relative[0] == '#') return base.substr(0, base.find_first_of("?#")) + relative;
    return directory + relative;
}

std::vector<WebLink> linksOfPage(const WebView& view) {
    std::vector<WebLink> links;
    const std::string& source = view.pageSource();
    const std::string low = lower(source);
    const std::string base = view.loadedHTMLString() ? view.baseURL() : view.loadedURL();
    // One pass over the page: an anchor's tag ends at the first ">", its text at its "</a" or at the
    // next anchor, whichever comes first, so a page of unclosed anchors costs no more than a proper one.
    auto anchorFrom = [&low](std::size_t from) {
        for (auto at = low.find("<a", from); at != std::string::npos; at = low.find("<a", at + 2))
            if (at + 2 >= low.size() || std::isspace(static_cast<unsigned char>(low[at + 2]))) return at;
        return std::string::npos;
    };
    std::size_t close = 0;
    for (auto open = anchorFrom(0); open != std::string::npos;) {
        const auto tagEnd = low.find('>', open);
        if (tagEnd == std::string::npos) break;
        const auto next = anchorFrom(tagEnd + 1);
        if (close != std::string::npos && close <= tagEnd) close = low.find("</a", tagEnd);
        const std::string href = attribute(source.substr(open, tagEnd - open), "href");
        if (!href.empty()) {
            const auto end = std::min({close, next, source.size()});
            links.push_back({textOf(source.substr(tagEnd + 1, end - tagEnd - 1)), resolveUrl(base, href)});
        }
        open = next;
    }
    if (view.dataDetectorTypes() & WebView::kDetectPhoneNumbers) addPhoneNumbers(view.pageText(), links);
    return links;
}

bool tapLinkWithText(WebView& view, const std::string& text) {
    const std::string wanted = trim(text);
    for (const auto& link : linksOfPage(view))
        if (link.text == wanted) {
            view.tapLink(link.url);
            return true;
        }
    return false;
}

} // namespace ui
