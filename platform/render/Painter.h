#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"

#include <cairo.h>

#include <optional>
#include <string>

namespace render {

// Drawing primitives on a cairo context in points: shapes, text and images. Text is drawn from the
// view layer's text layout, glyph by glyph in the font it was measured with, so it lands exactly
// where the layout put it.
class Painter {
public:
    struct TextStyle {
        ui::Font font;
        ui::Color color = ui::Color::black();
        ui::TextAlignment alignment = ui::TextAlignment::Left;
    };

    explicit Painter(cairo_t* cr) : m_cr(cr) {}
    cairo_t* context() const { return m_cr; }

    void save() { cairo_save(m_cr); }
    void restore() { cairo_restore(m_cr); }
    void translate(double x, double y) { cairo_translate(m_cr, x, y); }
    void setColor(ui::Color color);

    // A rectangle path with rounded corners (a radius beyond half the shorter side is capped).
    void roundedRect(ui::Rect rect, double radius);
    void fill(ui::Rect rect, ui::Color color, double radius = 0);
    // A border drawn inside the rectangle, as a layer draws its border.
    void strokeInside(ui::Rect rect, ui::Color color, double width, double radius = 0);
    void line(ui::Point from, ui::Point to, ui::Color color, double width = 1);
    void clip(ui::Rect rect, double radius = 0);

    // The lines of a layout, the first one's top at top, each aligned in a box of the given width that
    // starts at x, in the colour.
    void textLayout(const ui::TextLayout& layout, double x, double top, double width,
                    ui::TextAlignment alignment, ui::Color color);
    // One line in the rectangle: centred vertically, aligned horizontally, ended with "…" when it does
    // not fit (or as the mode says: clipped, it runs past the rectangle). Answers the drawn width.
    double textLine(const std::string& text, ui::Rect rect, const TextStyle& style,
                    ui::LineBreakMode mode = ui::LineBreakMode::TruncatingTail);
    // The width of a line of text.
    double measure(const std::string& text, const ui::Font& font);
    // A text of several lines (lines == 0: as many as it takes) laid out at the rectangle's width.
    // Centred vertically, it shows the lines that fit, the last one truncated; from the top, it shows
    // every line, clipped to the rectangle.
    void textBlock(const std::string& text, ui::Rect rect, const TextStyle& style, int lines, bool fromTop);

    // An image in the rectangle: its pixels when it has any, else the picture fetched from its address
    // or the resources' picture of its name, else nothing for an address and a placeholder for a name;
    // a tint draws it as a template in that colour.
    void image(const ui::Image& image, ui::Rect rect, std::optional<ui::Color> tint = std::nullopt);
    // The size in points an image is drawn at by content modes: its own, else that of the picture
    // it is drawn from; 0 x 0 when there is none.
    ui::Size imageSize(const ui::Image& image);
    // Device pixels per point where drawing happens now.
    double deviceScale() const;

private:
    // The picture a name-only image is drawn from, or nothing.
    ui::ImagePtr pictureOf(const ui::Image& image);

    cairo_t* m_cr;
};

} // namespace render
