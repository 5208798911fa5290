/*
 * Turns a path and a form into a POST and sorts its reply into success or failure. post() builds
 * the request and hands it to the client; when the response arrives, interpret() judges it and the
 * completion calls the matching callback. The completion carries its own copies of what it needs,
 * so it does not depend on the manager still existing.
 */
#include "platform/net/RequestOperationManager.h"

#include "platform/net/ContentType.h"
#include "platform/net/HttpClient.h"

#include "platform/core/Log.h"

namespace net {

namespace {

Error transportFailure(const HttpResponse& response) {
    long code = kErrorUnknown;
    switch (response.error) {
    case TransportError::TimedOut:
        code = kErrorTimedOut;
        break;
    case TransportError::CannotConnect:
        code = kErrorCannotConnect;
        break;
    case TransportError::CannotFindHost:
        code = kErrorCannotFindHost;
        break;
    case TransportError::ConnectionLost:
        code = kErrorConnectionLost;
        break;
    case TransportError::BadUrl:
        code = kErrorBadUrl;
        break;
    case TransportError::TooLarge:
        code = kErrorReplyTooLarge;
        break;
    // None shares the unknown code only to complete the switch: interpret() comes here just for
    // responses that were not answered.
    case TransportError::None:
    case TransportError::Other:
        break;
    }
    return Error{kClientErrorDomain, code,
                 response.errorText.empty() ? "The request failed." : response.errorText};
}

// Exactly one blank counts as empty; two blanks or a line break go on to the JSON parser.
bool isEmptyReply(const std::string& body) {
    return body.empty() || body == " ";
}

} // namespace

std::string RequestOperationManager::resolve(const std::string& path) const {
    if (path.starts_with("http://") || path.starts_with("https://")) return path;
    std::string url = baseUrl();
    // Joins with a single slash whichever side brings one: base "api" and path "/list" give
    // "api/list", as do "api/" and "list". With an empty base, "/list" becomes "list".
    if (!url.empty() && url.back() != '/') url += '/';
    url += path.starts_with('/') ? path.substr(1) : path;
    return url;
}

RequestOperationManager::Outcome
RequestOperationManager::interpret(const HttpResponse& response,
                                   const std::vector<std::string>& acceptableContentTypes) {
    if (!response.answered()) return {transportFailure(response), {}};
    // The status is judged before the type, so an HTML error page with status 500 is reported as a
    // 500 and not as an unacceptable content type.
    if (response.status < 200 || response.status > 299) {
        return {Error{kStatusErrorDomain, response.status,
                      "Request failed: HTTP status " + std::to_string(response.status)},
                {}};
    }
    // A reply without a body and without a type says nothing to refuse.
    const bool untypedEmpty = response.contentType.empty() && response.body.empty();
    // A single blank without a type is not exempt: it must pass the type check before it can count
    // as an empty reply.
    if (!untypedEmpty && !isAcceptableContentType(response.contentType, acceptableContentTypes)) {
        std::string shown = response.contentType.empty() ? "(none)" : response.contentType;
        return {Error{kContentTypeErrorDomain, kErrorUnacceptableContentType,
                      "Request failed: unacceptable content-type: " + shown},
                {}};
    }
    if (isEmptyReply(response.body)) return {std::nullopt, core::Value()};
    std::optional<core::Value> reply = core::Value::parseReply(response.body);
    if (!reply) {
        return {Error{kParseErrorDomain, kErrorBadJson, "The reply is not a JSON object or array."}, {}};
    }
    return {std::nullopt, std::move(*reply)};
}

void RequestOperationManager::post(const std::string& path, const std::optional<FormFields>& form,
                                   Success success, Failure failure) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = resolve(path);
    if (form) request.form = *form;
    request.timeout = m_timeoutInterval;
    request.maxReplyBytes = m_maxReplyBytes;
    HttpClient& client = m_client ? *m_client : HttpClient::shared();
    // The acceptable types are copied now, so changing the manager's set later does not affect a
    // request under way.
    client.send(std::move(request), [path, acceptable = m_acceptableContentTypes, success = std::move(success),
                                     failure = std::move(failure)](const HttpResponse& response) {
        RequestOperation operation(response);
        Outcome outcome = interpret(response, acceptable);
        if (outcome.error) {
            // Screens mostly log only the description; this line says which request it was.
            core::log("请求失败 " + path + ": " + outcome.error->description);
            if (failure) failure(operation, *outcome.error);
            return;
        }
        if (success) success(operation, outcome.reply);
    });
}

} // namespace net
