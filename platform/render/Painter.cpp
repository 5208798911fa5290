/*
 * Draws shapes, laid-out text and pictures on a cairo context the painter is given and does not
 * own. Text goes through textLayout, which textLine and textBlock call after laying out a string
 * and placing it in a rectangle. Images without pixels are first resolved by name through
 * pictureOf and then drawn by a second call to image. Methods that change the font, the clip or
 * the transform for their own use put them back with save and restore, but the colour set by fill,
 * strokeInside and line stays on the context.
 */
#include "platform/render/Painter.h"

#include "platform/render/BundlePictures.h"
#include "platform/render/EmojiGlyphs.h"
#include "platform/render/PlaceholderImage.h"
#include "platform/render/RemotePictures.h"
#include "platform/ui/TextFont.h"
#include "platform/ui/TextMetrics.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace render {

namespace {

// The text font as cairo draws it: the very face the layout was shaped with, unhinted, so glyphs sit
// at the layout's positions. Made once; it lives as long as the process, like the face.
cairo_font_face_t* textFace() {
    // A null result is kept as well, so a font that could not be had is not tried again;
    // textLayout then falls back on a cairo font.
    static cairo_font_face_t* face = [] {
        FT_FaceRec_* ft = ui::TextFont::face();
        return ft ? cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING) : nullptr;
    }();
    return face;
}

// Fixed font options, so a picture is the same on every machine: no hinting, grey antialiasing.
void applyFontOptions(cairo_t* cr) {
    // The context takes a copy of the options, so they can be destroyed right after being set.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

double alignedX(const ui::TextLine& line, double x, double width, ui::TextAlignment alignment) {
    switch (alignment) {
    case ui::TextAlignment::Center:
        return x + (width - line.width) / 2;
    case ui::TextAlignment::Right:
        return x + width - line.width;
    default:
        return x;
    }
}

// The image's pixels as cairo draws them (premultiplied), made at its first drawing and kept with the
// image: a large picture redrawn at every frame of the window (a banner) is not converted each time.
// Nothing when cairo cannot make the surface.
cairo_surface_t* surfaceOf(const ui::Image& image) {
    // The returned pointer is borrowed from the image; callers must not destroy it.
    if (const auto& kept = image.drawable()) return static_cast<cairo_surface_t*>(kept.get());
    const int w = image.pixelWidth();
    const int h = image.pixelHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // cairo reports failure through the status of the surface, not by a null pointer. Nothing is
    // stored on failure, so the next drawing tries again.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // cairo needs the flush before its pixels are written directly and the mark_dirty after it, or
    // it may go on using stale contents.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto& rgba = image.pixels();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            std::uint32_t a = p[3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100.
            // The result never exceeds alpha, as premultiplied pixels require, and an opaque pixel
            // keeps its channels unchanged.
            auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (premultiply(p[0]) << 16) | (premultiply(p[1]) << 8) | premultiply(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    // From here the shared pointer owns the surface and destroys it when its last holder lets go.
    image.setDrawable(std::shared_ptr<void>(
        surface, [](void* made) { cairo_surface_destroy(static_cast<cairo_surface_t*>(made)); }));
    return surface;
}

} // namespace

void Painter::setColor(ui::Color color) {
    cairo_set_source_rgba(m_cr, color.r, color.g, color.b, color.a);
}

// Only adds to the current path; the caller fills, strokes or clips it. A radius of 50 on a 100 x
// 20 rectangle is capped at 10, which gives a pill.
void Painter::roundedRect(ui::Rect rect, double radius) {
    double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    if (r <= 0) {
        cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    // Without a new sub-path, cairo would draw a line from the current point to the first arc. The
    // four arcs run clockwise from the top right corner, and cairo joins them with the straight
    // sides.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, x1 - r, y0 + r, r, -M_PI / 2, 0);
    cairo_arc(m_cr, x1 - r, y1 - r, r, 0, M_PI / 2);
    cairo_arc(m_cr, x0 + r, y1 - r, r, M_PI / 2, M_PI);
    cairo_arc(m_cr, x0 + r, y0 + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(m_cr);
}

void Painter::fill(ui::Rect rect, ui::Color color, double radius) {
    if (color.isClear() || rect.isEmpty()) return;
    setColor(color);
    roundedRect(rect, radius);
    cairo_fill(m_cr);
}

// cairo centres a stroke on its path, so the path is moved in by half the width. A border of 2
// with radius 8 on a 100 x 40 rectangle follows a 98 x 38 path with radius 7, and its outer edge
// keeps the radius of 8.
void Painter::strokeInside(ui::Rect rect, ui::Color color, double width, double radius) {
    if (color.isClear() || width <= 0 || rect.isEmpty()) return;
    double half = width / 2;
    ui::Rect inner(rect.x() + half, rect.y() + half, rect.width() - width, rect.height() - width);
    // The border is so thick that no inside is left, so the whole rectangle takes its colour.
    if (inner.width() <= 0 || inner.height() <= 0) {
        fill(rect, color, radius);
        return;
    }
    setColor(color);
    cairo_set_line_width(m_cr, width);
    roundedRect(inner, std::max(0.0, radius - half));
    cairo_stroke(m_cr);
}

void Painter::line(ui::Point from, ui::Point to, ui::Color color, double width) {
    if (color.isClear()) return;
    setColor(color);
    cairo_set_line_width(m_cr, width);
    cairo_move_to(m_cr, from.x, from.y);
    cairo_line_to(m_cr, to.x, to.y);
    cairo_stroke(m_cr);
}

// The new clip is intersected with the current one and can only be widened again by restore, so
// callers put this between save and restore.
void Painter::clip(ui::Rect rect, double radius) {
    roundedRect(rect, radius);
    cairo_clip(m_cr);
}

double Painter::measure(const std::string& text, const ui::Font& font) {
    return ui::textWidth(text, font);
}

void Painter::textLayout(const ui::TextLayout& layout, double x, double top, double width,
                         ui::TextAlignment alignment, ui::Color color) {
    if (layout.lines().empty() || color.isClear()) return;
    const ui::Font& font = layout.font();
    const double size = std::max(0.0, font.size);
    // A null face, whether the layout has no glyphs or the font is missing, makes each line below
    // be drawn as a string.
    cairo_font_face_t* face = layout.hasGlyphs() ? textFace() : nullptr;
    save();
    setColor(color);
    applyFontOptions(m_cr);
    if (face) {
        cairo_set_font_face(m_cr, face);
    } else {
        cairo_select_font_face(m_cr, "sans-serif",
                               font.oblique ? CAIRO_FONT_SLANT_OBLIQUE : CAIRO_FONT_SLANT_NORMAL,
                               font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    }
    cairo_set_font_size(m_cr, size);
    if (face && font.oblique) {
        // The font has no slanted face: an oblique text is its upright glyphs sheared, each leaning
        // about its own baseline, so it keeps the widths it was measured with.
        cairo_matrix_t slanted;
        // This matrix replaces the size set above, so it carries the size as well. Heights above
        // the baseline are negative in cairo, hence the minus sign: with a slant of 0.2 at size
        // 20, a point half an em up moves 2 to the right.
        cairo_matrix_init(&slanted, size, 0, -ui::TextFont::kObliqueSlant * size, size, 0, 0);
        cairo_set_font_matrix(m_cr, &slanted);
    }
    // Bold is the regular face drawn thicker, by as much as the layout widened each glyph.
    const double thicken = font.bold ? ui::TextFont::kBoldWidening * size : 0;
    std::vector<cairo_glyph_t> glyphs;
    double y = top + layout.baseline();
    for (const auto& line : layout.lines()) {
        double left = alignedX(line, x, width, alignment);
        if (!face) {
            cairo_move_to(m_cr, left, y);
            cairo_show_text(m_cr, line.text.c_str());
        } else if (!line.glyphs.empty()) {
            glyphs.clear();
            // Indexes from kEmojiGlyph up belong to the emoji font and have that base taken off;
            // the others are gathered for a single cairo call. Both kinds shift right by half the
            // thickening, which centres them in their widened advance.
            for (const auto& g : line.glyphs) {
                // An emoji is a picture in its own colours, upright and as thick in every weight.
                if (g.index >= ui::TextFont::kEmojiGlyph)
                    EmojiGlyphs::draw(m_cr, g.index - ui::TextFont::kEmojiGlyph, left + g.x + thicken / 2,
                                      y + g.y, size, color.a);
                else
                    glyphs.push_back({g.index, left + g.x + thicken / 2, y + g.y});
            }
            if (glyphs.empty()) {
                // Only emoji on this line.
            } else if (thicken > 0) {
                // Glyph outlines are added to the current path, so anything left there would be
                // painted too. The fill has to preserve the path for the stroke, which then adds
                // half of thicken on each side of the outline.
                cairo_new_path(m_cr);
                cairo_glyph_path(m_cr, glyphs.data(), static_cast<int>(glyphs.size()));
                cairo_set_line_width(m_cr, thicken);
                cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
                cairo_fill_preserve(m_cr);
                cairo_stroke(m_cr);
            } else {
                cairo_show_glyphs(m_cr, glyphs.data(), static_cast<int>(glyphs.size()));
            }
        }
        y += layout.lineHeight();
    }
    restore();
}

// Returns 0 when nothing is drawn. The width is capped at the rectangle's because a clipped line
// may be longer than what fits.
double Painter::textLine(const std::string& text, ui::Rect rect, const TextStyle& style,
                         ui::LineBreakMode mode) {
    if (text.empty() || rect.width() <= 0 || style.color.isClear()) return 0;
    auto layout = ui::TextLayout::make(text, style.font, rect.width(), 1, mode);
    if (layout.lines().empty()) return 0;
    textLayout(layout, rect.x(), rect.y() + (rect.height() - layout.lineHeight()) / 2, rect.width(),
               style.alignment, style.color);
    return std::min(rect.width(), layout.lines().front().width);
}

void Painter::textBlock(const std::string& text, ui::Rect rect, const TextStyle& style, int lines,
                        bool fromTop) {
    if (text.empty() || rect.width() <= 0 || rect.height() <= 0) return;
    if (fromTop) {
        auto layout =
            ui::TextLayout::make(text, style.font, rect.width(), lines, ui::LineBreakMode::TruncatingTail);
        save();
        clip(rect);
        textLayout(layout, rect.x(), rect.y(), rect.width(), style.alignment, style.color);
        restore();
        return;
    }
    const double lineHeight = style.font.lineHeight();
    int fit =
        lineHeight > 0 ? std::max(1, static_cast<int>(std::floor(rect.height() / lineHeight + 0.1))) : 1;
    if (lines > 0) fit = std::min(fit, lines);
    auto layout =
        ui::TextLayout::make(text, style.font, rect.width(), fit, ui::LineBreakMode::TruncatingTail);
    // Counts the lines the layout really made, so a short text is centred by its own height and
    // not by the number that would fit.
    double blockHeight = static_cast<double>(layout.lines().size()) * lineHeight;
    textLayout(layout, rect.x(), rect.y() + (rect.height() - blockHeight) / 2, rect.width(), style.alignment,
               style.color);
}

// Measures how long a horizontal unit becomes on the device, so a rotation does not matter: a
// scale of 2 turned by 90 degrees gives (0, 2), and still 2.
double Painter::deviceScale() const {
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(m_cr, &dx, &dy);
    return std::hypot(dx, dy);
}

// Null for an image that has its own pixels or no name. The application's pictures are asked for
// at the current device scale, so the same name can give another file under another transform.
ui::ImagePtr Painter::pictureOf(const ui::Image& image) {
    if (image.hasPixels() || image.name().empty()) return nullptr;
    if (RemotePictures::isRemote(image.name())) return RemotePictures::picture(image);
    return BundlePictures::picture(image.name(), deviceScale());
}

ui::Size Painter::imageSize(const ui::Image& image) {
    if (!image.size().isEmpty()) return image.size();
    auto picture = pictureOf(image);
    return picture ? picture->size() : ui::Size{};
}

// An empty rectangle has to stop here, since scaling by zero below would put the cairo context in
// an error state.
void Painter::image(const ui::Image& image, ui::Rect rect, std::optional<ui::Color> tint) {
    if (rect.isEmpty()) return;
    if (!image.hasPixels()) {
        if (auto picture = pictureOf(image)) return this->image(*picture, rect, tint);
        // A picture from the network that has not come (or never will) leaves the place empty, as the
        // platform does: the view's own background shows. Only the application's own pictures have a
        // stand-in.
        if (RemotePictures::isRemote(image.name())) return;
        PlaceholderImage::draw(*this, image.name(), rect, tint);
        return;
    }
    cairo_surface_t* surface = surfaceOf(image);
    if (!surface) return;
    const int w = image.pixelWidth();
    const int h = image.pixelHeight();
    save();
    // The clip is set while units are still points; after the translate and scale, one unit is one
    // image pixel. A 200 x 100 picture in a 50 x 50 rectangle is scaled by 0.25 and 0.5, so
    // proportions are kept only if the caller's rectangle has them.
    cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(m_cr);
    cairo_translate(m_cr, rect.x(), rect.y());
    cairo_scale(m_cr, rect.width() / w, rect.height() / h);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Smoothing at the border repeats the edge pixels instead of mixing in transparent ones, which
    // would blur the picture's edges.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    if (tint) {
        setColor(*tint);
        // Only the picture's alpha counts here: the tint is painted through it and the picture's
        // own colours are ignored.
        cairo_mask(m_cr, pattern);
    } else {
        cairo_set_source(m_cr, pattern);
        cairo_paint(m_cr);
    }
    // Drops only this method's reference to the pattern; the surface stays with the image for the
    // next drawing.
    cairo_pattern_destroy(pattern);
    restore();
}

} // namespace render
