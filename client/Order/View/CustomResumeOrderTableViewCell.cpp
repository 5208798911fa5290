/*
 * Builds and places the labels of one product row. The constructor sets fonts, colours and the two
 * fixed signs, while the values stay empty until the owner fills them through the accessors;
 * layoutSubviews attaches the labels once and then only reframes them.
 */
#include "client/Order/View/CustomResumeOrderTableViewCell.h"

#include "platform/ui/Screen.h"

namespace {

// The empty default serves the labels whose text comes later from the owner; only the two signs
// pass a text here.
std::shared_ptr<ui::Label> label(double fontSize, const char* text = "") {
    auto made = std::make_shared<ui::Label>();
    made->setFont(ui::Font::system(fontSize));
    made->setText(text);
    return made;
}

} // namespace

CustomResumeOrderTableViewCell::CustomResumeOrderTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier), m_productCode(label(12)),
      m_productName(label(12)), m_productPrice(label(14)), m_times(label(16, "*")), m_productNum(label(14)),
      m_equals(label(16, "=")), m_productMoney(label(14)) {
    setSelectionStyle(ui::CellSelectionStyle::None);
    m_productName->setNumberOfLines(2);
    m_productName->setTextColor(ui::Color::rgb(85, 85, 85));
    m_productCode->setTextColor(ui::Color::rgb(115, 115, 115));
    m_productMoney->setTextColor(ui::Color::rgb(240, 122, 0));
    m_times->setTextAlignment(ui::TextAlignment::Center);
    m_equals->setTextAlignment(ui::TextAlignment::Center);
    m_productNum->setTextAlignment(ui::TextAlignment::Center);
}

void CustomResumeOrderTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto& content = *contentView();
    // The first label stands for all seven: they are attached together, so its superview shows
    // whether this was done.
    if (!m_productCode->superview())
        for (const auto& view :
             {m_productCode, m_productName, m_productPrice, m_times, m_productNum, m_equals, m_productMoney})
            content.addSubview(view);
    const double width = ui::Screen::width();
    m_productCode->setFrame({10, 5, width - 20, 15});
    m_productName->setFrame({10, 20, width - 20, 40});
    // The last line is a chain in which each frame begins where the one before ends: 10 + 90 =
    // 100, then 120, 160 and 180. The amount takes the rest, 130 points at a width of 320, ending
    // 10 short of the edge. Changing one width means shifting all that follow.
    m_productPrice->setFrame({10, 62, 90, 22});
    m_times->setFrame({100, 62, 20, 22});
    m_productNum->setFrame({120, 62, 40, 22});
    m_equals->setFrame({160, 62, 20, 22});
    m_productMoney->setFrame({180, 62, width - 190, 22});
}
