/*
 * Lists the links of a web page, follows one by its text, and turns relative addresses into full
 * ones. linksOfPage joins the page's own links with telephone numbers found in its text when the
 * view detects them, and tapLinkWithText searches that list. resolveUrl works on strings alone.
 */
#include "platform/ui/WebLinks.h"

#include "platform/core/TextUtil.h"
#include "platform/ui/WebView.h"

#include <cctype>

namespace ui {

namespace {

void addPhoneNumbers(const std::string& text, std::vector<WebLink>& links) {
    std::size_t i = 0;
    while (i < text.size()) {
        // isdigit is undefined for negative values, which bytes of non-ASCII text can be where
        // char is signed; hence the casts.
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
        std::string number = core::trim(text.substr(i, end - i));
        while (!number.empty() && number.back() == '-')
            number.pop_back();
        // A date ("2024-06-28") is not a number to dial: the last group of a telephone number has at
        // least four digits.
        const auto lastGroup = number.find_last_of("- ");
        const bool longTail = lastGroup == std::string::npos || number.size() - lastGroup - 1 >= 4;
        // "555-123-4567" has 10 digits, 12 characters and a last group of 4, so it becomes a link
        // that dials 5551234567.
        if (digits >= 7 && number.size() <= 20 && longTail) {
            std::string dial;
            for (char c : number)
                if (std::isdigit(static_cast<unsigned char>(c))) dial += c;
            links.push_back({number, "tel:" + dial, {}});
        }
        // The run holds at least the digit at i, so the scan moves forward.
        i = end;
    }
}

} // namespace

std::string resolveUrl(const std::string& base, const std::string& relative) {
    if (relative.empty()) return base;
    const auto colon = relative.find(':');
    const auto slash = relative.find('/');
    // A colon before the first slash marks a scheme, so the address is already complete; in
    // "a/b:c" the colon belongs to the path.
    if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return relative;
    const auto schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos) return relative;
    const auto hostEnd = base.find('/', schemeEnd + 3);
    const std::string origin = base.substr(0, hostEnd);
    // This must precede the single slash test, which would also match and put the old host in
    // front.
    if (relative.rfind("//", 0) == 0) return base.substr(0, schemeEnd + 1) + relative;
    if (relative[0] == '/') return origin + relative;
    // The last path segment is dropped: from /docs/a.html, b.html leads to /docs/b.html on the
    // same host.
    std::string directory = hostEnd == std::string::npos ? origin + "/" : base.substr(0, base.rfind('/') + 1);
    if (relative[0] == '?' || relative[0] == '#') return base.substr(0, base.find_first_of("?#")) + relative;
    return directory + relative;
}

std::vector<WebLink> linksOfPage(const WebView& view) {
    std::vector<WebLink> links;
    const WebPage* page = view.page();
    if (!page) return links;
    for (auto& link : page->links())
        if (!link.url.empty()) links.push_back({core::trim(link.text), link.url, link.frame});
    if (view.dataDetectorTypes() & WebView::kDetectPhoneNumbers) addPhoneNumbers(page->text(), links);
    return links;
}

bool tapLinkWithText(WebView& view, const std::string& text) {
    const std::string wanted = core::trim(text);
    // Detected numbers come after the page's own links, so a page link with the same text wins.
    for (const auto& link : linksOfPage(view))
        if (link.text == wanted) {
            view.tapLink(link.url);
            return true;
        }
    return false;
}

} // namespace ui
