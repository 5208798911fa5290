#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FT_FaceRec_;

namespace ui {

// A glyph as the shaper placed it: its number in the fonts (TextFont), the character it belongs to,
// its advance and its offsets from the pen (the y offset downwards), in ems.
struct ShapedGlyph {
    std::uint32_t index = 0;
    std::uint32_t cluster = 0;
    double advance = 0;
    double xOffset = 0;
    double yOffset = 0;
};

// Whether a line may break after a character: it must (a line or paragraph separator), it may, or not.
enum class LineBreak : char { Must, Allowed, None };

// What TextLayout lays text out with: the font file (TextFont::kPath) opened by FreeType, texts shaped
// by HarfBuzz (in the emoji font where the font has no glyph) and broken into lines by the Unicode
// rules. Those libraries and theirs are many, and a start that measures no text needs none of them, so
// the engine is opened the first time a text is measured (through openTextEngine) and kept for good.
class TextEngine {
public:
    virtual ~TextEngine() = default;

    // The engine of the process, opened the first time; nullptr when it cannot be opened (logged
    // once): texts are then measured by a fixed rule of widths and broken at blanks and wide characters.
    static TextEngine* shared();

    // The face as FreeType loaded it; nullptr when the font file cannot be read.
    virtual FT_FaceRec_* face() = 0;
    virtual double unitsPerEm() = 0;
    // From a line's top to the baseline, and below it, per em.
    virtual double ascent() = 0;
    virtual double descent() = 0;
    // The glyphs of a paragraph in text order, unhinted; none when the font cannot be read.
    virtual std::vector<ShapedGlyph> shape(const std::u32string& text) = 0;
    // Per character of a paragraph (Chinese rules for ambiguous characters).
    virtual std::vector<LineBreak> lineBreaks(const std::u32string& text) = 0;
    // Whether a character is a combining mark (it belongs to the character before it).
    virtual bool isMark(char32_t c) = 0;
};

// Opens the text engine. A program links one of two definitions: the engine's own (platform/ui/engine,
// linked by the tests, benchmarks and fuzz targets through veltaro_ui), or the shell's, which loads it
// from a module beside the executable.
TextEngine* openTextEngine();

} // namespace ui
