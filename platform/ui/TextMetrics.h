#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The view layer's text measures, all through the one text engine (TextLayout): the real font's
// widths, lines 1.2 of the font size apart, Unicode line breaking, "\n" always breaking. lines == 0
// means as many lines as needed; otherwise the last line shown ends with "…" when text is left out.
// The width of the result is that of the widest line (at most maxWidth), rounded up to a whole point
// as the platform rounds measured sizes; an empty text measures 0 x 0.
Size textSize(std::string_view text, const Font& font, double maxWidth = 1e9, int lines = 0);

// The width of one line without wrapping, not rounded.
double textWidth(std::string_view text, const Font& font);

// The lines that the wrapping makes of a text, cut after that many lines without "…".
std::vector<std::string> wrapText(std::string_view text, const Font& font, double maxWidth, int lines = 0);

// Code points of a UTF-8 text; invalid bytes count as one character each.
std::vector<char32_t> codePoints(std::string_view text);
// The code point that starts at text[at] (at < text.size()) and the number of bytes it takes: a byte
// that starts no well-formed character is a character of its own, one byte long.
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t& length);

} // namespace ui
