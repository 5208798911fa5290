/*
 * Compares content types by their bare media type, ignoring parameters, letter case and blanks.
 */
#include "platform/net/ContentType.h"

#include <cctype>

namespace net {

std::string mediaType(std::string_view contentType) {
    // Without a semicolon, end is npos and substr takes the whole text.
    auto end = contentType.find(';');
    std::string_view type = contentType.substr(0, end);
    std::string out;
    out.reserve(type.size());
    for (char c : type) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool isAcceptableContentType(std::string_view contentType, const std::vector<std::string>& acceptable) {
    const std::string type = mediaType(contentType);
    // Candidates are reduced the same way, so "Text/HTML; q=1" in the list matches "text/html"; an
    // empty list accepts nothing.
    for (const auto& candidate : acceptable)
        if (mediaType(candidate) == type) return true;
    return false;
}

} // namespace net
