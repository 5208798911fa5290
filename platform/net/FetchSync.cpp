#include "platform/net/FetchSync.h"

#include "platform/net/CurlTransfer.h"

namespace net {

HttpResponse fetchSync(const std::string& url, double timeout) {
    HttpRequest request;
    request.url = url;
    request.timeout = timeout;
    CurlTransfer transfer(request);
    if (!transfer.handle()) return transfer.finish(CURLE_FAILED_INIT);
    return transfer.finish(curl_easy_perform(transfer.handle()));
}

} // namespace net
