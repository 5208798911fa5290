/*
 * Makes the labels and framed buttons that the book rows have in common, and places the contents
 * of a framed button. The makers set colours, pictures and titles but no fonts or frames, so a row
 * sets those itself and calls layoutFramed from its own layout.
 */
#include "client/ShopMall/View/ShopRowParts.h"

namespace shoprow {

std::shared_ptr<ui::Label> salePrice() {
    auto label = std::make_shared<ui::Label>();
    label->setTextColor(kSaleRed);
    return label;
}

std::shared_ptr<ui::Label> listPrice(std::shared_ptr<ui::Label>& strike) {
    auto label = std::make_shared<ui::Label>();
    // The caller's pointer is replaced with a new label, so the row can later set the frame of the
    // line itself.
    strike = std::make_shared<ui::Label>();
    strike->setBackgroundColor(ui::Color::rgb(170, 170, 170));
    label->addSubview(strike);
    return label;
}

FramedButton framedButton(const char* picture, const char* title, ui::Color colour) {
    FramedButton framed{std::make_shared<ui::Button>(), std::make_shared<ui::ImageView>(),
                        std::make_shared<ui::Label>()};
    framed.button->setBackgroundColor(ui::Color::white());
    framed.button->setBorderWidth(1);
    framed.button->setBorderColor(colour);
    framed.image->setImage(ui::Image::named(picture));
    framed.label->setText(title);
    framed.label->setTextColor(colour);
    framed.button->addSubview(framed.image);
    framed.button->addSubview(framed.label);
    return framed;
}

void layoutFramed(const FramedButton& framed, ui::Rect frame, double s, double imageLeft, double labelLeft) {
    framed.button->setFrame(frame);
    framed.image->setFrame({imageLeft, 5.5 * s, 12 * s, 12 * s});
    // With s 1, a 90 wide button, imageLeft 7 and labelLeft 20, the label starts at 27 and is 90 -
    // 27 - 5 = 58 wide.
    const double x = imageLeft + labelLeft;
    framed.label->setFrame({x, 5 * s, frame.size.width - x - 5 * s, 15 * s});
}

} // namespace shoprow
