#include "platform/ui/TextLayout.h"

#include "platform/core/TextUtil.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/TextFont.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace ui {

namespace {

constexpr char32_t kEllipsis = 0x2026;
constexpr char32_t kReplacement = 0xFFFD;

// One paragraph shaped once, whatever the size it is laid out at: advances scale with the size
// because nothing is hinted.
struct Shaped {
    std::u32string text;
    std::vector<double> advance;      // per character, in ems
    std::vector<std::uint16_t> inked; // per character, how many glyphs with an advance it has
    std::vector<ShapedGlyph> glyphs;  // in text order
    std::vector<LineBreak> breaks;    // per character, whether a line may break after it
};

using ShapedPtr = std::shared_ptr<const Shaped>;

bool isMark(char32_t c) {
    if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) return true;
    if (TextEngine* engine = TextEngine::shared()) return engine->isMark(c);
    // Without the engine: the blocks of combining marks.
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

bool isBlank(char32_t c) {
    return c == ' ' || c == 0x3000;
}

bool isWide(char32_t c) {
    return c >= 0x1100;
}

// Breaks without the engine: after a blank, and before and after a wide character.
std::vector<LineBreak> fallbackBreaks(const std::u32string& text) {
    std::vector<LineBreak> breaks(text.size(), LineBreak::None);
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (isBlank(text[i]) || isWide(text[i]) || isWide(text[i + 1])) breaks[i] = LineBreak::Allowed;
    if (!breaks.empty()) breaks.back() = LineBreak::Must;
    return breaks;
}

// Widths when the font file is missing: a wide character one em, a blank 0.3, any other 0.55.
double fallbackAdvance(char32_t c) {
    if (isMark(c)) return 0;
    if (isBlank(c)) return c == ' ' ? 0.3 : 1;
    return isWide(c) ? 1 : 0.55;
}

} // namespace

std::vector<LineBreak> lineBreaksOf(const std::u32string& text) {
    TextEngine* engine = TextEngine::shared();
    std::vector<LineBreak> breaks = engine ? engine->lineBreaks(text) : fallbackBreaks(text);
    breaks.resize(text.size(), LineBreak::None);
    return breaks;
}

namespace {

Shaped shapeNow(const std::u32string& text) {
    Shaped s;
    s.text = text;
    const std::size_t n = text.size();
    s.advance.assign(n, 0);
    s.inked.assign(n, 0);
    TextEngine* engine = TextEngine::shared();
    if (engine && engine->face()) {
        s.glyphs = engine->shape(text);
        for (const auto& glyph : s.glyphs) {
            if (glyph.cluster >= n) continue;
            s.advance[glyph.cluster] += glyph.advance;
            if (glyph.advance > 0) ++s.inked[glyph.cluster];
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) {
            double a = fallbackAdvance(text[i]);
            s.advance[i] = a;
            s.inked[i] = a > 0 ? 1 : 0;
            s.glyphs.push_back({0, static_cast<std::uint32_t>(i), a, 0, 0});
        }
    }
    s.breaks = lineBreaksOf(text);
    return s;
}

// Shaping is the costly part of a layout and screens measure the same texts over and over (every
// reload of a list), so shaped paragraphs are kept: a bounded number of them, and a bounded number of
// characters in all (some 50 bytes each, with their glyphs), so that long texts from the network cannot
// grow the cache without end. A paragraph longer than the whole bound is not kept.
ShapedPtr shape(const std::u32string& text) {
    static std::mutex mutex;
    static std::unordered_map<std::u32string, ShapedPtr> cache;
    static std::size_t keptCharacters = 0;
    constexpr std::size_t kCacheLimit = 4096;
    constexpr std::size_t kCharacterLimit = 256 * 1024;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto found = cache.find(text); found != cache.end()) return found->second;
    }
    auto shaped = std::make_shared<const Shaped>(shapeNow(text));
    if (text.size() > kCharacterLimit) return shaped;
    std::lock_guard<std::mutex> lock(mutex);
    if (cache.size() >= kCacheLimit || keptCharacters + text.size() > kCharacterLimit) {
        cache.clear();
        keptCharacters = 0;
    }
    if (cache.emplace(text, shaped).second) keptCharacters += text.size();
    return shaped;
}

// The paragraphs of a text: "\n" ends one (a final "\n" opens none), "\r" and other control
// characters are dropped, a tab is a blank and a byte that is no UTF-8 is a replacement character.
std::vector<std::u32string> paragraphs(std::string_view text) {
    std::vector<std::u32string> out(1);
    for (char32_t c : codePoints(text)) {
        if (c == '\n') {
            out.emplace_back();
            continue;
        }
        if (c == '\t') c = ' ';
        if (c < 0x20 || c == 0x7F) continue;
        if (c >= 0x80 && c < 0xA0) c = kReplacement;
        out.back().push_back(c);
    }
    if (out.size() > 1 && out.back().empty()) out.pop_back();
    return out;
}

// Lays out lines of one size and weight.
class LineMaker {
public:
    LineMaker(const Font& font, double maxWidth) : m_size(std::max(0.0, font.size)), m_bold(font.bold) {
        // A little slack so that a text measured at its own width fits in that width again.
        m_limit = maxWidth + 1e-6;
    }

    double advance(const Shaped& s, std::size_t i) const {
        return (s.advance[i] + (m_bold ? s.inked[i] * TextFont::kBoldWidening : 0)) * m_size;
    }

    // Where the line starting at start ends: after the last break opportunity that fits, inside a word
    // only when no opportunity does (never before a mark), or where the paragraph ends.
    std::size_t lineEnd(const Shaped& s, std::size_t start, bool anyCharacter) const {
        const std::size_t n = s.text.size();
        double width = 0;
        std::size_t lastBreak = start;
        std::size_t i = start;
        for (; i < n; ++i) {
            double a = advance(s, i);
            if (!isBlank(s.text[i]) && i > start && width + a > m_limit) break;
            width += a;
            if (i + 1 < n) {
                bool allowed = anyCharacter
                                   ? !isMark(s.text[i + 1])
                                   : s.breaks[i] == LineBreak::Allowed || s.breaks[i] == LineBreak::Must;
                if (allowed) lastBreak = i + 1;
                if (s.breaks[i] == LineBreak::Must) return i + 1;
            }
        }
        if (i == n) return n;
        if (lastBreak > start) return lastBreak;
        std::size_t end = i;
        while (end > start + 1 && isMark(s.text[end]))
            --end;
        return end;
    }

    // The characters start..end as a line (trailing blanks left out), then the suffix's glyphs.
    TextLine line(const Shaped& s, std::size_t start, std::size_t end, const Shaped* prefix = nullptr,
                  const Shaped* suffix = nullptr) const {
        while (end > start && isBlank(s.text[end - 1]))
            --end;
        TextLine out;
        double pen = 0;
        auto place = [&](const Shaped& from, std::size_t a, std::size_t b) {
            for (const auto& g : from.glyphs) {
                if (g.cluster < a || g.cluster >= b) continue;
                out.glyphs.push_back({g.index, pen + g.xOffset * m_size, g.yOffset * m_size});
                pen += (g.advance + (m_bold && g.advance > 0 ? TextFont::kBoldWidening : 0)) * m_size;
            }
            for (std::size_t i = a; i < b; ++i)
                core::appendUtf8(out.text, from.text[i]);
        };
        if (prefix) place(*prefix, 0, prefix->text.size());
        place(s, start, end);
        if (suffix) place(*suffix, 0, suffix->text.size());
        out.width = pen;
        return out;
    }

    // The last line shown when text is left out after it: the rest of its paragraph with "…" at the
    // tail, the head or the middle, as many characters as fit.
    TextLine truncated(const Shaped& s, std::size_t start, LineBreakMode mode) const {
        const std::size_t n = s.text.size();
        ShapedPtr ellipsis = shape(std::u32string(1, kEllipsis));
        double room = m_limit - advance(*ellipsis, 0);
        auto fromStart = [&](std::size_t from, double budget) {
            std::size_t k = from;
            double w = 0;
            while (k < n && w + advance(s, k) <= budget)
                w += advance(s, k++);
            while (k > from && k < n && isMark(s.text[k]))
                --k;
            return k;
        };
        auto fromEnd = [&](std::size_t from, double budget) {
            std::size_t k = n;
            double w = 0;
            while (k > from && w + advance(s, k - 1) <= budget)
                w += advance(s, --k);
            while (k < n && isMark(s.text[k]))
                ++k;
            while (k < n && isBlank(s.text[k]))
                ++k;
            return k;
        };
        auto width = [&](std::size_t a, std::size_t b) {
            double w = 0;
            for (std::size_t i = a; i < b; ++i)
                w += advance(s, i);
            return w;
        };
        if (mode == LineBreakMode::TruncatingHead) return line(s, fromEnd(start, room), n, ellipsis.get());
        if (mode == LineBreakMode::TruncatingMiddle) {
            std::size_t left = fromStart(start, room / 2);
            std::size_t right = fromEnd(left, room - width(start, left));
            std::size_t leftEnd = left;
            while (leftEnd > start && isBlank(s.text[leftEnd - 1]))
                --leftEnd;
            TextLine head = line(s, start, leftEnd, nullptr, ellipsis.get());
            TextLine tail = line(s, right, n);
            for (auto g : tail.glyphs) {
                g.x += head.width;
                head.glyphs.push_back(g);
            }
            head.text += tail.text;
            head.width += tail.width;
            return head;
        }
        return line(s, start, fromStart(start, room), nullptr, ellipsis.get());
    }

private:
    double m_size;
    bool m_bold;
    double m_limit = 0;
};

} // namespace

TextLayout TextLayout::make(std::string_view text, const Font& font, double maxWidth, int maxLines,
                            LineBreakMode mode) {
    TextLayout out;
    out.m_font = font;
    out.m_maxWidth = maxWidth;
    if (text.empty() || maxWidth <= 0) return out;
    out.m_hasGlyphs = TextFont::available();
    LineMaker maker(font, maxWidth);
    const bool anyCharacter = mode == LineBreakMode::CharWrap;
    // Where the last line shown starts, to end it as the mode says when text is left out.
    ShapedPtr lastShaped;
    std::size_t lastStart = 0;
    for (const auto& paragraph : paragraphs(text)) {
        if (maxLines > 0 && static_cast<int>(out.m_lines.size()) >= maxLines) {
            out.m_truncated = true;
            break;
        }
        ShapedPtr shaped = shape(paragraph);
        std::size_t start = 0;
        if (paragraph.empty()) {
            out.m_lines.emplace_back();
            lastShaped = shaped;
            lastStart = 0;
            continue;
        }
        while (start < paragraph.size()) {
            if (maxLines > 0 && static_cast<int>(out.m_lines.size()) >= maxLines) {
                out.m_truncated = true;
                break;
            }
            std::size_t end = maker.lineEnd(*shaped, start, anyCharacter);
            out.m_lines.push_back(maker.line(*shaped, start, end));
            lastShaped = shaped;
            lastStart = start;
            start = end;
        }
        if (out.m_truncated) break;
    }
    if (out.m_truncated && lastShaped) {
        switch (mode) {
        case LineBreakMode::TruncatingHead:
        case LineBreakMode::TruncatingMiddle:
        case LineBreakMode::TruncatingTail:
            out.m_lines.back() = maker.truncated(*lastShaped, lastStart, mode);
            break;
        case LineBreakMode::Clip:
            // The rest of the paragraph on the line, cut where the box ends.
            out.m_lines.back() = maker.line(*lastShaped, lastStart, lastShaped->text.size());
            break;
        case LineBreakMode::WordWrap:
        case LineBreakMode::CharWrap:
            break;
        }
    }
    return out;
}

double TextLayout::baseline() const {
    const double size = std::max(0.0, m_font.size);
    const double ink = (TextFont::ascent() + TextFont::descent()) * size;
    return (lineHeight() - ink) / 2 + TextFont::ascent() * size;
}

Size TextLayout::size() const {
    if (m_lines.empty()) return {};
    double width = 0;
    for (const auto& line : m_lines)
        width = std::max(width, line.width);
    width = std::min(std::ceil(width - 1e-9), std::max(m_maxWidth, 0.0));
    double height = std::ceil(static_cast<double>(m_lines.size()) * lineHeight() - 1e-9);
    return {width, height};
}

} // namespace ui
