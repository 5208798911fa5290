/*
 * Works out the bar's measurements from the screen width and leaves the drawing to
 * ScreenBar::build.
 */
#include "client/App/TitleBar.h"

#include "platform/ui/Screen.h"

TitleBar TitleBar::build(ui::View& view, const std::string& title, std::function<void()> back,
                         double titleFontSize) {
    const double width = ui::Screen::width();
    // The title box is centred: at a width of 320 it spans 80 to 240.
    const ScreenBar::Shape shape{
        .background = {0, 0, width, kHeight},
        .title = {width / 2 - 80, 20, 160, 44},
        .arrow = {10, 32, 12, 20},
        .back = {0, 0, 64, 64},
        .fontSize = titleFontSize,
        .titleFits = true,
    };
    return {ScreenBar::build(view, title, std::move(back), shape)};
}
