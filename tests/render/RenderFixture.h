#pragma once

#include "platform/core/RunLoop.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Renderer.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

// A clean view layer and pictures at one pixel per point, so pixel positions read as points.
class RenderFixture : public ::testing::Test {
protected:
    struct Rgb {
        int r, g, b;
    };

    void SetUp() override {
        ui::Screen::reset();
        ui::AlertCenter::shared().reset();
        ui::ProgressHud::shared().reset();
    }
    void TearDown() override {
        ui::AlertCenter::shared().reset();
        ui::ProgressHud::shared().reset();
        core::RunLoop::main().reset();
    }

    // A white canvas of the given size to lay views on.
    static std::shared_ptr<ui::View> canvas(double width, double height) {
        auto root = std::make_shared<ui::View>(ui::Rect(0, 0, width, height));
        root->setBackgroundColor(ui::Color::white());
        return root;
    }
    static render::Bitmap draw(ui::View& view) { return render::Renderer::renderView(view, 1); }

    // The colour of an opaque pixel.
    static Rgb at(const render::Bitmap& b, int x, int y) {
        std::uint32_t p = b.pixel(x, y);
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                static_cast<int>(p & 0xff)};
    }
    static bool near(Rgb c, Rgb expected, int tolerance = 3) {
        return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
               std::abs(c.b - expected.b) <= tolerance;
    }
    static bool isWhite(Rgb c) { return c.r == 255 && c.g == 255 && c.b == 255; }
    // Pixels in the rectangle (or outside it) that are not white.
    static int inkInside(const render::Bitmap& b, ui::Rect r, bool inside = true) {
        int count = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (r.contains({x + 0.5, y + 0.5}) == inside && !isWhite(at(b, x, y))) ++count;
        return count;
    }
};
