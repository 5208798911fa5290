/*
 * Lays out a news row with fixed offsets for the picture and texts, stretching only the title and
 * summary with the cell's width. The constructor sets colours and fonts; layoutSubviews joins the
 * parts on its first pass and places them on each one.
 */
#include "client/Found/View/ThirdViewCell.h"

#include "platform/ui/Screen.h"

ThirdViewCell::ThirdViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_bigView(std::make_shared<ui::View>()), m_userImg(std::make_shared<ui::ImageView>()),
      m_titleH(std::make_shared<ui::Label>()), m_contentLabel(std::make_shared<ui::Label>()),
      m_rightLabel(std::make_shared<ui::Label>()), m_bottomLine(std::make_shared<ui::View>()) {
    m_bigView->setBackgroundColor(ui::Color::white());
    m_userImg->setBackgroundColor(ui::Color::white());
    m_titleH->setFont(ui::Font::boldSystem(16));
    m_titleH->setTextColor(ui::Color::rgb(35, 192, 210));
    m_titleH->setBackgroundColor(ui::Color::white());
    m_contentLabel->setTextColor(ui::Color::rgb(119, 119, 119));
    m_contentLabel->setBackgroundColor(ui::Color::white());
    m_rightLabel->setTextAlignment(ui::TextAlignment::Right);
    m_rightLabel->setBackgroundColor(ui::Color::white());
    m_bottomLine->setBackgroundColor(ui::Color::rgb(235, 235, 235));
}

void ThirdViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The superview test keeps later passes from adding the parts again.
    if (!m_bigView->superview()) {
        contentView()->addSubview(m_bigView);
        for (const auto& part :
             std::vector<std::shared_ptr<ui::View>>{m_userImg, m_titleH, m_contentLabel, m_rightLabel})
            m_bigView->addSubview(part);
        contentView()->addSubview(m_bottomLine);
    }
    const double w = bounds().width();
    const double h = bounds().height();
    m_bigView->setFrame({0, 0, w, h});
    m_userImg->setFrame({10, 10, 90, 80});
    // The title starts 5 right of the picture's edge at 100 and ends 5 before the age label: for w
    // = 320 it spans 105 to 265 and the age 270 to 310.
    m_titleH->setFrame({105, 10, w - 160, 20});
    m_rightLabel->setFrame({w - 10 - 40, 10, 40, 20});
    // Starts 5 below the title and ends at 85, inside the picture's 10 to 90.
    m_contentLabel->setFrame({105, 35, w - 125, 50});
    m_bottomLine->setFrame({0, h - 3, ui::Screen::width(), 3});
}
