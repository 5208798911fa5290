/*
 * Builds a row 100 high for a live's title, time, type and description, with frames computed once
 * from the screen width. It sets fonts, colours and places but no texts, and adds no button or tap
 * handler of its own.
 */
#include "client/Living/View/LiveMainReviewTableViewCell.h"

#include "platform/ui/Screen.h"

LiveMainReviewTableViewCell::LiveMainReviewTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    const double width = ui::Screen::width();
    const ui::Color grey = ui::Color::rgb(155, 155, 155);
    setSelectionStyle(ui::CellSelectionStyle::None);
    m_livingView = std::make_shared<ui::View>(ui::Rect(0, 0, width, 100));
    // Leaves 15 free on both sides: 290 wide on a screen of 320.
    m_title = std::make_shared<ui::Label>(ui::Rect(15, 15, width - 30, 20));
    m_title->setFont(ui::Font::named("Helvetica-boldOblique", 14));
    m_liveTime = std::make_shared<ui::Label>(ui::Rect(16, 35, 70, 20));
    m_liveTime->setFont(ui::Font::system(12));
    m_liveTime->setTextColor(grey);
    m_separator = std::make_shared<ui::View>(ui::Rect(83, 40, 1, 10));
    m_separator->setBackgroundColor(ui::Color::rgb(165, 165, 165));
    m_liveType = std::make_shared<ui::Label>(ui::Rect(90, 35, 80, 20));
    m_liveType->setFont(ui::Font::system(12));
    m_liveType->setTextColor(grey);
    // Runs from y 55 to 95, which leaves 5 below it within the view's height of 100.
    m_content = std::make_shared<ui::Label>(ui::Rect(15, 55, width - 30, 40));
    m_content->setFont(ui::Font::system(13));
    m_content->setTextColor(ui::Color::rgb(135, 135, 135));
    // Zero lifts the line limit, so a long description wraps within the 40-high frame instead of
    // staying on one line.
    m_content->setNumberOfLines(0);

    contentView()->addSubview(m_livingView);
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(m_title), std::shared_ptr<ui::View>(m_liveTime), m_separator,
          std::shared_ptr<ui::View>(m_liveType), std::shared_ptr<ui::View>(m_content)})
        m_livingView->addSubview(part);
}
