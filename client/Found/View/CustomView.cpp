/*
 * Places the tile's parts as fractions of the frame in the constructor, then make hangs the icon
 * and title on the button.
 */
#include "client/Found/View/CustomView.h"

CustomView::CustomView(ui::Rect frame) : ui::View(frame) {
    const double w = frame.width();
    const double h = frame.height();
    m_posiView = std::make_shared<ui::Button>(ui::Rect(0, 0, w, h));
    // An 80 × 80 tile puts the icon at (30, 20, 20, 20) and the title at (20, 50, 40, 20), both
    // centred across.
    m_imageName = std::make_shared<ui::ImageView>(ui::Rect(3 * w / 8, h / 4, w / 4, h / 4));
    m_titleName = std::make_shared<ui::Label>(ui::Rect(w / 4, 5 * h / 8, w / 2, h / 4));
    m_titleName->setTextAlignment(ui::TextAlignment::Center);
    m_titleName->setAdjustsFontSizeToFitWidth(true);
}

std::shared_ptr<CustomView> CustomView::make(ui::Rect frame) {
    auto tile = std::make_shared<CustomView>(frame);
    tile->addSubview(tile->m_posiView);
    tile->m_posiView->addSubview(tile->m_imageName);
    tile->m_posiView->addSubview(tile->m_titleName);
    return tile;
}
