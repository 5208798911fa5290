#include "platform/ui/TextMetrics.h"

#include <cmath>

namespace ui {

double Font::lineHeight() const {
    return size * 1.2;
}

std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (c >= 0xF8 || (c >= 0x80 && c < 0xC0) || i + extra >= text.size() + (extra ? 0 : 1)) {
            out.push_back(c);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

namespace {

bool isCombining(char32_t c) {
    return (c >= 0x300 && c <= 0x36F) || (c >= 0xFE00 && c <= 0xFE0F) || c == 0x200B || c == 0x200D;
}

bool isWide(char32_t c) {
    return c >= 0x1100 && !isCombining(c);
}

bool isBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0;
}

double charWidth(char32_t c, const Font& font) {
    if (isCombining(c)) return 0;
    if (isWide(c)) return font.size;
    if (isBlank(c)) return font.size * 0.3;
    if (c == '\r') return 0;
    return font.size * (font.bold ? 0.6 : 0.55);
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

struct Line {
    std::u32string text;
    double width = 0;
};

// Drops trailing blanks of a finished line.
void trimLine(Line& line, const Font& font) {
    while (!line.text.empty() && isBlank(line.text.back())) {
        line.width -= charWidth(line.text.back(), font);
        line.text.pop_back();
    }
}

std::vector<Line> layout(std::string_view text, const Font& font, double maxWidth, int maxLines) {
    std::vector<Line> lines;
    auto cps = codePoints(text);
    // A little slack so that a text measured at its own width fits in that width again.
    double limit = maxWidth + 1e-6;
    Line current;
    auto finish = [&] {
        trimLine(current, font);
        lines.push_back(std::move(current));
        current = Line{};
    };
    std::size_t i = 0;
    while (i < cps.size()) {
        if (maxLines > 0 && static_cast<int>(lines.size()) >= maxLines) break;
        char32_t c = cps[i];
        if (c == '\n') {
            finish();
            ++i;
            continue;
        }
        // The next token: one wide character, a run of blanks, or a word of narrow characters.
        std::size_t end = i + 1;
        if (!isWide(c)) {
            bool blank = isBlank(c);
            while (end < cps.size() && cps[end] != '\n' && !isWide(cps[end]) && isBlank(cps[end]) == blank)
                ++end;
        }
        while (end < cps.size() && isCombining(cps[end]))
            ++end;
        double w = 0;
        for (std::size_t k = i; k < end; ++k)
            w += charWidth(cps[k], font);
        if (isBlank(c)) {
            if (current.width + w <= limit || current.text.empty()) {
                current.text.append(cps.begin() + i, cps.begin() + end);
                current.width += w;
            } else {
                finish();
            }
            i = end;
            continue;
        }
        if (current.width + w <= limit) {
            current.text.append(cps.begin() + i, cps.begin() + end);
            current.width += w;
            i = end;
            continue;
        }
        if (!current.text.empty() && w <= limit) {
            finish();
            continue;
        }
        // A word wider than the rest of the line and not fitting on a line of its own: break inside it.
        for (; i < end; ++i) {
            double cw = charWidth(cps[i], font);
            if (current.width + cw > limit && !current.text.empty()) {
                finish();
                if (maxLines > 0 && static_cast<int>(lines.size()) >= maxLines) return lines;
            }
            current.text.push_back(cps[i]);
            current.width += cw;
        }
    }
    if (!current.text.empty() && (maxLines <= 0 || static_cast<int>(lines.size()) < maxLines)) finish();
    return lines;
}

} // namespace

double textWidth(std::string_view text, const Font& font) {
    double w = 0;
    for (char32_t c : codePoints(text))
        w += c == '\n' ? 0 : charWidth(c, font);
    return w;
}

std::vector<std::string> wrapText(std::string_view text, const Font& font, double maxWidth, int lines) {
    std::vector<std::string> out;
    for (const auto& line : layout(text, font, maxWidth, lines)) {
        std::string s;
        for (char32_t c : line.text)
            appendUtf8(s, c);
        out.push_back(std::move(s));
    }
    return out;
}

Size textSize(std::string_view text, const Font& font, double maxWidth, int lines) {
    if (text.empty() || maxWidth <= 0) return {};
    auto laid = layout(text, font, maxWidth, lines);
    if (laid.empty()) return {};
    double width = 0;
    for (const auto& line : laid)
        width = std::max(width, line.width);
    width = std::min(std::ceil(width - 1e-9), std::max(maxWidth, 0.0));
    double height = std::ceil(laid.size() * font.lineHeight() - 1e-9);
    return {width, height};
}

} // namespace ui
