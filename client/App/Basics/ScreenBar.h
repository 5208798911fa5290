#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

// The bar a screen draws itself while the navigation bar stays hidden: the background picture, a
// white centred title, the back arrow, and a transparent back button laid over the arrow so a
// finger finds it. The arrow takes taps too, so whoever finds the arrow can tap it. The screens'
// bars differ only in where these parts sit and in how the title is set.
struct ScreenBar {
    struct Shape {
        ui::Rect background;
        ui::Rect title;
        ui::Rect arrow;
        ui::Rect back;
        double fontSize = 18;
        // The title shrinks to fit its width.
        bool titleFits = false;
        // An empty title still gets its label.
        bool titleWhenEmpty = true;
    };

    std::shared_ptr<ui::ImageView> background;
    // None when the title was empty and the shape asks for no label then.
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Button> arrow;
    std::shared_ptr<ui::Button> back;

    // Adds the bar to view, in drawing order; back runs on a tap of the arrow or the back button
    // (nothing when empty).
    static ScreenBar build(ui::View& view, const std::string& title, std::function<void()> back,
                           const Shape& shape);
};
