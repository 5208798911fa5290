#include "platform/render/EmojiGlyphs.h"

#include "platform/ui/TextFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>

namespace render {

namespace {

// A glyph's picture and where it lies from the pen, in pixels of the size it was loaded at.
struct Glyph {
    cairo_surface_t* surface = nullptr;
    double left = 0;
    double top = 0;
    double pixelsPerEm = 0;
};

// The glyphs drawn so far; a nickname shows a few, so a small bound holds every one on screen.
constexpr std::size_t kKeptGlyphs = 256;

void release(std::map<std::uint32_t, Glyph>& glyphs) {
    for (auto& [index, glyph] : glyphs)
        if (glyph.surface) cairo_surface_destroy(glyph.surface);
    glyphs.clear();
}

// The kept glyphs, whose pictures are given back when the process ends.
struct KeptGlyphs {
    std::map<std::uint32_t, Glyph> glyphs;
    ~KeptGlyphs() { release(glyphs); }
};

std::map<std::uint32_t, Glyph>& kept() {
    static KeptGlyphs held;
    return held.glyphs;
}

// The emoji font, opened the first time an emoji is drawn and kept for the whole process (the text
// engine shapes with a face of its own); nullptr when it cannot be read.
FT_Face emojiFace() {
    static FT_Face face = [] {
        FT_Library library = nullptr;
        FT_Face opened = nullptr;
        if (FT_Init_FreeType(&library) != 0 ||
            FT_New_Face(library, ui::TextFont::kEmojiPath, 0, &opened) != 0)
            return FT_Face{};
        return opened;
    }();
    return face;
}

// The glyph's colour bitmap at the font's largest size, as a picture cairo draws (premultiplied,
// as FreeType gives it); no picture when the font or the glyph cannot be had.
Glyph load(std::uint32_t index) {
    Glyph glyph;
    FT_Face face = emojiFace();
    if (!face || face->num_fixed_sizes == 0) return glyph;
    int largest = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i)
        if (face->available_sizes[i].y_ppem > face->available_sizes[largest].y_ppem) largest = i;
    if (FT_Select_Size(face, largest) != 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) return glyph;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0) return glyph;
    const int width = static_cast<int>(bitmap.width);
    const int height = static_cast<int>(bitmap.rows);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return glyph;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        auto* to = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const unsigned char* bgra = from + 4 * x;
            to[x] = static_cast<std::uint32_t>(bgra[3]) << 24 | static_cast<std::uint32_t>(bgra[2]) << 16 |
                    static_cast<std::uint32_t>(bgra[1]) << 8 | bgra[0];
        }
    }
    cairo_surface_mark_dirty(surface);
    glyph.surface = surface;
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    glyph.pixelsPerEm = face->size->metrics.y_ppem;
    return glyph;
}

const Glyph& glyphFor(std::uint32_t index) {
    auto& glyphs = kept();
    if (auto found = glyphs.find(index); found != glyphs.end()) return found->second;
    if (glyphs.size() >= kKeptGlyphs) EmojiGlyphs::clear();
    return glyphs.emplace(index, load(index)).first->second;
}

} // namespace

void EmojiGlyphs::draw(cairo_t* cr, std::uint32_t index, double x, double y, double size, double alpha) {
    const Glyph& glyph = glyphFor(index);
    if (!glyph.surface || glyph.pixelsPerEm <= 0 || size <= 0) return;
    const double scale = size / glyph.pixelsPerEm;
    cairo_save(cr);
    cairo_translate(cr, x + glyph.left * scale, y - glyph.top * scale);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(glyph.surface),
                    cairo_image_surface_get_height(glyph.surface));
    cairo_clip(cr);
    cairo_set_source_surface(cr, glyph.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void EmojiGlyphs::clear() {
    release(kept());
}

} // namespace render
