#pragma once

#include "client/App/Basics/ScreenBar.h"

#include <functional>
#include <memory>
#include <string>

// The 64-point bar the question-bank screens draw themselves: the background image across the width,
// an optional centred white title, the back arrow and a transparent 64 x 64 button over it.
struct PracticeBar : ScreenBar {
    // Adds the bar to view. An empty title adds no title label; back runs on a tap of the back button.
    static PracticeBar build(ui::View& view, const std::string& title, double titleFontSize,
                             std::function<void()> back);
};
