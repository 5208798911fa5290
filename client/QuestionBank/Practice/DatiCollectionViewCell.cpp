/*
 * One button covers the whole cell, so the full circle takes the tap. It is made and attached
 * once; each layout pass resizes it and setTapAction swaps its action.
 */
#include "client/QuestionBank/Practice/DatiCollectionViewCell.h"

#include "platform/ui/Screen.h"

DatiCollectionViewCell::DatiCollectionViewCell() : m_daTiimg(std::make_shared<ui::Button>()) {
    contentView()->addSubview(m_daTiimg);
}

void DatiCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    m_daTiimg->setFrame({{0, 0}, contentView()->bounds().size});
}

void DatiCollectionViewCell::setTapAction(const void* target, std::function<void(ui::Control&)> action) {
    // Targets add up, so without this a reused cell would also run its earlier action.
    m_daTiimg->removeTarget(nullptr);
    m_daTiimg->addTarget(target, std::move(action), ui::ControlEvent::TouchUpInside);
}

ui::FlowLayout DatiCollectionViewCell::gridLayout() {
    ui::FlowLayout layout;
    const double item = ui::scaleWidth(35);
    layout.itemSize = {item, item};
    // On a 320-point screen five circles need 20 + 5 x 35 + 4 x 25 + 20 = 315 points, so a sixth
    // wraps.
    layout.sectionInset = {ui::scaleHeight(10), ui::scaleWidth(20), 150, 20};
    layout.minimumLineSpacing = 15;
    layout.minimumInteritemSpacing = 25;
    return layout;
}
