/*
 * Builds a book row whose upper block scales with the screen and whose lower block takes its
 * heights from outside. The screen sets the row number, the delegate and the text heights;
 * layoutSubviews turns those heights into frames, and a tap on either button goes through
 * buttonAction to the delegate with the row number. The row's own height has to cover upperHeight
 * plus the lower block, since layout only divides what it is given.
 */
#include "client/ShopMall/View/ShopListViewCell.h"

#include "platform/ui/Screen.h"

#include <algorithm>

// Each step leaves room for the cover, which ends at 10 + 100 * height / 568: exactly 110 at 568,
// about 127.4 of 130 at 667.
double ShopListViewCell::upperHeight() {
    const double H = ui::Screen::height();
    return H <= 568 ? 110 : H == 667 ? 130 : 150;
}

// m_hua has to stay declared before m_huadiao: members are initialised in declaration order, and
// listPrice works on m_hua while m_huadiao is being made. Declared later, m_hua would be
// constructed afresh after that.
ShopListViewCell::ShopListViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_bigView(std::make_shared<ui::View>()), m_postView(std::make_shared<ui::View>()),
      m_footView(std::make_shared<ui::View>()), m_ImgView(std::make_shared<ui::ImageView>()),
      m_imgName(std::make_shared<ui::Label>()), m_titleName(std::make_shared<ui::Label>()),
      m_money(shoprow::salePrice()), m_huadiao(shoprow::listPrice(m_hua)),
      m_gouwu(shoprow::framedButton("shop_add_cart", "加入购物车", shoprow::kCartOrange)),
      m_goumai(shoprow::framedButton("shop_go_buy", "一键购买", shoprow::kBuyTeal)),
      m_Summary(std::make_shared<ui::Label>()), m_from(std::make_shared<ui::Label>()),
      m_zhan(std::make_shared<ui::View>()) {
    const bool tall = ui::Screen::height() >= 667;
    m_ImgView->setBackgroundColor(ui::Color::rgb(200, 200, 200));
    m_imgName->setBackgroundColor(ui::Color::rgb(128, 128, 128));
    m_imgName->setTextColor(ui::Color::white());
    m_imgName->setFont(ui::Font::system(13));
    m_imgName->setTextAlignment(ui::TextAlignment::Center);
    m_imgName->setAlpha(0.4);
    m_titleName->setNumberOfLines(2);
    m_titleName->setFont(tall ? ui::Font::system(17) : ui::Font::boldSystem(14));
    m_money->setFont(ui::Font::system(tall ? 17 : 14));
    m_huadiao->setFont(ui::Font::system(tall ? 14 : 11));
    m_Summary->setNumberOfLines(4);
    m_Summary->setFont(ui::Font::system(tall ? 15 : 13));
    m_from->setNumberOfLines(0);
    m_from->setFont(ui::Font::system(tall ? 12 : 11));
    m_from->setTextColor(ui::Color::rgb(150, 150, 150));
    m_gouwu.label->setFont(ui::Font::system(12));
    m_gouwu.label->setTextAlignment(ui::TextAlignment::Center);
    m_goumai.label->setFont(ui::Font::system(12));
    m_zhan->setBackgroundColor(shoprow::kSeparator);
    // Both buttons share one handler, which tells them apart by the sender.
    for (const auto& framed : {m_gouwu.button, m_goumai.button})
        framed->addTarget(
            this, [this](ui::Control& sender) { buttonAction(sender); }, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(m_bigView);
    m_bigView->addSubview(m_postView);
    m_bigView->addSubview(m_footView);
    // Added after both blocks, so the separator is drawn over them.
    m_bigView->addSubview(m_zhan);
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(m_ImgView), std::shared_ptr<ui::View>(m_imgName),
          std::shared_ptr<ui::View>(m_titleName), std::shared_ptr<ui::View>(m_money),
          std::shared_ptr<ui::View>(m_huadiao), std::shared_ptr<ui::View>(m_gouwu.button),
          std::shared_ptr<ui::View>(m_goumai.button)})
        m_postView->addSubview(part);
    m_footView->addSubview(m_Summary);
    m_footView->addSubview(m_from);
}

// Asks for a new layout explicitly, because a reused cell may keep its size while its texts
// change, and the new heights would then not be applied.
void ShopListViewCell::setTextHeights(double summary, double byline) {
    m_summaryHeight = summary;
    m_bylineHeight = byline;
    setNeedsLayout();
}

void ShopListViewCell::buttonAction(const ui::Control& sender) {
    // -1 stands for a control that is neither button; it is dropped without telling the delegate.
    long long number = -1;
    if (&sender == m_gouwu.button.get()) number = 0;
    if (&sender == m_goumai.button.get()) number = 1;
    if (number < 0) return;
    // The delegate is held weakly, so a tap after the list has gone does nothing.
    if (auto delegate = m_delegate.lock()) delegate->buttonListActionrow(m_row, number);
}

void ShopListViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double W = ui::Screen::width();
    // Scale against a height of 568: 1 there, about 1.17 at 667.
    const double s = ui::Screen::height() / 568;
    const double h = bounds().height();
    const double upper = upperHeight();
    m_bigView->setFrame({0, 0, W, h});
    m_postView->setFrame({0, 0, W, upper});
    // Clamped, so a row lower than the upper block gives an empty lower block and no negative
    // height.
    m_footView->setFrame({0, upper, W, std::max(0.0, h - upper)});
    m_ImgView->setFrame({10, 10, 100 * s, 100 * s});
    // The category band covers the cover's height from 40 to 60 percent.
    m_imgName->setFrame({10, 10 + 40 * s, 100 * s, 20 * s});
    const double x = m_ImgView->frame().maxX() + 10;
    m_titleName->setFrame({x, 10, W - 10 - x, 40 * s});
    const double priceY = m_titleName->frame().maxY() + 5;
    m_money->setFrame({x, priceY, 60 * s, 20 * s});
    m_huadiao->setFrame({m_money->frame().maxX() + 5, priceY, 60 * s, 20 * s});
    // Starting at 9.5 * s and 1 * s thick, the line is centred on 10 * s, half the list price's
    // height of 20 * s.
    m_hua->setFrame({5, 9.5 * s, 40 * s, 1 * s});
    const double buttonY = m_money->frame().maxY() + 10;
    // The 40 is the two outer margins, the gap after the cover and the gap between the buttons, 10
    // each. At 320 by 568 each button is 90 wide: they start at 120 and 220, and the second ends
    // at 310.
    const double buttonWidth = (W - 100 * s - 40) / 2;
    shoprow::layoutFramed(m_gouwu, {x, buttonY, buttonWidth, 25 * s}, s, 5 * s, 10 * s);
    shoprow::layoutFramed(m_goumai, {x + buttonWidth + 10, buttonY, buttonWidth, 25 * s}, s, 7 * s, 20 * s);
    m_Summary->setFrame({10, 5, W - 20, m_summaryHeight});
    // Placed from the summary's bottom, so the summary's frame must be set first. The two heights
    // come from setTextHeights and are 0 until it is called.
    m_from->setFrame({10, m_Summary->frame().maxY() + 10, W - 20, m_bylineHeight});
    m_zhan->setFrame({0, h - 1, W, 1});
}
