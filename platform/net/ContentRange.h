#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// The Content-Range header of an answer to a byte range: "bytes FIRST-LAST/TOTAL", TOTAL "*" when
// the server does not say, or "bytes */TOTAL" when the range asked lies past the end.
struct ContentRange {
    // -1 for "bytes */TOTAL".
    std::int64_t first = -1;
    std::int64_t last = -1;
    // -1 for "*".
    std::int64_t total = -1;

    bool operator==(const ContentRange&) const = default;
    // The header's text, as parseContentRange reads it.
    std::string text() const;
};

// Nothing for anything else: another unit, a last byte before the first or at or past the total,
// numbers of more than 18 digits, blanks or signs.
std::optional<ContentRange> parseContentRange(std::string_view header);

} // namespace net
