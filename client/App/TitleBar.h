#pragma once

#include "client/App/Basics/ScreenBar.h"

#include <functional>
#include <memory>
#include <string>

// The 64-point bar the account screens draw themselves (the navigation bar stays hidden): the
// background image across the width, the white title, the back arrow and a transparent 64 x 64
// button over the arrow.
struct TitleBar : ScreenBar {
    static constexpr double kHeight = 64;

    // Adds the bar to view; back runs when the back button is tapped (nothing when empty).
    static TitleBar build(ui::View& view, const std::string& title, std::function<void()> back,
                          double titleFontSize = 18);
};
