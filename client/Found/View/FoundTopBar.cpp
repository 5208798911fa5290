#include "client/Found/View/FoundTopBar.h"

#include "platform/ui/Screen.h"

FoundTopBar FoundTopBar::build(ui::View& view, const std::string& title, std::function<void()> onBack,
                               double titleX, double titleWidth, double fontSize) {
    FoundTopBar bar;
    const double width = ui::Screen::width();
    bar.background = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, ui::scaleHeight(64)));
    bar.background->setImage(ui::Image::named("background@2x.png"));
    view.addSubview(bar.background);

    const double lineTop = ui::scaleHeight960(55);
    bar.title = std::make_shared<ui::Label>(
        ui::Rect(ui::scaleWidth(titleX), lineTop, ui::scaleWidth(titleWidth), ui::scaleWidth(18)));
    bar.title->setText(title);
    bar.title->setTextColor(ui::Color::white());
    bar.title->setFont(ui::Font::system(fontSize));
    bar.title->setTextAlignment(ui::TextAlignment::Center);
    view.addSubview(bar.title);

    // The arrow takes a tap as well as the larger transparent button laid over it.
    bar.arrow = std::make_shared<ui::Button>(
        ui::Rect(ui::scaleWidth(15), lineTop, ui::scaleWidth(10), ui::scaleWidth(18)));
    bar.arrow->setImage(ui::Image::named("arrow@2x.png"));
    view.addSubview(bar.arrow);
    bar.back = std::make_shared<ui::Button>(
        ui::Rect(0, ui::scaleHeight960(20), ui::scaleWidth(64), ui::scaleWidth(64)));
    if (onBack) {
        bar.arrow->addTarget(
            &view, [onBack](ui::Control&) { onBack(); }, ui::ControlEvent::TouchUpInside);
        bar.back->addTarget(
            &view, [onBack](ui::Control&) { onBack(); }, ui::ControlEvent::TouchUpInside);
    }
    view.addSubview(bar.back);
    return bar;
}
