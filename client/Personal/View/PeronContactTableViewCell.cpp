/*
 * Lays out a caption, a value and an arrow button on a white strip, and reports taps on the arrow
 * to a delegate. The row and section it reports are those last set on the cell, so they must be
 * set again whenever the cell is reused. Selection is off, so the cell shows no highlight.
 */
#include "client/Personal/View/PeronContactTableViewCell.h"

#include "client/Personal/View/PersonRowArrow.h"
#include "platform/ui/Screen.h"

PeronContactTableViewCell::PeronContactTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      m_strip(std::make_shared<ui::View>()), m_contactName(std::make_shared<ui::Label>()),
      m_contactInfo(std::make_shared<ui::Label>()), m_contactBtn(std::make_shared<ui::Button>()) {
    setSelectionStyle(ui::CellSelectionStyle::None);
    m_strip->setBackgroundColor(ui::Color::white());
    m_contactName->setFont(ui::Font::system(15));
    m_contactName->setTextColor(ui::Color::rgb(136, 136, 136));
    m_contactInfo->setFont(ui::Font::system(14));
    m_contactInfo->setTextColor(ui::Color::rgb(23, 23, 23));
    m_contactBtn->setBackgroundImage(ui::Image::named(PersonRowArrow::kImage));
    m_contactBtn->addTarget(
        this,
        [this](ui::Control&) {
            // The button lives inside the cell: the cell is there whenever it is tapped.
            buttonAction();
        },
        ui::ControlEvent::TouchUpInside);
}

void PeronContactTableViewCell::buttonAction() {
    // The delegate is held weakly; if it is gone or was never set, the tap does nothing.
    if (auto delegate = m_delegate.lock()) delegate->contactSelectWithRow(m_row, m_section);
}

void PeronContactTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Layout can run many times. The strip's missing superview marks the first run, so the parts
    // are attached once and later runs only set frames.
    if (!m_strip->superview()) {
        contentView()->addSubview(m_strip);
        m_strip->addSubview(m_contactName);
        m_strip->addSubview(m_contactInfo);
        m_strip->addSubview(m_contactBtn);
    }
    // Widths follow the screen and the strip's height is a scaled 40, whatever the cell's own
    // bounds are.
    const double width = ui::Screen::width();
    m_strip->setFrame({0, 0, width, ui::scaleHeight(40)});
    m_contactName->setFrame({15, ui::scaleHeight(5), 60, ui::scaleHeight(30)});
    m_contactInfo->setFrame({85, ui::scaleHeight(5), width - 110, ui::scaleHeight(30)});
    m_contactBtn->setFrame({width - 30, ui::scaleHeight(15), ui::scaleHeight(15), ui::scaleHeight(15)});
}
