/*
 * Builds a bar from the frames and options in the given shape, adds its parts to the view and
 * returns them to the caller. Arrow and back button run the same action.
 */
#include "client/App/Basics/ScreenBar.h"

ScreenBar ScreenBar::build(ui::View& view, const std::string& title, std::function<void()> back,
                           const Shape& shape) {
    ScreenBar bar;
    bar.background = std::make_shared<ui::ImageView>(shape.background);
    bar.background->setImage(ui::Image::named("background@2x.png"));
    view.addSubview(bar.background);

    // When this is skipped, bar.title stays unset, so users of the returned bar must allow for
    // that.
    if (!title.empty() || shape.titleWhenEmpty) {
        bar.title = std::make_shared<ui::Label>(shape.title);
        bar.title->setText(title);
        bar.title->setTextColor(ui::Color::white());
        bar.title->setFont(ui::Font::system(shape.fontSize));
        bar.title->setTextAlignment(ui::TextAlignment::Center);
        if (shape.titleFits) bar.title->setAdjustsFontSizeToFitWidth(true);
        view.addSubview(bar.title);
    }

    bar.arrow = std::make_shared<ui::Button>(shape.arrow);
    bar.arrow->setImage(ui::Image::named("arrow@2x.png"));
    view.addSubview(bar.arrow);
    bar.back = std::make_shared<ui::Button>(shape.back);
    // Calling an empty std::function throws, so without an action both buttons are shown but get
    // no target.
    if (back) {
        bar.arrow->addTarget(
            &view, [back](ui::Control&) { back(); }, ui::ControlEvent::TouchUpInside);
        // The arrow's closure took a copy above; only this last use may move the function.
        bar.back->addTarget(
            &view, [back = std::move(back)](ui::Control&) { back(); }, ui::ControlEvent::TouchUpInside);
    }
    view.addSubview(bar.back);
    return bar;
}
