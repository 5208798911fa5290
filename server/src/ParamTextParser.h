#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Reads a parameter text {'k1':'v1','k2':'v2'} written by the client with its values unescaped.
// The keys of each method are known, so the text is cut at the exact separators between them, in
// order: a value may hold quotes, commas, colons and braces. Returns the values in key order, or
// nothing (with `error` set) when a key is missing, out of order, or the text is not closed.
std::optional<std::vector<std::string>>
parseParamText(std::string_view text, const std::vector<std::string>& keys, std::string* error = nullptr);

} // namespace server
