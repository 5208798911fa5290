#include "platform/render/Painter.h"

#include "platform/render/BundlePictures.h"
#include "platform/render/PlaceholderImage.h"
#include "platform/render/RemotePictures.h"
#include "platform/ui/TextMetrics.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace render {

namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Fixed font options, so a picture is the same on every machine with the same fonts: no hinting,
// grey antialiasing, unhinted metrics.
void applyFontOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

// The font machinery keeps its caches for the whole run. The font map is handed back when the
// process ends, so a leak checker sees only what really was lost. Font configuration itself is left
// to the end of the process: tearing it down while another part of the process still holds a font
// stops the process on an assertion inside the font library.
void releaseFontsAtExit() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    std::atexit([] { pango_cairo_font_map_set_default(nullptr); });
}

LayoutPtr makeLayout(cairo_t* cr, const std::string& text, const ui::Font& font) {
    releaseFontsAtExit();
    LayoutPtr layout(pango_cairo_create_layout(cr));
    applyFontOptions(pango_layout_get_context(layout.get()));
    pango_layout_context_changed(layout.get());
    PangoFontDescription* description = pango_font_description_from_string(Painter::kFontFamily);
    double size = font.size > 0 ? font.size : 17;
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    // pango refuses invalid UTF-8; the text of a reply may hold any bytes.
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    } else {
        gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        pango_layout_set_text(layout.get(), valid, -1);
        g_free(valid);
    }
    return layout;
}

bool isAsciiWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

void Painter::setColor(ui::Color color) {
    cairo_set_source_rgba(m_cr, color.r, color.g, color.b, color.a);
}

void Painter::roundedRect(ui::Rect rect, double radius) {
    double r = std::min({radius, rect.width() / 2, rect.height() / 2});
    if (r <= 0) {
        cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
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

void Painter::strokeInside(ui::Rect rect, ui::Color color, double width, double radius) {
    if (color.isClear() || width <= 0 || rect.isEmpty()) return;
    double half = width / 2;
    ui::Rect inner(rect.x() + half, rect.y() + half, rect.width() - width, rect.height() - width);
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

void Painter::clip(ui::Rect rect, double radius) {
    roundedRect(rect, radius);
    cairo_clip(m_cr);
}

double Painter::measure(const std::string& text, const ui::Font& font) {
    if (text.empty()) return 0;
    auto layout = makeLayout(m_cr, text, font);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return logical.width / static_cast<double>(PANGO_SCALE);
}

double Painter::textLine(const std::string& text, ui::Rect rect, const TextStyle& style) {
    if (text.empty() || rect.width() <= 0 || style.color.isClear()) return 0;
    auto layout = makeLayout(m_cr, text, style.font);
    pango_layout_set_width(layout.get(), static_cast<int>(rect.width() * PANGO_SCALE));
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    PangoAlignment alignment = style.alignment == ui::TextAlignment::Center  ? PANGO_ALIGN_CENTER
                               : style.alignment == ui::TextAlignment::Right ? PANGO_ALIGN_RIGHT
                                                                             : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout.get(), alignment);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    double height = logical.height / static_cast<double>(PANGO_SCALE);
    setColor(style.color);
    // Where the layout's measure says the line fits but the glyphs run a little wider, the line is
    // narrowed to the rectangle rather than cut: the layout promised the whole text there.
    pango_layout_set_width(layout.get(), -1);
    PangoRectangle natural;
    pango_layout_get_extents(layout.get(), nullptr, &natural);
    double naturalWidth = natural.width / static_cast<double>(PANGO_SCALE);
    double squeeze = rect.width() / naturalWidth;
    if (naturalWidth > rect.width() && squeeze >= 0.7 &&
        ui::textWidth(text, style.font) <= rect.width() + 0.5) {
        save();
        cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
        cairo_clip(m_cr);
        cairo_translate(m_cr, rect.x(), rect.y() + (rect.height() - height) / 2);
        cairo_scale(m_cr, squeeze, 1);
        cairo_move_to(m_cr, 0, 0);
        pango_cairo_show_layout(m_cr, layout.get());
        restore();
        return rect.width();
    }
    pango_layout_set_width(layout.get(), static_cast<int>(rect.width() * PANGO_SCALE));
    cairo_move_to(m_cr, rect.x(), rect.y() + (rect.height() - height) / 2);
    pango_cairo_show_layout(m_cr, layout.get());
    return std::min(rect.width(), logical.width / static_cast<double>(PANGO_SCALE));
}

void Painter::textBlock(const std::string& text, ui::Rect rect, const TextStyle& style, int lines,
                        bool fromTop) {
    if (text.empty() || rect.width() <= 0 || rect.height() <= 0) return;
    std::vector<std::string> wrapped = ui::wrapText(text, style.font, rect.width(), 0);
    if (lines > 0 && static_cast<int>(wrapped.size()) > lines) {
        // The last line shown carries the rest of the text, so pango ends it with an ellipsis.
        std::string rest = wrapped[static_cast<std::size_t>(lines) - 1];
        for (std::size_t i = static_cast<std::size_t>(lines); i < wrapped.size(); ++i) {
            if (!rest.empty() && !wrapped[i].empty() && isAsciiWordChar(rest.back()) &&
                isAsciiWordChar(wrapped[i].front()))
                rest += ' ';
            rest += wrapped[i];
        }
        wrapped.resize(static_cast<std::size_t>(lines));
        wrapped.back() = rest;
    }
    double lineHeight = style.font.lineHeight();
    double blockHeight = lineHeight * static_cast<double>(wrapped.size());
    double y = fromTop ? rect.y() : rect.y() + (rect.height() - blockHeight) / 2;
    save();
    clip(rect);
    for (const auto& line : wrapped) {
        if (y > rect.maxY()) break;
        if (y + lineHeight >= rect.y()) textLine(line, {rect.x(), y, rect.width(), lineHeight}, style);
        y += lineHeight;
    }
    restore();
}

double Painter::deviceScale() const {
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(m_cr, &dx, &dy);
    return std::hypot(dx, dy);
}

ui::ImagePtr Painter::pictureOf(const ui::Image& image) {
    if (image.hasPixels() || image.name().empty()) return nullptr;
    if (RemotePictures::isRemote(image.name())) return RemotePictures::picture(image.name());
    return BundlePictures::picture(image.name(), deviceScale());
}

ui::Size Painter::imageSize(const ui::Image& image) {
    if (!image.size().isEmpty()) return image.size();
    auto picture = pictureOf(image);
    return picture ? picture->size() : ui::Size{};
}

void Painter::image(const ui::Image& image, ui::Rect rect, std::optional<ui::Color> tint) {
    if (rect.isEmpty()) return;
    if (!image.hasPixels()) {
        if (auto picture = pictureOf(image)) return this->image(*picture, rect, tint);
        PlaceholderImage::draw(*this, image.name(), rect, tint);
        return;
    }
    const int w = image.pixelWidth();
    const int h = image.pixelHeight();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const auto& rgba = image.pixels();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            std::uint32_t a = p[3];
            auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (premultiply(p[0]) << 16) | (premultiply(p[1]) << 8) | premultiply(p[2]);
        }
    }
    cairo_surface_mark_dirty(surface);
    save();
    cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(m_cr);
    cairo_translate(m_cr, rect.x(), rect.y());
    cairo_scale(m_cr, rect.width() / w, rect.height() / h);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    if (tint) {
        setColor(*tint);
        cairo_mask(m_cr, pattern);
    } else {
        cairo_set_source(m_cr, pattern);
        cairo_paint(m_cr);
    }
    cairo_pattern_destroy(pattern);
    restore();
    cairo_surface_destroy(surface);
}

} // namespace render
