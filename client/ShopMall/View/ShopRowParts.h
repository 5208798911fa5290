#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <memory>

// Parts the book rows share: the red sale price, the list price with its strike line, and the framed
// "加入购物车" and "一键购买" buttons with a picture and a label inside.
namespace shoprow {

const ui::Color kSaleRed = ui::Color::rgb(230, 52, 33);
const ui::Color kCartOrange = ui::Color::rgb(236, 147, 56);
const ui::Color kBuyTeal = ui::Color::rgb(38, 188, 194);
const ui::Color kSeparator = ui::Color::rgb(245, 245, 245);

std::shared_ptr<ui::Label> salePrice();
// A list price with its strike line laid over it (a text-less grey label, 1 high).
std::shared_ptr<ui::Label> listPrice(std::shared_ptr<ui::Label>& strike);

struct FramedButton {
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::ImageView> image;
    std::shared_ptr<ui::Label> label;
};
// A white button with a 1-point border and its picture and label in the border's colour.
FramedButton framedButton(const char* picture, const char* title, ui::Color colour);
// Places the picture (12·s square, 5.5·s from the top, imageLeft from the left) and the label (5·s from
// the top, labelLeft right of the picture's left edge, ending 5·s inside, 15·s high).
void layoutFramed(const FramedButton& framed, ui::Rect frame, double s, double imageLeft, double labelLeft);

} // namespace shoprow
