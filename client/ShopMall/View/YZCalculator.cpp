/*
 * Lets the user step a quantity up and down, keeping the number nowhere but in the count label's
 * text. Each tap parses that text, changes it by one and writes it back, so text set from outside
 * is the starting value of the next tap. The constructor wires the buttons, adds the parts and
 * lays them out once.
 */
#include "client/ShopMall/View/YZCalculator.h"

#include "platform/core/Value.h"

namespace {

const ui::Color kLine = ui::Color::rgb(153, 153, 153, 0.5);

} // namespace

YZCalculator::YZCalculator(ui::Rect frame)
    : ui::View(frame), m_sub(std::make_shared<ui::Button>()), m_leftLine(std::make_shared<ui::View>()),
      m_count(std::make_shared<ui::Label>()), m_rightLine(std::make_shared<ui::View>()),
      m_add(std::make_shared<ui::Button>()) {
    setBorderWidth(1);
    setBorderColor(kLine);
    m_sub->setImage(ui::Image::named("shop_jianhao"));
    m_add->setImage(ui::Image::named("shop_jiahao"));
    m_count->setTextAlignment(ui::TextAlignment::Center);
    m_count->setTextColor(ui::Color::rgb(100, 100, 100));
    m_leftLine->setBackgroundColor(kLine);
    m_rightLine->setBackgroundColor(kLine);
    m_sub->addTarget(
        this, [this](ui::Control&) { subTheCount(); }, ui::ControlEvent::TouchUpInside);
    m_add->addTarget(
        this, [this](ui::Control&) { addTheCount(); }, ui::ControlEvent::TouchUpInside);
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(m_sub), m_leftLine, std::shared_ptr<ui::View>(m_count), m_rightLine,
          std::shared_ptr<ui::View>(m_add)})
        addSubview(part);
    // Called from a constructor, this runs the version of this class, not that of a derived one;
    // the parts must exist by then.
    layoutSubviews();
}

void YZCalculator::subTheCount() {
    const long long n = core::Value(m_count->text()).integerValue();
    // "3" becomes "2" and "1" becomes "0"; zero or a negative number also ends as "0".
    m_count->setText(n > 1 ? std::to_string(n - 1) : "0");
}

void YZCalculator::addTheCount() {
    m_count->setText(std::to_string(core::Value(m_count->text()).integerValue() + 1));
}

void YZCalculator::layoutSubviews() {
    const double w = bounds().width();
    const double h = bounds().height();
    // The width is split 1:2:1, so at 100 wide minus takes 0 to 25, the count 25 to 75 and plus 75
    // to 100, with the half-point lines at the two borders.
    m_sub->setFrame({0, 0, w / 4, h});
    m_leftLine->setFrame({w / 4, 0, 0.5, h});
    m_count->setFrame({w / 4, 0, w / 2, h});
    m_rightLine->setFrame({w * 3 / 4, 0, 0.5, h});
    m_add->setFrame({w * 3 / 4, 0, w / 4, h});
}
