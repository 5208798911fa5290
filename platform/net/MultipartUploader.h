#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

#include <functional>
#include <memory>
#include <string>

namespace net {

// Sends a multipart/form-data POST (text parts and file parts, in the order added) through the
// shared client; its end is told on the main loop: `finished` when the server answered (whatever
// the status), `failed` when no answer came (no connection, the time-out). Cancelling before the
// end keeps both from being called.
class MultipartUploader {
public:
    static constexpr double kDefaultTimeout = 10;

    using Finished = std::function<void(const HttpResponse&)>;

    explicit MultipartUploader(std::string url) { m_request.url = std::move(url); }

    void addText(std::string name, std::string value);
    void addFile(std::string name, std::string fileName, std::string contentType, std::string content);
    void setTimeout(double seconds) { m_request.timeout = seconds; }

    const HttpRequest& request() const { return m_request; }

    // Starts the upload; a second start sends the form again.
    void start(Finished finished, Finished failed);
    void cancel();

private:
    HttpRequest m_request{HttpRequest::Method::Post, {}, {}, {}, kDefaultTimeout};
    std::shared_ptr<bool> m_cancelled = std::make_shared<bool>(false);
};

} // namespace net
