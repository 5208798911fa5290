/*
 * Paints a substitute for a picture from nothing but its name and a rectangle. The name is reduced
 * to a short label, the label is hashed to a hue, and that hue gives both the pale panel and the
 * dark ink, so names that shorten alike share their colours. Drawing then picks a layout by size:
 * a corner caption on large untinted rectangles, otherwise a centred sign with the label under it
 * where both fit.
 */
#include "platform/render/PlaceholderImage.h"

#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace render {

namespace {

// Each byte is mixed in by xor and then a multiply that wraps modulo 2^32, which unsigned
// arithmetic defines, so a name gives the same value on each run.
std::uint32_t hashName(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

// Hue is in degrees from 0 up to 360, the other two run from 0 to 1. For 120, 0.45 and 0.86, c is
// 0.126 and x is 0, so green leads; m is 0.797 and the result is (0.797, 0.923, 0.797).
ui::Color fromHsl(double hue, double saturation, double lightness) {
    double c = (1 - std::fabs(2 * lightness - 1)) * saturation;
    double h = hue / 60;
    double x = c * (1 - std::fabs(std::fmod(h, 2) - 1));
    double r = 0, g = 0, b = 0;
    if (h < 1)
        r = c, g = x;
    else if (h < 2)
        r = x, g = c;
    else if (h < 3)
        g = c, b = x;
    else if (h < 4)
        g = x, b = c;
    else if (h < 5)
        r = x, b = c;
    else
        r = c, b = x;
    double m = lightness - c / 2;
    return {r + m, g + m, b + m, 1};
}

// A framed picture with a sun and a hill.
void drawSign(Painter& painter, ui::Rect frame, ui::Color ink) {
    double sign = frame.width();
    double stroke = std::max(0.75, sign / 16);
    painter.strokeInside(frame, ink, stroke, sign / 10);
    cairo_t* cr = painter.context();
    painter.setColor(ink);
    cairo_arc(cr, frame.x() + frame.width() * 0.3, frame.y() + frame.height() * 0.32, sign * 0.08, 0,
              2 * M_PI);
    cairo_fill(cr);
    cairo_move_to(cr, frame.x() + stroke, frame.maxY() - stroke);
    cairo_line_to(cr, frame.x() + frame.width() * 0.38, frame.y() + frame.height() * 0.5);
    cairo_line_to(cr, frame.x() + frame.width() * 0.58, frame.y() + frame.height() * 0.72);
    cairo_line_to(cr, frame.x() + frame.width() * 0.75, frame.y() + frame.height() * 0.55);
    cairo_line_to(cr, frame.maxX() - stroke, frame.maxY() - stroke);
    cairo_close_path(cr);
    cairo_fill(cr);
}

} // namespace

std::string PlaceholderImage::shortName(const std::string& name) {
    std::string s = name;
    auto query = s.find_first_of("?#");
    if (query != std::string::npos) s.erase(query);
    while (!s.empty() && s.back() == '/')
        s.pop_back();
    auto slash = s.find_last_of('/');
    if (slash != std::string::npos) s.erase(0, slash + 1);
    auto dot = s.find_last_of('.');
    // A dot in first place is kept, so ".hidden" does not shrink to nothing.
    if (dot != std::string::npos && dot > 0) s.erase(dot);
    for (const char* suffix : {"@2x", "@3x"}) {
        auto at = s.find(suffix);
        if (at != std::string::npos) s.erase(at, 3);
    }
    return s.empty() ? name : s;
}

ui::Color PlaceholderImage::fillColor(const std::string& name) {
    return fromHsl(static_cast<double>(hashName(shortName(name)) % 360), 0.45, 0.86);
}

ui::Color PlaceholderImage::inkColor(const std::string& name) {
    return fromHsl(static_cast<double>(hashName(shortName(name)) % 360), 0.5, 0.36);
}

void PlaceholderImage::draw(Painter& painter, const std::string& name, ui::Rect rect,
                            std::optional<ui::Color> tint) {
    if (rect.isEmpty()) return;
    ui::Color ink = tint ? *tint : inkColor(name);
    double side = std::min(rect.width(), rect.height());
    painter.save();
    painter.clip(rect);
    if (!tint) {
        painter.fill(rect, fillColor(name), std::min(4.0, side / 6));
        painter.strokeInside(rect, ink.withAlpha(0.5), std::min(1.0, side / 20));
    }

    std::string label = shortName(name);
    // A large picture is mostly a background with content laid over it: its sign and name go small
    // into the bottom right corner, out of the way of what lies on top.
    if (!tint && rect.width() >= 150 && rect.height() >= 40) {
        Painter::TextStyle style{ui::Font::system(10), ink.withAlpha(0.7), ui::TextAlignment::Right};
        // The caption takes at most half the width, and its sign starts 19 points to its left, 16
        // wide with a gap of 3.
        double textWidth = std::min(std::ceil(painter.measure(label, style.font)) + 1, rect.width() / 2);
        ui::Rect text(rect.maxX() - 6 - textWidth, rect.maxY() - 18, textWidth, 14);
        drawSign(painter, {text.x() - 19, text.y() + 1.5, 16, 12}, ink.withAlpha(0.7));
        painter.textLine(label, text, style);
        // This early return needs its own restore to balance the save above.
        painter.restore();
        return;
    }

    // The sign above the name when there is room for both.
    bool withText = rect.height() >= 28 && rect.width() >= 36 && !label.empty();
    double fontSize = std::clamp(side / 4, 8.0, 13.0);
    double textHeight = withText ? fontSize * 1.3 : 0;
    // For 100 by 60 with a label, the font is 13 and the text 16.9 high, so the sign is min(60,
    // 25.86, 40) = 25.86 wide.
    double sign = std::min({rect.width() * 0.6, (rect.height() - textHeight) * 0.6, 40.0});
    if (sign >= 6) {
        double gap = withText ? 2 : 0;
        // Sign, gap and text are centred as one block; the sign's height is three quarters of its
        // width.
        double top = rect.midY() - (sign * 0.75 + gap + textHeight) / 2;
        ui::Rect frame(rect.midX() - sign / 2, top, sign, sign * 0.75);
        drawSign(painter, frame, ink);
        if (withText) {
            Painter::TextStyle style{ui::Font::system(fontSize), ink, ui::TextAlignment::Center};
            painter.textLine(label, {rect.x() + 2, frame.maxY() + gap, rect.width() - 4, textHeight}, style);
        }
    } else if (withText) {
        Painter::TextStyle style{ui::Font::system(fontSize), ink, ui::TextAlignment::Center};
        painter.textLine(label, {rect.x() + 2, rect.y(), rect.width() - 4, rect.height()}, style);
    }
    painter.restore();
}

} // namespace render
