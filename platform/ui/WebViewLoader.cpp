/*
 * Connects the web views' page loader to the shared HTTP client, turning each response into either
 * a page text or an error.
 */
#include "platform/ui/WebViewLoader.h"

#include "platform/net/HttpClient.h"
#include "platform/ui/WebView.h"

namespace ui {

void WebViewLoader::install() {
    WebView::setPageLoader([](const std::string& url, std::function<void(WebView::LoadedPage)> done) {
        net::HttpClient::shared().get(url, [done = std::move(done)](const net::HttpResponse& response) {
            WebView::LoadedPage page;
            // No answer is tested before the status. A status of 404 gives the error "HTTP 404";
            // anything below 400 counts as a page, even with an empty body.
            if (!response.answered())
                page.error = response.errorText.empty() ? "no answer" : response.errorText;
            else if (response.status >= 400)
                page.error = "HTTP " + std::to_string(response.status);
            else {
                page.ok = true;
                page.text = response.body;
            }
            done(std::move(page));
        });
    });
}

void WebViewLoader::uninstall() {
    WebView::setPageLoader({});
}

} // namespace ui
