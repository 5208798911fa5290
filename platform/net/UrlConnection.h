#pragma once

#include "platform/net/HttpResponse.h"

#include <memory>
#include <string>
#include <string_view>

namespace net {

class UrlConnection;

// What a connection tells its delegate, on the main loop and never inside the call that started it:
// the response, the body in chunks, then the end of loading; or a failure when no HTTP answer came.
class UrlConnectionDelegate {
public:
    virtual ~UrlConnectionDelegate() = default;
    virtual void didReceiveResponse(UrlConnection&, const HttpResponse& response) {}
    virtual void didReceiveData(UrlConnection&, std::string_view chunk) {}
    virtual void connectionDidFinishLoading(UrlConnection&) {}
    virtual void didFailWithError(UrlConnection&, const std::string& error) {}
};

// An asynchronous GET with a delegate. The connection keeps its delegate until it has finished or
// failed, as the platform's connection does; cancel() drops it and nothing more is said.
class UrlConnection : public std::enable_shared_from_this<UrlConnection> {
public:
    // Body chunks handed to the delegate are at most this long.
    static constexpr std::size_t kChunkSize = 16 * 1024;

    // Starts a GET of url at once.
    static std::shared_ptr<UrlConnection>
    start(const std::string& url, const std::shared_ptr<UrlConnectionDelegate>& delegate, double timeout = 0);
    void cancel();
    const std::string& url() const { return m_url; }

    // A text made fit for a URL the way the platform's escaping with the UTF-8 encoding does it: bytes
    // that may not stand in a URL (blanks, braces, '"', '<', '>', '\', '^', '`', '|', control
    // and non-ASCII bytes) become %XX; letters, digits and the URL's own punctuation stay.
    static std::string percentEscaped(std::string_view text);

    UrlConnection(std::string url, std::shared_ptr<UrlConnectionDelegate> delegate)
        : m_url(std::move(url)), m_delegate(std::move(delegate)) {}

private:
    void deliver(const HttpResponse& response);

    std::string m_url;
    std::shared_ptr<UrlConnectionDelegate> m_delegate;
};

} // namespace net
