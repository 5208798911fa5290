#include "client/App/TitleBar.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

TitleBar TitleBar::build(ui::View& view, const std::string& title, std::function<void()> back,
                         double titleFontSize) {
    TitleBar bar;
    const double width = ui::Screen::width();
    auto background = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, kHeight));
    background->setImage(ui::Image::named("background@2x.png"));
    view.addSubview(background);
    bar.background = background;

    bar.title = std::make_shared<ui::Label>(ui::Rect(width / 2 - 80, 20, 160, 44));
    bar.title->setText(title);
    bar.title->setTextColor(ui::Color::white());
    bar.title->setFont(ui::Font::system(titleFontSize));
    bar.title->setTextAlignment(ui::TextAlignment::Center);
    bar.title->setAdjustsFontSizeToFitWidth(true);
    view.addSubview(bar.title);

    // The arrow is a button of its own too, so whoever finds the arrow can tap it; a finger lands on
    // the larger transparent button laid over it.
    auto arrow = std::make_shared<ui::Button>(ui::Rect(10, 32, 12, 20));
    arrow->setImage(ui::Image::named("arrow@2x.png"));
    view.addSubview(arrow);

    bar.back = std::make_shared<ui::Button>(ui::Rect(0, 0, 64, 64));
    if (back) {
        arrow->addTarget(
            &view, [back](ui::Control&) { back(); }, ui::ControlEvent::TouchUpInside);
        bar.back->addTarget(
            &view, [back = std::move(back)](ui::Control&) { back(); }, ui::ControlEvent::TouchUpInside);
    }
    view.addSubview(bar.back);
    return bar;
}
