/*
 * Hands the making of pages to the HTML engine and keeps one process-wide table of picture sizes
 * by address.
 */
#include "platform/ui/WebPage.h"

#include "platform/core/Log.h"

#include <map>

namespace ui {

namespace {

std::map<std::string, Size>& pictureSizes() {
    static std::map<std::string, Size> sizes;
    return sizes;
}

} // namespace

std::unique_ptr<WebPage> WebPage::make(const std::string& html, const std::string& baseUrl, double width) {
    // The opening runs once and its outcome is kept: after a failure each call returns nothing,
    // with no second try or log line.
    static const WebPageMaker maker = [] {
        WebPageMaker opened = openHtmlEngine();
        if (!opened) core::log("web page: the HTML engine cannot be opened; pages are not laid out");
        return opened;
    }();
    return maker ? maker(html, baseUrl, width) : nullptr;
}

void WebPage::setPictureSize(const std::string& url, Size size) {
    pictureSizes()[url] = size;
}

// A picture recorded as 0 x 0 counts as known, so a failed one is not asked for again.
bool WebPage::knowsPicture(const std::string& url) {
    return pictureSizes().count(url) != 0;
}

std::optional<Size> WebPage::pictureSize(const std::string& url) {
    auto found = pictureSizes().find(url);
    if (found == pictureSizes().end()) return std::nullopt;
    return found->second;
}

void WebPage::forgetPictures() {
    pictureSizes().clear();
}

} // namespace ui
