#pragma once

#include "client/App/Basics/ScreenBar.h"

#include <functional>
#include <memory>
#include <string>

// The bar the discovery screens draw themselves (the navigation bar stays hidden): the background
// picture across the width, 64 design points high; a white centred title whose top is 55/960 of the
// screen height; the back arrow at x 15 on the same line; and a transparent 64 x 64 back button (sizes
// scaled by the width) at the left edge, its top at 20/960 of the screen height.
struct FoundTopBar : ScreenBar {
    // titleX and titleWidth in design points (scaled by the width); the title is 18 points high.
    static FoundTopBar build(ui::View& view, const std::string& title, std::function<void()> onBack,
                             double titleX = 100, double titleWidth = 120, double fontSize = 18);
};
