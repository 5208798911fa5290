#include "platform/net/UrlConnection.h"

#include "platform/net/HttpClient.h"

#include <cctype>
#include <cstdio>

namespace net {

std::shared_ptr<UrlConnection> UrlConnection::start(const std::string& url,
                                                    const std::shared_ptr<UrlConnectionDelegate>& delegate,
                                                    double timeout) {
    auto connection = std::make_shared<UrlConnection>(url, delegate);
    HttpRequest request;
    request.url = url;
    if (timeout > 0) request.timeout = timeout;
    // The transfer's hold on the connection. A transfer dropped without an answer (the application
    // ended while it ran) ends the connection as a cancel does: the delegate, which usually keeps
    // the connection too, is let go, or the two would keep each other for good.
    struct Transfer {
        std::shared_ptr<UrlConnection> connection;
        ~Transfer() {
            if (connection) connection->cancel();
        }
    };
    auto transfer = std::make_shared<Transfer>();
    transfer->connection = connection;
    HttpClient::shared().send(std::move(request), [transfer](const HttpResponse& response) {
        transfer->connection->deliver(response);
    });
    return connection;
}

void UrlConnection::cancel() {
    m_delegate.reset();
}

void UrlConnection::deliver(const HttpResponse& response) {
    // Nothing of the delegate's calls may release the connection under our feet.
    auto keep = shared_from_this();
    auto delegate = std::move(m_delegate);
    if (!delegate) return;
    if (!response.answered()) {
        delegate->didFailWithError(*this, response.errorText.empty() ? "no answer" : response.errorText);
        return;
    }
    delegate->didReceiveResponse(*this, response);
    std::string_view body = response.body;
    for (std::size_t at = 0; at < body.size(); at += kChunkSize)
        delegate->didReceiveData(*this, body.substr(at, kChunkSize));
    delegate->connectionDidFinishLoading(*this);
}

std::string UrlConnection::percentEscaped(std::string_view text) {
    static constexpr std::string_view kKept = "!#$%&'()*+,-./:;=?@[]_~";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && (std::isalnum(byte) || kKept.find(c) != std::string_view::npos)) {
            out += c;
            continue;
        }
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
        out += escaped;
    }
    return out;
}

} // namespace net
