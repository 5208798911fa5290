#pragma once

#include <cstdint>
#include <string>

struct FT_FaceRec_;

namespace ui {

// The one font file every text is laid out and drawn in. It is pinned by path (no font lookup at
// start-up), opened by the text engine on first use and kept for the whole process. Without the file
// (or the engine), texts are measured by a fixed rule of widths and the renderer draws them in a plain
// font: a missing font is logged once, never a failure. The file holds one regular face and no bold
// or slanted one, so bold and oblique texts are drawn from it, thickened or sheared.
class TextFont {
public:
    static constexpr const char* kPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // The colour emoji font, for the characters the text font has no glyph for (an emoji in a
    // nickname). Its glyphs are pictures in colour, drawn scaled to the text's size. Both fonts'
    // glyphs are numbered in one range: from kEmojiGlyph on, a glyph is the emoji font's glyph of
    // that number less kEmojiGlyph.
    static constexpr const char* kEmojiPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    static constexpr std::uint32_t kEmojiGlyph = 1u << 24;

    // Opens the file the first time; false (logged once) when it cannot be read.
    static bool available();
    // The face as FreeType loaded it (nullptr when unavailable), for the renderer's glyphs.
    static FT_FaceRec_* face();
    static double unitsPerEm();
    // From a line's top to the baseline, and the ink height of a line, both per point of font size.
    static double ascent();
    static double descent();
    // How much wider each glyph of a bold text is than its regular form, per point of size: bold is
    // the regular face drawn thicker.
    static constexpr double kBoldWidening = 1.0 / 24;
    // How far an oblique glyph leans to the right per unit of height above its baseline (12 degrees):
    // oblique is the regular face sheared.
    static constexpr double kObliqueSlant = 0.2126;
};

} // namespace ui
