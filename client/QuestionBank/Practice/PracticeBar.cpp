#include "client/QuestionBank/Practice/PracticeBar.h"

#include "platform/ui/Screen.h"

PracticeBar PracticeBar::build(ui::View& view, const std::string& title, double titleFontSize,
                               std::function<void()> back) {
    PracticeBar bar;
    bar.background =
        std::make_shared<ui::ImageView>(ui::Rect(0, 0, ui::Screen::width(), ui::scaleHeight(64)));
    bar.background->setImage(ui::Image::named("background@2x.png"));
    view.addSubview(bar.background);
    if (!title.empty()) {
        bar.title = std::make_shared<ui::Label>(
            ui::Rect(ui::scaleWidth(100), ui::scaleHeight960(55), ui::scaleWidth(120), ui::scaleWidth(18)));
        bar.title->setText(title);
        bar.title->setTextColor(ui::Color::white());
        bar.title->setFont(ui::Font::system(titleFontSize));
        bar.title->setTextAlignment(ui::TextAlignment::Center);
        view.addSubview(bar.title);
    }
    // The arrow is a button of its own too, so whoever finds the arrow can tap it; a finger lands on the
    // larger transparent button laid over it.
    bar.arrow = std::make_shared<ui::Button>(
        ui::Rect(15, ui::scaleHeight960(55), ui::scaleWidth(10), ui::scaleWidth(18)));
    bar.arrow->setImage(ui::Image::named("arrow@2x.png"));
    view.addSubview(bar.arrow);
    bar.back = std::make_shared<ui::Button>(
        ui::Rect(0, ui::scaleHeight960(20), ui::scaleWidth(64), ui::scaleWidth(64)));
    if (back) {
        bar.arrow->addTarget(
            &view, [back](ui::Control&) { back(); }, ui::ControlEvent::TouchUpInside);
        bar.back->addTarget(
            &view, [back = std::move(back)](ui::Control&) { back(); }, ui::ControlEvent::TouchUpInside);
    }
    view.addSubview(bar.back);
    return bar;
}
