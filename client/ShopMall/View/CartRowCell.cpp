/*
 * Builds and places the parts common to the cart's rows, leaving two things to the subclass: what
 * a tap on the box reports and where the line after the name starts. The constructor creates the
 * parts and sets their fixed looks; layoutSubviews works downwards, each frame taken from the one
 * before, so the order of its statements matters.
 */
#include "client/ShopMall/View/CartRowCell.h"

#include "platform/ui/Screen.h"

namespace {

const ui::Color kLineGrey = ui::Color::rgb(235, 235, 235);
constexpr double kLine = 20;

} // namespace

CartRowCell::CartRowCell(const char* reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      m_posiView(std::make_shared<ui::View>()), m_selecteButton(std::make_shared<ui::Button>()),
      m_labelName(std::make_shared<ui::Label>()), m_labelType(smallLabel()), m_classType(smallLabel()),
      m_labelPlace(smallLabel()), m_classPlace(smallLabel()), m_labelPrice(smallLabel()),
      m_unitPrice(smallLabel()), m_realPayment(smallLabel()), m_labelPayment(smallLabel()),
      m_heidi(std::make_shared<ui::View>()) {
    m_labelName->setFont(ui::Font::system(15));
    m_realPayment->setTextColor(ui::Color::rgb(240, 135, 45));
    m_heidi->setBackgroundColor(kLineGrey);
    // The pure virtual selecteButtonAction is called only at a tap, when the subclass is fully
    // constructed; calling it from this constructor directly would be undefined.
    m_selecteButton->addTarget(
        this, [this](ui::Control&) { selecteButtonAction(); }, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(m_posiView);
    for (const auto& part : {m_labelName, m_labelType, m_classType, m_labelPlace, m_classPlace, m_labelPrice,
                             m_unitPrice, m_realPayment, m_labelPayment})
        m_posiView->addSubview(part);
    // Added after the labels, so the box lies above them where frames overlap.
    m_posiView->addSubview(m_selecteButton);
    m_posiView->addSubview(m_heidi);
}

std::shared_ptr<ui::Label> CartRowCell::smallLabel() {
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::system(13));
    return label;
}

void CartRowCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = ui::Screen::width();
    const double h = bounds().height();
    m_posiView->setFrame({0, 0, bounds().width(), h});
    m_selecteButton->setFrame({10, 5, 25, 25});
    const double left = m_selecteButton->frame().maxX() + 5;
    // left is 10 + 25 + 5 = 40, so a width of w - 50 ends the name 10 points before the screen's
    // edge.
    m_labelName->setFrame({left, 5, w - 50, 25});
    // The lines below hang on this answer. For a book row the name ends at 30 and layoutMiddle
    // gives 38; the place line then starts at 63 and the price line at 93, ending at 113 of the
    // row's 120.
    const double typeY = layoutMiddle(left, m_labelName->frame().maxY());
    m_labelType->setFrame({left, typeY, 60, kLine});
    m_classType->setFrame({m_labelType->frame().maxX() + 5, typeY, 100, kLine});
    const double placeY = m_classType->frame().maxY() + 5;
    m_labelPlace->setFrame({left, placeY, 60, kLine});
    m_classPlace->setFrame({m_labelPlace->frame().maxX() + 5, placeY, 100, kLine});
    const double priceY = m_classPlace->frame().maxY() + 10;
    m_labelPrice->setFrame({left, priceY, 50, kLine});
    m_unitPrice->setFrame({m_labelPrice->frame().maxX() + 5, priceY, 60, kLine});
    // The price line runs on from left = 40: the second pair starts at 185 and its value ends at
    // 300, which fits a width of 320.
    m_labelPayment->setFrame({m_unitPrice->frame().maxX() + 30, priceY, 50, kLine});
    m_realPayment->setFrame({m_labelPayment->frame().maxX() + 5, priceY, 60, kLine});
    // In a row of 120 the line spans 119.5 to 121, one point past the row's bottom edge.
    m_heidi->setFrame({10, h + 1 - 1.5, w - 20, 1.5});
}
