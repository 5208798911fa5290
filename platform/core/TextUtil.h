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

// text with its ASCII capitals made small; every other byte as it is.
std::string asciiLowered(std::string_view text);

// The host of a URL: what follows "scheme://" up to the next "/", "?" or "#"; empty when it has no
// "://".
std::string urlHost(std::string_view url);

// The text of a web page or a server text with its entities read, in one pass from left to right, so
// that "&amp;lt;" reads "&lt;": the named ones such texts carry (the markup characters, "&nbsp;" as a
// plain blank, the other blanks, quotation marks, dashes and a few signs) and numeric ones, decimal
// ("&#8220;") or hexadecimal ("&#x4E2D;"); one naming no character (0, a surrogate, past U+10FFFF)
// reads U+FFFD. An unknown name, or one without its ";", stays as it is.
std::string decodingHtmlEntities(std::string_view text);

// The length of the well-formed UTF-8 character at text[at] (at < text.size()): 1 to 4, or 0 when the
// bytes there make none (a stray or missing continuation byte, an overlong form, a surrogate, a
// point past U+10FFFF).
std::size_t utf8CharacterLength(std::string_view text, std::size_t at);
// Whether the whole text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// A text as a line of a terminal shows it: control bytes (a tab too), the bytes of the characters
// that reorder a line (bidirectional overrides, isolates and marks) and bytes that are not UTF-8
// written as \xNN (a line of junk cannot move the terminal's cursor, retitle it, change its colours
// or print itself backwards), and a text longer than `limit` bytes cut in the middle, where it says
// how many bytes were left out. Whatever a program of ours prints on a terminal of data it was
// given (what was typed, a reply, a request's path) goes through it.
std::string printable(std::string_view text, std::size_t limit = 240);
// The same for a text of several lines (a reply, a list's description): every line escaped, the line
// breaks kept, nothing cut.
std::string printableLines(std::string_view text);

// The UTF-8 bytes of a code point (below U+110000) added to out.
void appendUtf8(std::string& out, char32_t point);
// The same bytes written at out, which has room for four; answers the end of what was written. Inline:
// the property-list reader writes every character of a text through it.
inline char* putUtf8(char* out, char32_t point) {
    if (point < 0x80) {
        *out++ = static_cast<char>(point);
    } else if (point < 0x800) {
        *out++ = static_cast<char>(0xC0 | point >> 6);
        *out++ = static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        *out++ = static_cast<char>(0xE0 | point >> 12);
        *out++ = static_cast<char>(0x80 | (point >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (point & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | point >> 18);
        *out++ = static_cast<char>(0x80 | (point >> 12 & 0x3F));
        *out++ = static_cast<char>(0x80 | (point >> 6 & 0x3F));
        *out++ = static_cast<char>(0x80 | (point & 0x3F));
    }
    return out;
}

} // namespace core
