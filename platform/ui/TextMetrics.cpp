/*
 * Decodes UTF-8 and measures text. The measuring functions each make a TextLayout of their own and
 * read its lines or size, so they follow the layout's breaking rules.
 */
#include "platform/ui/TextMetrics.h"

#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace ui {

// The index at must lie inside the text. Bytes E2 80 A6 give 0x2026 and length 3; a malformed or
// cut-off sequence gives its first byte as the value and length 1, so a caller's loop still moves
// on.
char32_t codePointAt(std::string_view text, std::size_t at, std::size_t& length) {
    const auto c = static_cast<unsigned char>(text[at]);
    const std::size_t extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    length = 1;
    if (c >= 0xF8 || (c >= 0x80 && c < 0xC0) || at + extra >= text.size() + (extra ? 0 : 1)) return c;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(text[at + k]);
        if ((cc & 0xC0) != 0x80) return c;
        cp = (cp << 6) | (cc & 0x3F);
    }
    length = extra + 1;
    return cp;
}

std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t length = 1;
    for (std::size_t i = 0; i < text.size(); i += length)
        out.push_back(codePointAt(text, i, length));
    return out;
}

double textWidth(std::string_view text, const Font& font) {
    double width = 0;
    // With 1e9 points of room, in practice only "\n" starts a new line. A line's width leaves out
    // trailing blanks, so "a " measures the same as "a".
    const TextLayout layout = TextLayout::make(text, font, 1e9, 0, LineBreakMode::Clip);
    for (const auto& line : layout.lines())
        width = std::max(width, line.width);
    return width;
}

std::vector<std::string> wrapText(std::string_view text, const Font& font, double maxWidth, int lines) {
    std::vector<std::string> out;
    const TextLayout layout = TextLayout::make(text, font, maxWidth, lines, LineBreakMode::WordWrap);
    for (const auto& line : layout.lines())
        out.push_back(line.text);
    return out;
}

Size textSize(std::string_view text, const Font& font, double maxWidth, int lines) {
    return TextLayout::make(text, font, maxWidth, lines, LineBreakMode::TruncatingTail).size();
}

} // namespace ui
