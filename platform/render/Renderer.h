#pragma once

#include "platform/render/Bitmap.h"

#include <string>

namespace ui {
class View;
class Window;
} // namespace ui

namespace render {

// Draws the view tree as a person would see it, at a scale of device pixels per point. Nothing of
// cairo, pango or fontconfig is touched before the first picture is asked for, so the headless
// application starts as fast without it.
class Renderer {
public:
    static constexpr double kDefaultScale = 2;

    // The window: its views (laid out first, as before a screen is shown), then the alert or sheet
    // on top and the progress indicator. The picture is opaque: what no view covers is white.
    static Bitmap renderWindow(ui::Window& window, double scale = kDefaultScale);
    // One view and what lies in it, at its bounds' size, on a transparent picture, without overlays.
    static Bitmap renderView(ui::View& view, double scale = kDefaultScale);
    // renderWindow written as a PNG file (atomically); false with a message.
    static bool writeWindowPng(ui::Window& window, const std::string& path, std::string* error = nullptr,
                               double scale = kDefaultScale);
};

} // namespace render
