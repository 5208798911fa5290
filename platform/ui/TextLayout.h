#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextEngine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// How a text that does not fit its lines ends: wrapped at words or characters (what does not fit is
// left out), clipped at the box's edge, or truncated with "…" at the head, the middle or the tail of
// the last line shown.
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncatingHead, TruncatingTail, TruncatingMiddle };

// One glyph of a line: its number in the fonts (TextFont), its pen position from the line's start
// and its offset from the baseline (downwards), in points.
struct TextGlyph {
    std::uint32_t index = 0;
    double x = 0;
    double y = 0;
};

struct TextLine {
    std::string text; // what the line shows, with its "…" when truncated
    double width = 0; // its advance width, trailing blanks left out
    std::vector<TextGlyph> glyphs;
};

// Where a text may break, after each of its characters (one answer each): what the layout itself breaks by
// (the text engine's rules, or blanks and wide characters without the engine). Web pages break by it too.
std::vector<LineBreak> lineBreaksOf(const std::u32string& text);

// A text laid out in the real font: shaped, broken into lines by the Unicode line-breaking rules
// (no line starts with closing punctuation, a Latin word is split only when it is wider than a line)
// and, when it needs more lines than it may have, ended as its line-break mode says. Measuring and
// drawing use the same layout, so a text is drawn exactly where it was measured. Deterministic for a
// given font file. "\n" always breaks; maxLines 0 means as many lines as the text needs.
class TextLayout {
public:
    static TextLayout make(std::string_view text, const Font& font, double maxWidth = 1e9, int maxLines = 0,
                           LineBreakMode mode = LineBreakMode::TruncatingTail);

    const std::vector<TextLine>& lines() const { return m_lines; }
    const Font& font() const { return m_font; }
    double maxWidth() const { return m_maxWidth; }
    // Whether text was left out (the lines ran out).
    bool isTruncated() const { return m_truncated; }
    // Lines are this far apart; a line's baseline is this far below its top.
    double lineHeight() const { return m_font.lineHeight(); }
    double baseline() const;
    // The widest line and the lines' height, rounded up to whole points as the platform rounds
    // measured sizes (the width at most maxWidth); an empty text is 0 x 0.
    Size size() const;
    // Whether the glyphs are the font's (false when the font file is missing: the renderer then
    // draws each line's text in a plain font).
    bool hasGlyphs() const { return m_hasGlyphs; }

private:
    Font m_font;
    double m_maxWidth = 0;
    std::vector<TextLine> m_lines;
    bool m_truncated = false;
    bool m_hasGlyphs = false;
};

} // namespace ui
