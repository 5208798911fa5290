#pragma once

#include <string>

namespace net {

// Why a request got no HTTP answer at all.
// TooLarge: the reply went past the request's limit and was cut off.
enum class TransportError { None, TimedOut, CannotConnect, CannotFindHost, ConnectionLost, BadUrl, TooLarge, Other };

struct HttpResponse {
    std::string url;
    // 0 when no answer arrived.
    long status = 0;
    // The Content-Type header as sent, parameters included; empty when there was none.
    std::string contentType;
    // The raw reply body.
    std::string body;
    TransportError error = TransportError::None;
    // What the transport said, for logs and error descriptions.
    std::string errorText;

    bool answered() const { return error == TransportError::None; }
};

} // namespace net
