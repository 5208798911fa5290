#pragma once

#include "platform/ui/Geometry.h"

#include <string>
#include <vector>

namespace ui {

class WebView;

// A tappable place of a page: the text a person reads, the address it leads to and where it is laid
// out on the page (empty for a detected telephone number).
struct WebLink {
    std::string text;
    std::string url;
    Rect frame;
};

// The links of a page, in page order: its anchors with an href (addresses relative to the page made
// absolute) and, when the view detects telephone numbers, every run of 7 to 20 digits, blanks and
// dashes (at least 7 digits) in its text as a "tel:" link.
std::vector<WebLink> linksOfPage(const WebView& view);

// A person taps the first link whose text, trimmed of blanks, is exactly text: the web view asks its
// delegate (link clicked) and follows it when allowed. False when the page has no such link.
bool tapLinkWithText(WebView& view, const std::string& text);

// An address made absolute against the page it appears on.
std::string resolveUrl(const std::string& base, const std::string& relative);

} // namespace ui
