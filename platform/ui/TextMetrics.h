#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The one text measure of the view layer. It is deterministic and does not depend on installed fonts:
// - a wide character (CJK ideographs, kana, hangul, full-width forms and punctuation, emoji, any code
//   point from U+1100 up that is not a combining mark) is as wide as the font size;
// - any other character is 0.55 of the font size wide (0.6 in a bold font), a blank 0.3;
// - a line is 1.2 of the font size high (Font::lineHeight);
// - wrapping breaks before a word that no longer fits (words are runs without blanks; every wide
//   character is a word of its own), and inside a word only when the word alone is wider than the line;
//   "\n" always breaks;
// - lines == 0 means as many lines as needed; otherwise the text is cut after that many lines.
// The width of the result is that of the widest line (at most maxWidth), rounded up to a whole point
// as the platform rounds measured sizes; an empty text measures 0 x 0.
Size textSize(std::string_view text, const Font& font, double maxWidth = 1e9, int lines = 0);

// The width of one line without wrapping, not rounded.
double textWidth(std::string_view text, const Font& font);

// The lines that the wrapping above makes of a text.
std::vector<std::string> wrapText(std::string_view text, const Font& font, double maxWidth, int lines = 0);

// Code points of a UTF-8 text; invalid bytes count as one character each.
std::vector<char32_t> codePoints(std::string_view text);

} // namespace ui
