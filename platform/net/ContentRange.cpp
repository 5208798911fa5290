/*
 * Turns a Content-Range header into three numbers and back, with -1 standing for a star. The
 * parser reads the total before the span, because both forms of span are checked against it.
 */
#include "platform/net/ContentRange.h"

namespace net {

namespace {

// Eighteen digits stay below the largest 64-bit value, so the sum cannot overflow. Signs are
// refused, so no parsed number can be mistaken for the -1 marker.
std::optional<std::int64_t> parseNumber(std::string_view text) {
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return value;
}

} // namespace

std::string ContentRange::text() const {
    // A negative first alone decides for the star, whatever last holds.
    std::string span = first < 0 ? "*" : std::to_string(first) + "-" + std::to_string(last);
    return "bytes " + span + "/" + (total < 0 ? "*" : std::to_string(total));
}

std::optional<ContentRange> parseContentRange(std::string_view header) {
    constexpr std::string_view kUnit = "bytes ";
    if (header.substr(0, kUnit.size()) != kUnit) return std::nullopt;
    header.remove_prefix(kUnit.size());
    const auto slash = header.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    ContentRange range;
    const std::string_view span = header.substr(0, slash);
    const std::string_view total = header.substr(slash + 1);
    if (total != "*") {
        const auto value = parseNumber(total);
        if (!value) return std::nullopt;
        range.total = *value;
    }
    if (span == "*") {
        // Only an unsatisfiable range, which tells the size, leaves out the span.
        if (range.total < 0) return std::nullopt;
        return range;
    }
    // The split is at the first dash, so "-5-9" leaves an empty first number and is refused.
    const auto dash = span.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto first = parseNumber(span.substr(0, dash));
    const auto last = parseNumber(span.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    // The last byte is inclusive: a total of 500 allows 0-499 but not 0-500.
    if (range.total >= 0 && *last >= range.total) return std::nullopt;
    range.first = *first;
    range.last = *last;
    return range;
}

} // namespace net
