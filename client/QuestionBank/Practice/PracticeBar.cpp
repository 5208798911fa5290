/*
 * Supplies the question-bank measures and leaves the building of the views to ScreenBar::build.
 */
#include "client/QuestionBank/Practice/PracticeBar.h"

#include "platform/ui/Screen.h"

PracticeBar PracticeBar::build(ui::View& view, const std::string& title, double titleFontSize,
                               std::function<void()> back) {
    // Title and arrow share this top edge, so they stay in line when the screen height changes.
    const double lineTop = ui::scaleHeight960(55);
    const ScreenBar::Shape shape{
        .background = {0, 0, ui::Screen::width(), ui::scaleHeight(64)},
        .title = {ui::scaleWidth(100), lineTop, ui::scaleWidth(120), ui::scaleWidth(18)},
        .arrow = {15, lineTop, ui::scaleWidth(10), ui::scaleWidth(18)},
        .back = {0, ui::scaleHeight960(20), ui::scaleWidth(64), ui::scaleWidth(64)},
        .fontSize = titleFontSize,
        .titleWhenEmpty = false,
    };
    // The braces wrap the base result, to which PracticeBar adds no fields.
    return {ScreenBar::build(view, title, std::move(back), shape)};
}
