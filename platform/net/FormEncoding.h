#pragma once

#include "platform/net/HttpRequest.h"

#include <string>
#include <string_view>

namespace net {

// Percent-escapes the UTF-8 bytes of a text for a form body or a query: only letters, digits and
// "-._~" stay as they are, so "+", "&", "=", "%", "#", "'" and blanks (as "%20") are all escaped.
std::string percentEscape(std::string_view text);
// name=value pairs joined with "&", both sides escaped.
std::string formBody(const FormFields& fields);

} // namespace net
