#include "platform/core/TextUtil.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace core {

std::string trim(std::string_view text, std::string_view blanks) {
    const auto begin = text.find_first_not_of(blanks);
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, text.find_last_not_of(blanks) - begin + 1));
}

std::string asciiLowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lowered;
}

std::string urlHost(std::string_view url) {
    const auto start = url.find("://");
    if (start == std::string_view::npos) return {};
    const auto host = url.substr(start + 3);
    return std::string(host.substr(0, host.find_first_of("/?#")));
}

std::string trimShown(std::string_view text) {
    constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";
    for (;;) {
        const std::size_t before = text.size();
        const auto begin = text.find_first_not_of(kAsciiBlanks);
        text = begin == std::string_view::npos ? std::string_view() : text.substr(begin);
        text = text.substr(0, text.find_last_not_of(kAsciiBlanks) + 1);
        while (text.starts_with(kFullWidthSpace))
            text.remove_prefix(kFullWidthSpace.size());
        while (text.ends_with(kFullWidthSpace))
            text.remove_suffix(kFullWidthSpace.size());
        if (text.size() == before) return std::string(text);
    }
}

std::string replacingOccurrences(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start);
    return out;
}

std::size_t utf8CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // The second byte's range: narrower after the leads that begin overlong forms, surrogates or
    // points past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (next < low || next > high) return 0;
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8CharacterLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The characters that reorder what a terminal shows after them (bidirectional overrides, embeddings,
// isolates and marks): a name holding U+202E would print the rest of its line backwards.
constexpr std::string_view kBidiControls[] = {
    "\u061C", "\u200E", "\u200F", "\u202A", "\u202B", "\u202C",
    "\u202D", "\u202E", "\u2066", "\u2067", "\u2068", "\u2069",
};

// The length of the UTF-8 character at `at`, or 0 when the bytes there are no character one may print
// (a control character of either set, tab included, a bidirectional control, or no UTF-8 at all).
std::size_t printableCharacter(std::string_view text, std::size_t at) {
    const std::size_t length = utf8CharacterLength(text, at);
    const auto lead = static_cast<unsigned char>(text[at]);
    if (length == 1) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    // U+0080 to U+009F: the second set of control characters.
    if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) return 0;
    const std::string_view character = text.substr(at, length);
    for (const auto control : kBidiControls)
        if (character == control) return 0;
    return length;
}

void appendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = printableCharacter(text, at)) {
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[at++]);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    }
}

// The start of the character that holds byte `at` (a cut never splits one).
std::size_t characterStart(std::string_view text, std::size_t at) {
    for (int back = 0; back < 3 && at > 0 && at < text.size() && isContinuation(text[at]); ++back)
        --at;
    return at;
}

} // namespace

std::string printable(std::string_view text, std::size_t limit) {
    std::string out;
    if (text.size() <= limit) {
        appendEscaped(out, text);
        return out;
    }
    const std::size_t head = characterStart(text, limit * 2 / 3);
    const std::size_t tail = characterStart(text, text.size() - limit / 3);
    appendEscaped(out, text.substr(0, head));
    out += "…(" + std::to_string(tail - head) + " bytes left out)…";
    appendEscaped(out, text.substr(tail));
    return out;
}

std::string printableLines(std::string_view text) {
    std::string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        appendEscaped(out, text.substr(start, end - start));
        if (end == text.size()) return out;
        out += '\n';
        start = end + 1;
    }
}

namespace {

// The named entities server texts carry: markup characters, blanks and typographic marks.
constexpr std::pair<std::string_view, std::string_view> kHtmlEntities[] = {
    {"amp", "&"},         {"lt", "<"},         {"gt", ">"},          {"quot", "\""},
    {"apos", "'"},        {"nbsp", " "},       {"ensp", "\u2002"},   {"emsp", "\u2003"},
    {"thinsp", "\u2009"}, {"ldquo", "\u201C"}, {"rdquo", "\u201D"},  {"lsquo", "\u2018"},
    {"rsquo", "\u2019"},  {"mdash", "\u2014"}, {"ndash", "\u2013"},  {"hellip", "\u2026"},
    {"middot", "\u00B7"}, {"bull", "\u2022"},  {"times", "\u00D7"},  {"divide", "\u00F7"},
    {"plusmn", "\u00B1"}, {"deg", "\u00B0"},   {"permil", "\u2030"}, {"yen", "\u00A5"},
    {"copy", "\u00A9"},   {"reg", "\u00AE"},   {"trade", "\u2122"},  {"laquo", "\u00AB"},
    {"raquo", "\u00BB"},
};

// The longest name between "&" and ";" worth reading ("#x10FFFF" and the table's names fit).
constexpr std::size_t kLongestEntity = 10;

// The code point of a numeric entity's digits ("#8220", "#x4E2D"); nothing when they are not one.
std::optional<char32_t> numericEntity(std::string_view name) {
    if (name.size() < 2 || name[0] != '#') return std::nullopt;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    std::uint32_t point = 0;
    for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        // Past the last code point the number only grows: it stays out of range without overflowing.
        point =
            std::min<std::uint32_t>(point * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit), 0x110000);
    }
    if (point == 0 || point >= 0x110000 || (point >= 0xD800 && point <= 0xDFFF)) return 0xFFFD;
    return point;
}

} // namespace

std::string decodingHtmlEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        // Only as far as the longest entity, so that a text of many "&" is still read in one pass.
        const std::size_t length = text.substr(at + 1, kLongestEntity + 1).find(';');
        if (length == std::string_view::npos) continue;
        const std::string_view name = text.substr(at + 1, length);
        const std::size_t end = at + 1 + length;
        std::string decoded;
        if (const auto point = numericEntity(name)) {
            appendUtf8(decoded, *point);
        } else {
            for (const auto& [entity, plain] : kHtmlEntities)
                if (entity == name) decoded = plain;
            if (decoded.empty()) continue;
        }
        out.append(text, start, at - start);
        out.append(decoded);
        start = end + 1;
        at = end;
    }
    out.append(text, start);
    return out;
}

void appendUtf8(std::string& out, char32_t point) {
    char bytes[4];
    out.append(bytes, putUtf8(bytes, point));
}

} // namespace core
