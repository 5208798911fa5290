#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace net {

// The media type of a Content-Type header, lower case, without parameters or blanks:
// "Text/Plain; charset=utf-8" is "text/plain".
std::string mediaType(std::string_view contentType);
// Whether a reply's Content-Type is one of the acceptable media types (compared on the media type alone).
bool isAcceptableContentType(std::string_view contentType, const std::vector<std::string>& acceptable);

} // namespace net
