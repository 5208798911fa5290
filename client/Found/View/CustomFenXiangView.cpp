/*
 * Builds a related-article row in two steps: the constructor creates and places the parts from the
 * frame, and make joins them once a shared pointer owns the row. Positions are computed once, from
 * the frame passed in, and no layoutSubviews here recomputes them.
 */
#include "client/Found/View/CustomFenXiangView.h"

CustomFenXiangView::CustomFenXiangView(ui::Rect frame) : ui::View(frame) {
    const double w = frame.width();
    const double h = frame.height();
    m_homeView = std::make_shared<ui::View>(ui::Rect(0, 0, w, h));
    m_button = std::make_shared<ui::Button>(ui::Rect(0, 0, w, h));
    m_button->setBackgroundColor(ui::Color::white());
    // With h = 60 the title runs from 3 to 28, the time line from 31 to 51, and the rule sits at
    // 55.
    m_labelTitle = std::make_shared<ui::Label>(ui::Rect(0, 3, w, 5 * h / 12));
    m_labelTitle->setFont(ui::Font::system(15));
    m_labelTitle->setBackgroundColor(ui::Color::white());
    // Adding 6 to the title's height, not its bottom edge, leaves a gap of 3, since the title
    // itself starts at 3.
    m_caption = std::make_shared<ui::Label>(ui::Rect(0, m_labelTitle->frame().height() + 6, 60, h / 3));
    m_caption->setText("发表时间：");
    m_caption->setFont(ui::Font::system(12));
    m_caption->setTextColor(ui::Color::gray());
    m_caption->setBackgroundColor(ui::Color::white());
    m_labelTime = std::make_shared<ui::Label>(ui::Rect(60, m_caption->frame().y(), w / 2, h / 3));
    m_labelTime->setFont(ui::Font::system(13));
    m_labelTime->setBackgroundColor(ui::Color::white());
    m_zwLabel = std::make_shared<ui::Label>(ui::Rect(0, 11 * h / 12, w, 1));
    m_zwLabel->setBackgroundColor(ui::Color::gray());
}

std::shared_ptr<CustomFenXiangView> CustomFenXiangView::make(ui::Rect frame) {
    auto row = std::make_shared<CustomFenXiangView>(frame);
    row->addSubview(row->m_homeView);
    row->m_homeView->addSubview(row->m_button);
    // Every label lies on the button, so a tap anywhere on the row is a tap on it.
    for (const auto& label : {row->m_labelTitle, row->m_caption, row->m_labelTime, row->m_zwLabel})
        row->m_button->addSubview(label);
    return row;
}
