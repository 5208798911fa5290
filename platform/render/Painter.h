#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <cairo.h>

#include <optional>
#include <string>

namespace render {

// Drawing primitives on a cairo context in points: shapes, text through pango and images. Text goes
// through the view layer's text metrics for its line breaks, so what is drawn wraps where the layout
// expected; pango only shapes each line and cuts it with an ellipsis where its glyphs run wider.
class Painter {
public:
    // The font family every text is drawn in; CJK capable, installed by the project's install step.
    static constexpr const char* kFontFamily = "WenQuanYi Micro Hei,Noto Sans CJK SC,sans-serif";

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

    // One line in the rectangle: centred vertically, aligned horizontally, ended with an ellipsis when
    // it does not fit. Answers the drawn width.
    double textLine(const std::string& text, ui::Rect rect, const TextStyle& style);
    // The width pango gives a line.
    double measure(const std::string& text, const ui::Font& font);
    // A text of several lines (lines == 0: as many as it takes) broken by the text metrics at the
    // rectangle's width, the block centred vertically (or from the top), clipped to the rectangle.
    void textBlock(const std::string& text, ui::Rect rect, const TextStyle& style, int lines, bool fromTop);

    // An image in the rectangle: its pixels when it has any, else the picture fetched from its address
    // or the resources' picture of its name, else a placeholder; a tint draws it as a template in that
    // colour.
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
