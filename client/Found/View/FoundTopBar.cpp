/*
 * Turns design measurements into a ScreenBar::Shape scaled to the current screen and lets
 * ScreenBar::build make the bar.
 */
#include "client/Found/View/FoundTopBar.h"

#include "platform/ui/Screen.h"

FoundTopBar FoundTopBar::build(ui::View& view, const std::string& title, std::function<void()> onBack,
                               double titleX, double titleWidth, double fontSize) {
    // Shared by the title and the arrow, which also have the same height, so they stay on one line
    // at any screen size.
    const double lineTop = ui::scaleHeight960(55);
    const ScreenBar::Shape shape{
        .background = {0, 0, ui::Screen::width(), ui::scaleHeight(64)},
        .title = {ui::scaleWidth(titleX), lineTop, ui::scaleWidth(titleWidth), ui::scaleWidth(18)},
        .arrow = {ui::scaleWidth(15), lineTop, ui::scaleWidth(10), ui::scaleWidth(18)},
        .back = {0, ui::scaleHeight960(20), ui::scaleWidth(64), ui::scaleWidth(64)},
        .fontSize = fontSize,
    };
    return {ScreenBar::build(view, title, std::move(onBack), shape)};
}
