/*
 * Makes the arrow and places it in separate steps, so a cell creates it once and moves it at each
 * layout.
 */
#include "client/Personal/View/PersonRowArrow.h"

#include "platform/ui/Screen.h"

std::shared_ptr<ui::ImageView> PersonRowArrow::make() {
    auto arrow = std::make_shared<ui::ImageView>();
    arrow->setImage(ui::Image::named(kImage));
    return arrow;
}

void PersonRowArrow::place(ui::ImageView& arrow, const ui::Rect& row) {
    const double side = ui::scaleHeight(15);
    arrow.setFrame({row.width() - 10 - side, (row.height() - side) / 2, side, side});
}
