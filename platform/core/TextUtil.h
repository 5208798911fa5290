#pragma once

#include <string>
#include <string_view>

namespace core {

// The blanks of a line of ASCII text: space, tab, carriage return and line feed.
inline constexpr std::string_view kAsciiBlanks = " \t\r\n";

// text without the characters of blanks at either end.
std::string trim(std::string_view text, std::string_view blanks = kAsciiBlanks);

// A shown text without the blanks a reader does not see at either end: the ASCII blanks and the
// full-width space (U+3000), in any mix.
std::string trimShown(std::string_view text);

// text with every occurrence of from replaced by to, found left to right without overlapping and
// never inside what was put in; the text as it is when from is empty.
std::string replacingOccurrences(std::string_view text, std::string_view from, std::string_view to);

// The text of a web page with its common entities read: "&nbsp;", "&lt;", "&gt;", "&quot;", and
// "&amp;" last, so that "&amp;lt;" reads "&lt;".
std::string decodingHtmlEntities(std::string_view text);

} // namespace core
