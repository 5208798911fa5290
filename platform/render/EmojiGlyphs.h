#pragma once

#include <cairo.h>

#include <cstdint>

namespace render {

// The colour emoji font's glyphs, which are pictures: its bitmaps (the file holds them at one size)
// are loaded in colour by FreeType, kept by glyph and drawn scaled to the text's size. A glyph that
// cannot be loaded draws nothing.
class EmojiGlyphs {
public:
    // Draws the emoji font's glyph of that number with its pen at x on the baseline y, at the font size
    // in points and the opacity.
    static void draw(cairo_t* cr, std::uint32_t index, double x, double y, double size, double alpha);
    // Lets every kept glyph go.
    static void clear();
};

} // namespace render
