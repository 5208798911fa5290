#pragma once

#include "server/SchoolServer.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// Decodes an application/x-www-form-urlencoded body (or a query string) into its fields, in
// arrival order; '+' is a blank, malformed escapes are kept as they stand.
FormFields parseFormBody(std::string_view body);

std::string percentDecode(std::string_view text);

} // namespace server
