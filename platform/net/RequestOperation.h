#pragma once

#include "platform/net/HttpResponse.h"

#include <string>

namespace net {

// A finished request as its callbacks see it: what was asked and what came back, raw.
class RequestOperation {
public:
    RequestOperation() = default;
    explicit RequestOperation(HttpResponse response) : m_response(std::move(response)) {}

    const std::string& url() const { return m_response.url; }
    // 0 when no answer arrived.
    long statusCode() const { return m_response.status; }
    const std::string& contentType() const { return m_response.contentType; }
    // The reply body as text, whatever it holds; screens read bare-text replies here.
    const std::string& responseString() const { return m_response.body; }
    const HttpResponse& response() const { return m_response; }

private:
    HttpResponse m_response;
};

} // namespace net
