/*
 * Runs one request to its end on the calling thread: each entry point fills an HttpRequest, and
 * perform gives it to a CurlTransfer that lives for that call alone.
 */
#include "platform/net/FetchSync.h"

#include "platform/net/CurlTransfer.h"

namespace net {

namespace {

HttpResponse perform(const HttpRequest& request) {
    CurlTransfer transfer(request);
    // Without a handle nothing is sent; the caller gets TransportError::Other.
    if (!transfer.handle()) return transfer.finish(CURLE_FAILED_INIT);
    return transfer.finish(curl_easy_perform(transfer.handle()));
}

} // namespace

HttpResponse fetchSync(const std::string& url, double timeout) {
    HttpRequest request;
    request.url = url;
    request.timeout = timeout;
    return perform(request);
}

HttpResponse postSync(const std::string& url, std::string body, std::string contentType, double timeout) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = url;
    request.body = std::move(body);
    // An empty content type makes CurlTransfer encode the form instead, so body would not be sent.
    request.contentType = std::move(contentType);
    request.timeout = timeout;
    return perform(request);
}

} // namespace net
