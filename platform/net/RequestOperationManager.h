#pragma once

#include "platform/core/Value.h"
#include "platform/net/Error.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/RequestOperation.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace net {

class HttpClient;

// Posts forms relative to a base address and reads JSON replies, checking the status (200 to 299)
// and the content type against a settable set of acceptable media types.
class RequestOperationManager {
public:
    // reply is missing when the body was empty or one single blank: an answer without content.
    using Success = std::function<void(const RequestOperation&, const core::Value& reply)>;
    using Failure = std::function<void(const RequestOperation&, const Error&)>;

    // What a response means for the callbacks: an error, or a reply (missing for no content).
    struct Outcome {
        std::optional<Error> error;
        core::Value reply;
    };

    RequestOperationManager() = default;
    virtual ~RequestOperationManager() = default;

    virtual std::string baseUrl() const { return m_baseUrl; }
    void setBaseUrl(std::string url) { m_baseUrl = std::move(url); }

    const std::vector<std::string>& acceptableContentTypes() const { return m_acceptableContentTypes; }
    void setAcceptableContentTypes(std::vector<std::string> types) {
        m_acceptableContentTypes = std::move(types);
    }

    double timeoutInterval() const { return m_timeoutInterval; }
    void setTimeoutInterval(double seconds) { m_timeoutInterval = seconds; }

    std::size_t maxReplyBytes() const { return m_maxReplyBytes; }
    void setMaxReplyBytes(std::size_t bytes) { m_maxReplyBytes = bytes; }

    // The client requests go through; the shared one unless set.
    void setHttpClient(HttpClient* client) { m_client = client; }

    // POSTs the form (no form: an empty body) to path resolved against the base address. Exactly
    // one of the callbacks runs, later, on the main loop.
    void post(const std::string& path, const std::optional<FormFields>& form, Success success,
              Failure failure);

    std::string resolve(const std::string& path) const;
    static Outcome interpret(const HttpResponse& response,
                             const std::vector<std::string>& acceptableContentTypes);

private:
    std::string m_baseUrl;
    std::vector<std::string> m_acceptableContentTypes{"application/json", "text/json", "text/javascript"};
    double m_timeoutInterval = kDefaultTimeout;
    std::size_t m_maxReplyBytes = kDefaultMaxReplyBytes;
    HttpClient* m_client = nullptr;
};

} // namespace net
