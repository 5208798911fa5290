/*
 * Cuts a parameter text into values by searching for the exact text between one known key and the
 * next. The opening and closing are checked first, then a cursor moves from value to value. Any
 * mismatch ends in refuse, which sets the message if wanted and returns nullopt.
 */
#include "ParamTextParser.h"

namespace server {

namespace {

std::optional<std::vector<std::string>> refuse(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

} // namespace

std::optional<std::vector<std::string>>
parseParamText(std::string_view text, const std::vector<std::string>& keys, std::string* error) {
    if (keys.empty()) return refuse(error, "no keys to read");
    const std::string opening = "{'" + keys.front() + "':'";
    if (text.substr(0, opening.size()) != opening)
        return refuse(error, "text does not open with '" + keys.front() + "'");
    const std::string_view closing = "'}";
    // The length check stops the opening's last quote from also counting as the closing one, as in
    // {'a':'}.
    if (text.size() < opening.size() + closing.size() || text.substr(text.size() - closing.size()) != closing)
        return refuse(error, "text is not closed with '}");

    std::vector<std::string> values;
    values.reserve(keys.size());
    std::size_t valueStart = opening.size();
    const std::size_t end = text.size() - closing.size();
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const std::string separator = "','" + keys[i] + "':'";
        // In {'a':'x','b':'y'} the first value starts at 6, the separator is found at 7, and the
        // next value runs from 14 to end, 15.
        const std::size_t at = text.find(separator, valueStart);
        if (at == std::string_view::npos || at > end)
            return refuse(error, "key '" + keys[i] + "' is missing");
        values.emplace_back(text.substr(valueStart, at - valueStart));
        valueStart = at + separator.size();
    }
    // The last separator may have used up the closing quote; without this check the unsigned
    // length below would wrap around.
    if (valueStart > end) return refuse(error, "text ends inside key '" + keys.back() + "'");
    values.emplace_back(text.substr(valueStart, end - valueStart));
    return values;
}

} // namespace server
