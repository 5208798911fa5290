#pragma once

#include <string>

namespace net {

// Error domains of the request-operation manager.
inline constexpr const char* kClientErrorDomain = "HTTPClient"; // no HTTP answer (codes below)
inline constexpr const char* kStatusErrorDomain = "HTTPStatus"; // code: the HTTP status
inline constexpr const char* kContentTypeErrorDomain = "ContentType";
inline constexpr const char* kParseErrorDomain = "JSONParse";

// Codes of the client domain, and of the content-type and parse domains.
inline constexpr long kErrorUnknown = -1;
inline constexpr long kErrorBadUrl = -1000;
inline constexpr long kErrorTimedOut = -1001;
inline constexpr long kErrorCannotFindHost = -1003;
inline constexpr long kErrorCannotConnect = -1004;
inline constexpr long kErrorConnectionLost = -1005;
inline constexpr long kErrorReplyTooLarge = -1103;
inline constexpr long kErrorUnacceptableContentType = -1016;
inline constexpr long kErrorBadJson = 3840;

struct Error {
    std::string domain;
    long code = 0;
    std::string description;
};

} // namespace net
