/*
 * Shows one book for sale with its two action buttons, and computes beforehand how high such a row
 * must be. The height and the layout share titleFrame, and belowTitle repeats the gaps and heights
 * that layoutSubviews uses, so a change to one of them has to be made in both. Sizes grow with the
 * screen's height relative to 568. A tap goes from a framed button to button(), which turns it
 * into a number and passes it with the stored row to the delegate.
 */
#include "client/ShopMall/View/ShopSellingViewCell.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace {

// Measuring and drawing both take the font from here; with different fonts the computed row height
// would no longer fit the title shown.
ui::Font titleFont() {
    return ui::Screen::height() >= 667 ? ui::Font::system(15) : ui::Font::boldSystem(14);
}

// The title's box in a row as wide as width: right of the cover, 10 in from the row's right edge,
// at least 20 high and as high as its one or two lines.
ui::Rect titleFrame(const std::string& title, double width) {
    // On a 320 by 568 screen s is 1, so the title starts at 111 and is 320 - 10 - 111 = 199 wide.
    const double s = ui::Screen::height() / 568;
    const double x = 1 + 100 * s + 10;
    const double titleWidth = width - 10 - x;
    return {x, 20, titleWidth, std::max(20.0, ui::textSize(title, titleFont(), titleWidth, 2).height)};
}

// From the title's bottom to the byline's: the prices, the buttons and the byline, 10 apart.
double belowTitle() {
    // With s 1 this is 110, so a title of the minimum height, ending at 40, gives a row of 150.
    const double s = ui::Screen::height() / 568;
    return 10 + 25 * s + 10 + 25 * s + 10 + 30 * s;
}

} // namespace

// The screen's width stands in for the row's, so the result fits the layout when the row spans the
// screen.
double ShopSellingViewCell::heightForTitle(const std::string& title) {
    return titleFrame(title, ui::Screen::width()).maxY() + belowTitle();
}

// m_hua has to stay declared before m_huadiao: members are built in declaration order, and
// listPrice stores the strike label into m_hua while m_huadiao is being built.
ShopSellingViewCell::ShopSellingViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_postView(std::make_shared<ui::View>()), m_ImgView(std::make_shared<ui::ImageView>()),
      m_titleName(std::make_shared<ui::Label>()), m_money(shoprow::salePrice()),
      m_huadiao(shoprow::listPrice(m_hua)),
      m_gouwu(shoprow::framedButton("shop_add_cart", "加入购物车", shoprow::kCartOrange)),
      m_goumai(shoprow::framedButton("shop_go_buy", "一键购买", shoprow::kBuyTeal)),
      m_from(std::make_shared<ui::Label>()), m_zhan(std::make_shared<ui::View>()) {
    const bool tall = ui::Screen::height() >= 667;
    m_ImgView->setBackgroundColor(ui::Color::rgb(200, 200, 200));
    m_titleName->setNumberOfLines(2);
    m_titleName->setFont(titleFont());
    m_money->setFont(ui::Font::system(tall ? 15 : 14));
    m_huadiao->setFont(ui::Font::system(tall ? 13 : 11));
    m_from->setNumberOfLines(0);
    m_from->setFont(ui::Font::system(11));
    m_from->setTextColor(ui::Color::rgb(150, 150, 150));
    m_gouwu.label->setFont(ui::Font::system(tall ? 13 : 11));
    m_goumai.label->setFont(ui::Font::system(tall ? 13 : 11));
    m_zhan->setBackgroundColor(shoprow::kSeparator);
    for (const auto& framed : {m_gouwu.button, m_goumai.button})
        framed->addTarget(
            this, [this](ui::Control& sender) { button(sender); }, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(m_postView);
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(m_ImgView), std::shared_ptr<ui::View>(m_titleName),
          std::shared_ptr<ui::View>(m_money), std::shared_ptr<ui::View>(m_huadiao),
          std::shared_ptr<ui::View>(m_gouwu.button), std::shared_ptr<ui::View>(m_goumai.button),
          std::shared_ptr<ui::View>(m_from), m_zhan})
        m_postView->addSubview(part);
}

void ShopSellingViewCell::button(const ui::Control& sender) {
    long long number = -1;
    // The sender is recognised by its address; -1 remains for a control that is neither button.
    if (&sender == m_gouwu.button.get()) number = 0;
    if (&sender == m_goumai.button.get()) number = 1;
    if (number < 0) return;
    // The delegate is held weakly, so a tap after it has gone does nothing. m_row is whatever
    // setRow last stored, so a reused cell needs its row set again.
    if (auto delegate = m_delegate.lock()) delegate->buttonActionturnrow(m_row, number);
}

void ShopSellingViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double W = ui::Screen::width();
    const double s = ui::Screen::height() / 568;
    const ui::Rect box = bounds();
    m_postView->setFrame(box);
    m_ImgView->setFrame({1, 35, 100 * s, 100 * s});
    // The title's text decides its height and everything right of the cover hangs below it, so a
    // new title needs a new layout.
    m_titleName->setFrame(titleFrame(m_titleName->text(), box.width()));
    const double x = m_titleName->frame().x();
    const double priceY = m_titleName->frame().maxY() + 10;
    m_money->setFrame({x, priceY, 80 * s, 25 * s});
    m_huadiao->setFrame({m_money->frame().maxX() + 10, priceY, 80 * s, 25 * s});
    m_hua->setFrame({5, 12 * s, 35 * s, 1 * s});
    const double buttonY = m_money->frame().maxY() + 10;
    // The 40 covers the margins and the gap between the buttons. At 320 wide with s 1 each is 90
    // wide, at 111 and at 211.
    const double buttonWidth = (W - 100 * s - 40) / 2;
    shoprow::layoutFramed(m_gouwu, {x, buttonY, buttonWidth, 25 * s}, s, 7 * s, 20 * s);
    shoprow::layoutFramed(m_goumai, {x + buttonWidth + 10, buttonY, buttonWidth, 25 * s}, s, 7 * s, 20 * s);
    m_from->setFrame({x, m_gouwu.button->frame().maxY() + 10, W - 120 * s, 30 * s});
    m_zhan->setFrame({0, box.height() - 1, box.width(), 1});
}
