/*
 * Shows a picture with a caption strip below it. The strip has a height scaled from the screen's
 * width, and the picture gets whatever height remains.
 */
#include "client/Video/CollectionViewCell.h"

#include "platform/ui/Screen.h"

CollectionViewCell::CollectionViewCell()
    : imgView(std::make_shared<ui::ImageView>()), titleLabel(std::make_shared<ui::Label>()) {
    titleLabel->setTextColor(ui::Color::rgb(128, 128, 128));
    titleLabel->setFont(ui::Font::system(13));
    titleLabel->setNumberOfLines(0);
    contentView()->addSubview(imgView);
    contentView()->addSubview(titleLabel);
}

void CollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const ui::Size size = bounds().size;
    // In a tile of 68 by 91 at scale 1 the 23 point strip leaves the picture a square of 68 by 68.
    const double strip = ui::scaleWidth(23);
    imgView->setFrame({0, 0, size.width, size.height - strip});
    titleLabel->setFrame({10, size.height - strip, size.width, strip});
}
