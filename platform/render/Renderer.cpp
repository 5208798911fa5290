#include "platform/render/Renderer.h"

#include "platform/render/KeyboardLayout.h"
#include "platform/render/Painter.h"
#include "platform/render/PictureCache.h"
#include "platform/render/PromptLayout.h"
#include "platform/render/ViewContent.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Keyboard.h"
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

    // Scroll views always clip: their content outside the bounds is not on screen. A view that clips
    // cuts its own background and picture to its rounded corners too, not only its subviews: a square
    // photo on a round avatar shows round.
    const bool clips = view.clipsToBounds() || dynamic_cast<ui::ScrollView*>(&view) != nullptr;
    p.save();
    if (clips) p.clip(local, view.cornerRadius());
    p.fill(local, view.backgroundColor(), view.cornerRadius());
    ViewContent::draw(p, view);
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

// The keyboard's own pictures, drawn as strokes in the key's middle: shift's hollow arrow, delete's
// tag with its cross and the globe.
void drawKeySymbol(Painter& p, const KeyboardLayout::Key& key) {
    cairo_t* cr = p.context();
    const ui::Point c{key.frame.midX(), key.frame.midY()};
    p.setColor(ui::Color::black());
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_new_path(cr);
    switch (key.kind) {
    case KeyboardLayout::Kind::Shift:
        cairo_move_to(cr, c.x, c.y - 8);
        cairo_line_to(cr, c.x + 8, c.y);
        cairo_line_to(cr, c.x + 4, c.y);
        cairo_line_to(cr, c.x + 4, c.y + 7);
        cairo_line_to(cr, c.x - 4, c.y + 7);
        cairo_line_to(cr, c.x - 4, c.y);
        cairo_line_to(cr, c.x - 8, c.y);
        cairo_close_path(cr);
        break;
    case KeyboardLayout::Kind::Delete:
        cairo_move_to(cr, c.x - 11, c.y);
        cairo_line_to(cr, c.x - 5, c.y - 7);
        cairo_line_to(cr, c.x + 10, c.y - 7);
        cairo_line_to(cr, c.x + 10, c.y + 7);
        cairo_line_to(cr, c.x - 5, c.y + 7);
        cairo_close_path(cr);
        cairo_move_to(cr, c.x - 1, c.y - 3);
        cairo_line_to(cr, c.x + 5, c.y + 3);
        cairo_move_to(cr, c.x - 1, c.y + 3);
        cairo_line_to(cr, c.x + 5, c.y - 3);
        break;
    case KeyboardLayout::Kind::Globe:
        cairo_arc(cr, c.x, c.y, 8, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        cairo_scale(cr, 0.45, 1);
        cairo_arc(cr, 0, 0, 8, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_move_to(cr, c.x - 8, c.y);
        cairo_line_to(cr, c.x + 8, c.y);
        cairo_move_to(cr, c.x, c.y - 8);
        cairo_line_to(cr, c.x, c.y + 8);
        break;
    default:
        return;
    }
    cairo_stroke(cr);
}

// The keyboard over the bottom of the screen while an input is being edited.
void drawKeyboard(Painter& p, const KeyboardLayout& keyboard) {
    const ui::Color background = ui::Color::rgb(209, 213, 219);
    const ui::Color letterKey = ui::Color::white();
    const ui::Color functionKey = ui::Color::rgb(172, 179, 190);
    const ui::Color shadow = ui::Color::rgb(136, 138, 142);
    const ui::Color accent = ui::Color::systemBlue();
    p.fill(keyboard.frame, background);
    p.line({keyboard.frame.x(), keyboard.frame.y() + 0.25},
           {keyboard.frame.maxX(), keyboard.frame.y() + 0.25}, ui::Color::rgb(0, 0, 0, 0.2), 0.5);
    for (const auto& key : keyboard.keys) {
        using Kind = KeyboardLayout::Kind;
        const bool function = key.kind != Kind::Character && key.kind != Kind::Space;
        ui::Color face = function ? functionKey : letterKey;
        ui::Color ink = ui::Color::black();
        if (key.kind == Kind::Return && keyboard.accentReturn) {
            face = accent;
            ink = ui::Color::white();
        }
        if (key.kind == Kind::Blank) continue;
        if (keyboard.pad) {
            p.fill(key.frame, face);
        } else {
            p.fill(key.frame.offsetBy(0, 1), shadow, 5);
            p.fill(key.frame, face, 5);
        }
        if (!key.label.empty()) {
            const bool letter = key.kind == Kind::Character && !keyboard.pad && key.label.size() == 1;
            const ui::Font font = keyboard.pad ? ui::Font::system(25) : ui::Font::system(letter ? 22 : 16);
            ui::Rect box = key.frame;
            if (!key.letters.empty()) box = {box.x(), box.y(), box.width(), box.height() * 0.7};
            p.textLine(key.label, box, {font, ink, ui::TextAlignment::Center});
        }
        if (!key.letters.empty())
            p.textLine(key.letters,
                       {key.frame.x(), key.frame.y() + key.frame.height() * 0.55, key.frame.width(),
                        key.frame.height() * 0.35},
                       {ui::Font::boldSystem(10), ink, ui::TextAlignment::Center});
        drawKeySymbol(p, key);
    }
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
    PictureCache::shared().beginFrame();
    const ui::Size size = window.bounds().size;
    Canvas canvas(size, scale);
    if (!canvas.cr) return {};
    Painter p(canvas.cr);
    p.fill({{0, 0}, size}, ui::Color::white());
    drawView(p, window, true);
    // The keyboard lies over the application's views; alerts and the indicator come above it.
    auto& keyboard = ui::Keyboard::shared();
    if (keyboard.isVisible()) {
        auto input = keyboard.firstResponder();
        drawKeyboard(p, KeyboardLayout::make(ui::Keyboard::frame(), keyboard.primaryLanguage(),
                                             input ? input->keyboardType() : ui::KeyboardType::Default,
                                             input ? input->returnKeyType() : ui::ReturnKeyType::Default));
    }
    if (auto prompt = ui::AlertCenter::shared().top()) drawPrompt(p, *prompt, size);
    const auto& hud = ui::ProgressHud::shared();
    if (hud.isVisible()) drawProgress(p, hud, size);
    return canvas.finish();
}

Bitmap Renderer::renderView(ui::View& view, double scale) {
    if (scale <= 0) scale = kDefaultScale;
    view.layoutIfNeeded();
    PictureCache::shared().beginFrame();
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
