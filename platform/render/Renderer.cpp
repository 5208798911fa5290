#include "platform/render/Renderer.h"

#include "platform/render/Painter.h"
#include "platform/render/PromptLayout.h"
#include "platform/render/ViewContent.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace render {

namespace {

// Limits what a translucent view's group covers to the whole device pixels under a rectangle of
// its own, a pixel more on each side: the group cairo makes for it is as large as the clip, at first
// the whole picture (2.9 MB at twice the screen for a label of a line). The clip lies on pixel
// edges and past all the view draws, so what is drawn is the same, to the pixel.
void clipToPixelsAround(cairo_t* cr, ui::Rect rect) {
    double xs[4] = {rect.minX(), rect.maxX(), rect.maxX(), rect.minX()};
    double ys[4] = {rect.minY(), rect.minY(), rect.maxY(), rect.maxY()};
    for (int i = 0; i < 4; ++i)
        cairo_user_to_device(cr, &xs[i], &ys[i]);
    const double left = std::floor(*std::min_element(xs, xs + 4)) - 1;
    const double top = std::floor(*std::min_element(ys, ys + 4)) - 1;
    const double right = std::ceil(*std::max_element(xs, xs + 4)) + 1;
    const double bottom = std::ceil(*std::max_element(ys, ys + 4)) + 1;
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_clip(cr);
    cairo_set_matrix(cr, &matrix);
}

// The root of a picture is drawn even when hidden: a window hides itself until it is made visible.
void drawView(Painter& p, ui::View& view, bool root = false) {
    if ((view.isHidden() && !root) || view.alpha() < 0.01) return;
    const ui::Rect frame = view.frame();
    const ui::Rect bounds = view.bounds();
    const ui::Rect local({0, 0}, bounds.size);
    cairo_t* cr = p.context();
    p.save();
    p.translate(frame.x(), frame.y());
    if (!view.transform().isIdentity()) {
        // A transform turns the view about its centre.
        const ui::Transform t = view.transform();
        cairo_matrix_t m;
        cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
        p.translate(local.width() / 2, local.height() / 2);
        cairo_transform(cr, &m);
        p.translate(-local.width() / 2, -local.height() / 2);
    }
    const bool translucent = view.alpha() < 1;
    if (translucent) {
        if (ViewContent::staysInBounds(view)) clipToPixelsAround(cr, local);
        cairo_push_group(cr);
    }

    p.fill(local, view.backgroundColor(), view.cornerRadius());
    ViewContent::draw(p, view);

    // Scroll views always clip: their content outside the bounds is not on screen.
    const bool clips = view.clipsToBounds() || dynamic_cast<ui::ScrollView*>(&view) != nullptr;
    p.save();
    if (clips) p.clip(local, view.cornerRadius());
    p.translate(-bounds.x(), -bounds.y());
    const auto children = view.subviews();
    for (const auto& child : children)
        if (child) drawView(p, *child);
    p.restore();

    ViewContent::drawAbove(p, view);
    p.strokeInside(local, view.borderColor(), view.borderWidth(), view.cornerRadius());

    if (translucent) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, view.alpha());
    }
    p.restore();
}

void drawPrompt(Painter& p, const ui::Prompt& prompt, ui::Size screen) {
    const PromptLayout layout = PromptLayout::forPrompt(prompt, screen);
    p.fill({{0, 0}, screen}, ui::Color::rgb(0, 0, 0, 0.4));
    const ui::Color panel = ui::Color::white(0.97);
    const ui::Color separator = ui::Color::rgb(0, 0, 0, 0.2);
    const ui::Color blue = ui::Color::systemBlue();
    const double radius = layout.sheet ? 4 : 13;
    p.fill(layout.panel, panel, radius);
    if (!layout.cancelPanel.isEmpty()) p.fill(layout.cancelPanel, panel, radius);
    if (!layout.titleFrame.isEmpty()) {
        ui::Color color = layout.sheet ? ui::Color::rgb(143, 143, 143) : ui::Color::black();
        p.textBlock(layout.title, layout.titleFrame, {layout.titleFont, color, ui::TextAlignment::Center}, 0,
                    false);
    }
    if (!layout.messageFrame.isEmpty())
        p.textBlock(layout.message, layout.messageFrame,
                    {layout.messageFont, ui::Color::black(), ui::TextAlignment::Center}, 0, false);
    for (const auto& s : layout.separators)
        p.line(s.first, s.second, separator, 0.5);
    for (const auto& b : layout.buttons) {
        ui::Font font = layout.sheet ? ui::Font::system(20) : ui::Font::system(17);
        if (b.bold) font = layout.sheet ? ui::Font::boldSystem(20) : ui::Font::boldSystem(17);
        ui::Color color = b.destructive ? ui::Color::rgb(255, 59, 48) : blue;
        p.textLine(b.title, {b.frame.x() + 8, b.frame.y(), b.frame.width() - 16, b.frame.height()},
                   {font, color, ui::TextAlignment::Center});
    }
}

void drawProgress(Painter& p, const ui::ProgressHud& hud, ui::Size screen) {
    const ui::Font font = ui::Font::system(15);
    const std::string& status = hud.status();
    double textWidth = status.empty() ? 0 : std::min(screen.width - 80, std::ceil(p.measure(status, font)));
    double width = std::max(100.0, textWidth + 32);
    double height = status.empty() ? 100 : 112;
    ui::Rect box(screen.width / 2 - width / 2, screen.height / 2 - height / 2, width, height);
    p.fill(box, ui::Color::rgb(0, 0, 0, 0.8), 10);
    // A still spinner: twelve spokes fading round the circle.
    cairo_t* cr = p.context();
    double cx = box.midX(), cy = box.y() + (status.empty() ? height / 2 : 40);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 12; ++i) {
        double angle = i * M_PI / 6;
        p.setColor(ui::Color::white(1, 0.25 + 0.75 * i / 11.0));
        cairo_move_to(cr, cx + 9 * std::cos(angle), cy + 9 * std::sin(angle));
        cairo_line_to(cr, cx + 16 * std::cos(angle), cy + 16 * std::sin(angle));
        cairo_stroke(cr);
    }
    if (!status.empty())
        p.textLine(status, {box.x() + 16, cy + 26, box.width() - 32, 24},
                   {font, ui::Color::white(), ui::TextAlignment::Center});
}

// A picture of the given point size with a context scaled to it.
struct Canvas {
    Bitmap bitmap;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;

    Canvas(ui::Size size, double scale)
        : bitmap(static_cast<int>(std::ceil(size.width * scale)),
                 static_cast<int>(std::ceil(size.height * scale))) {
        if (bitmap.empty()) return;
        surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap.data()),
                                                      CAIRO_FORMAT_ARGB32, bitmap.width(), bitmap.height(),
                                                      bitmap.stride());
        cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
    }
    ~Canvas() {
        if (cr) cairo_destroy(cr);
        if (surface) cairo_surface_destroy(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Bitmap finish() {
        if (surface) cairo_surface_flush(surface);
        return std::move(bitmap);
    }
};

} // namespace

Bitmap Renderer::renderWindow(ui::Window& window, double scale) {
    if (scale <= 0) scale = kDefaultScale;
    // What the platform does before a screen is shown: pending layout runs first.
    window.layoutIfNeeded();
    const ui::Size size = window.bounds().size;
    Canvas canvas(size, scale);
    if (!canvas.cr) return {};
    Painter p(canvas.cr);
    p.fill({{0, 0}, size}, ui::Color::white());
    drawView(p, window, true);
    if (auto prompt = ui::AlertCenter::shared().top()) drawPrompt(p, *prompt, size);
    const auto& hud = ui::ProgressHud::shared();
    if (hud.isVisible()) drawProgress(p, hud, size);
    return canvas.finish();
}

Bitmap Renderer::renderView(ui::View& view, double scale) {
    if (scale <= 0) scale = kDefaultScale;
    view.layoutIfNeeded();
    Canvas canvas(view.bounds().size, scale);
    if (!canvas.cr) return {};
    Painter p(canvas.cr);
    // Drawn at the origin, whatever its frame in a superview says.
    p.translate(-view.frame().x(), -view.frame().y());
    drawView(p, view, true);
    return canvas.finish();
}

bool Renderer::writeWindowPng(ui::Window& window, const std::string& path, std::string* error, double scale) {
    Bitmap bitmap = renderWindow(window, scale);
    if (bitmap.empty()) {
        if (error) *error = "the window has no size";
        return false;
    }
    return bitmap.writePng(path, error);
}

} // namespace render
