/*
 * Builds and hides the bar of two buttons under a paper's row. The owner first puts a container
 * into moreView and then calls fill, which adds the views and keeps pointers to them so that hide
 * can reach them later. Nothing is ever taken out of the container here, so each opening needs a
 * new one.
 */
#include "client/QuestionBank/Review/PaperActionStrip.h"

#include "platform/ui/Screen.h"

#include <cmath>

std::shared_ptr<ui::ImageView> PaperActionStrip::makeContainer(ui::Rect frame) {
    auto container = std::make_shared<ui::ImageView>(frame);
    container->setUserInteractionEnabled(true);
    return container;
}

// The width is tested first, so a screen 320 wide gives 286 whatever its height; 375 by 667 gives
// 340.5 and 414 by 736 about 379.4.
std::optional<double> PaperActionStrip::pointerX() {
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    if (w == 320) return w * 9 / 10 - 2;
    if (h == 667) return w * 9 / 10 + 3;
    if (h > 667) return w * 10 / 11 + 3;
    return std::nullopt;
}

void PaperActionStrip::fill(const ui::IndexPath& row, bool redPointer, Action again, Action report) {
    if (!moreView) return;
    const double w = ui::Screen::width();
    if (const auto x = pointerX()) {
        triangleImage = std::make_shared<ui::ImageView>(ui::Rect(*x, -6, 8, 6));
        triangleImage->setImage(ui::Image::named("top_arrow@2x.png"));
        if (redPointer) triangleImage->setBackgroundColor(ui::Color::rgb(255, 0, 0));
        moreView->addSubview(triangleImage);
    } else {
        // Lets go of a pointer kept from an earlier fill, so the strip holds only views of its
        // present container.
        triangleImage.reset();
    }
    moreView->setBackgroundColor(ui::Color::rgb(249, 249, 249));
    auto middle =
        std::make_shared<ui::ImageView>(ui::Rect(w / 2 - 0.5, ui::scaleWidth(6), 1, ui::scaleWidth(15)));
    middle->setBackgroundColor(ui::Color::rgb(219, 219, 219));
    moreView->addSubview(middle);
    auto bottom = std::make_shared<ui::ImageView>(ui::Rect(0, ui::scaleWidth(24), w, 1));
    bottom->setBackgroundColor(ui::Color::rgb(190, 190, 190));
    moreView->addSubview(bottom);

    const double height = moreView->frame().height();
    auto button = [&](double x, const char* title, Action action) {
        auto made = std::make_shared<DownloadBtn>(ui::Rect(x, 0, w / 2, height));
        made->setTitle(title);
        made->setFont(ui::Font::system(14));
        made->setTitleColor(ui::Color::black());
        made->titleLabel().setAlpha(0.5);
        made->setTag(row.row);
        // The action receives nothing but the sender, so the button itself has to tell which row
        // it belongs to.
        made->setIndexPath(row);
        made->addTarget(
            made.get(), [action](ui::Control& sender) { action(static_cast<DownloadBtn&>(sender)); },
            ui::ControlEvent::TouchUpInside);
        moreView->addSubview(made);
        return made;
    };
    moreView->setUserInteractionEnabled(true);
    leftBtn = button(0, "重新答题", std::move(again));
    rightBtn = button(w / 2, "查看报告", std::move(report));
}

// Each of the four may be null, the triangle on some screens even after fill, hence the test
// before each call.
void PaperActionStrip::hide() {
    for (const auto& view :
         {std::static_pointer_cast<ui::View>(moreView), std::static_pointer_cast<ui::View>(triangleImage),
          std::static_pointer_cast<ui::View>(leftBtn), std::static_pointer_cast<ui::View>(rightBtn)})
        if (view) view->setHidden(true);
}
