/*
 * Shows a product of an order and reports its button by what the button says. The owner sets the
 * texts, the position and the button's title; a tap goes to buttonAction, which maps the title to
 * a number and passes it to the delegate with section and row.
 */
#include "client/Order/View/ShoppingCartTableViewCell.h"

#include "platform/ui/Screen.h"

ShoppingCartTableViewCell::ShoppingCartTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_productImg(std::make_shared<ui::ImageView>()), m_productName(std::make_shared<ui::Label>()),
      m_priceCaption(std::make_shared<ui::Label>()), m_productMoney(std::make_shared<ui::Label>()),
      m_statusButton(std::make_shared<ui::Button>()) {
    setSelectionStyle(ui::CellSelectionStyle::None);
    m_productName->setFont(ui::Font::system(13));
    m_productName->setNumberOfLines(0);
    m_priceCaption->setText("单价: ");
    m_priceCaption->setFont(ui::Font::system(12));
    m_productMoney->setFont(ui::Font::system(12));
    m_statusButton->setFont(ui::Font::system(12));
    m_statusButton->setTitleColor(ui::Color::black());
    m_statusButton->setBorderWidth(1);
    m_statusButton->setBorderColor(ui::Color::black());
    // Half of the button's height of 20, which makes its ends round.
    m_statusButton->setCornerRadius(10);
    // The button lives inside the cell: the cell is there whenever it is tapped.
    m_statusButton->addTarget(
        this, [this](ui::Control&) { buttonAction(); }, ui::ControlEvent::TouchUpInside);
}

void ShoppingCartTableViewCell::buttonAction() {
    const std::string title = m_statusButton->currentTitle();
    // Minus one stands for a title that matches neither constant, and such a tap is dropped. The
    // owner must therefore use kEnterClass or kBuyAgain exactly: "再次购买" gives 1, while the same
    // words with an added space give nothing.
    int number = -1;
    if (title == kEnterClass) number = 0;
    if (title == kBuyAgain) number = 1;
    if (number < 0) return;
    if (auto delegate = m_delegate.lock()) delegate->buttonActionWithSection(m_section, m_row, number);
}

void ShoppingCartTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto& content = *contentView();
    // The views differ in type, so the list names the common base; a bare brace list would not
    // deduce one.
    if (!m_productImg->superview())
        for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
                 m_productImg, m_productName, m_priceCaption, m_productMoney, m_statusButton})
            content.addSubview(view);
    const double width = ui::Screen::width();
    m_productImg->setFrame({20, 20, 80, 80});
    m_productName->setFrame({110, 20, width - 130, 60});
    m_priceCaption->setFrame({110, 80, 40, 20});
    // At a width of 320 the price runs from 150 to 220 and the button from 230 to 300, so they
    // stay 10 apart at any width.
    m_productMoney->setFrame({150, 80, width - 250, 20});
    m_statusButton->setFrame({width - 90, 80, 70, 20});
}
