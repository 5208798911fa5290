/*
 * Builds a tile of a square button, a caption and a bottom line, sized once from the given frame.
 */
#include "client/Found/View/CustomClassHeadView.h"

CustomClassHeadView::CustomClassHeadView(ui::Rect frame) : ui::View(frame) {
    const double w = frame.width();
    const double h = frame.height();
    // For an 80 x 96 frame the button is 40 x 40 at (20, 12) and the caption starts at y = 65.
    m_button = std::make_shared<ui::Button>(ui::Rect(w / 4, h / 8, w / 2, w / 2));
    m_button->setBackgroundColor(ui::Color::white());
    m_label = std::make_shared<ui::Label>(ui::Rect(0, 5 * h / 8 + 5, w, h / 4));
    m_label->setBackgroundColor(ui::Color::white());
    m_label->setFont(ui::Font::system(14));
    m_label->setTextAlignment(ui::TextAlignment::Center);
    m_label->setAdjustsFontSizeToFitWidth(true);
    m_line = std::make_shared<ui::View>(ui::Rect(0, h - 2, w, 2));
    m_line->setBackgroundColor(ui::Color::rgb(248, 248, 248));
}

// The constructor only creates the parts; a tile made without this function has no subviews.
std::shared_ptr<CustomClassHeadView> CustomClassHeadView::make(ui::Rect frame) {
    auto tile = std::make_shared<CustomClassHeadView>(frame);
    tile->addSubview(tile->m_button);
    tile->addSubview(tile->m_label);
    tile->addSubview(tile->m_line);
    return tile;
}
