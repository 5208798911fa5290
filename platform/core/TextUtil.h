#pragma once

#include <string>
#include <string_view>

namespace core {

// text with every occurrence of from replaced by to, found left to right without overlapping and
// never inside what was put in; the text as it is when from is empty.
std::string replacingOccurrences(std::string_view text, std::string_view from, std::string_view to);

// The text of a web page with its common entities read: "&nbsp;", "&lt;", "&gt;", "&quot;", and
// "&amp;" last, so that "&amp;lt;" reads "&lt;".
std::string decodingHtmlEntities(std::string_view text);

} // namespace core
