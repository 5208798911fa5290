/*
 * Lays out a caption, a text field and a small bordered button on a white strip. The constructor
 * sets only the looks: texts, the button's title and its action come from outside through the
 * accessors.
 */
#include "client/Personal/View/PersonChangeContactTableViewCell.h"

#include "platform/ui/Screen.h"

PersonChangeContactTableViewCell::PersonChangeContactTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_strip(std::make_shared<ui::View>()), m_changeName(std::make_shared<ui::Label>()),
      m_changeText(std::make_shared<ui::TextField>()), m_sendBtn(std::make_shared<ui::Button>()) {
    // A tap on the row beside the input leaves no highlight.
    setSelectionStyle(ui::CellSelectionStyle::None);
    m_strip->setBackgroundColor(ui::Color::white());
    m_changeName->setFont(ui::Font::system(14));
    m_changeName->setTextColor(ui::Color::rgb(27, 27, 27));
    m_changeText->setFont(ui::Font::system(14));
    m_sendBtn->setFont(ui::Font::system(10));
    m_sendBtn->setTitleColor(ui::Color::black());
    m_sendBtn->setBorderWidth(0.5);
    m_sendBtn->setBorderColor(ui::Color::rgb(95, 95, 95));
    m_sendBtn->setCornerRadius(2);
}

void PersonChangeContactTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // True only until the strip is attached, so repeated layouts do not add the parts again.
    if (!m_strip->superview()) {
        contentView()->addSubview(m_strip);
        m_strip->addSubview(m_changeName);
        m_strip->addSubview(m_changeText);
        m_strip->addSubview(m_sendBtn);
    }
    const double width = ui::Screen::width();
    m_strip->setFrame({0, 0, width, ui::scaleHeight(40)});
    m_changeName->setFrame({15, ui::scaleHeight(5), 60, ui::scaleHeight(30)});
    m_changeText->setFrame({90, ui::scaleHeight(5), width - 170, ui::scaleHeight(30)});
    // The left edge is fixed at 90 points from the right, while the width scales with the screen
    // height; at a scale of 1 it leaves a 10 point margin.
    m_sendBtn->setFrame({width - 90, ui::scaleHeight(10), ui::scaleHeight(80), ui::scaleHeight(20)});
}
