/*
 * Builds the views of a live's row once in the constructor and places them in layoutSubviews from
 * the screen's width, so the list only has to fill in texts and pictures. Taps on the two buttons
 * go through buttonAction and gotoTheDetailAction to report, which passes the row's position, the
 * button's number and its current title to the delegate. The position is whatever setSection and
 * setRow stored last, so the list has to set both each time it hands the cell to another row.
 */
#include "client/Living/View/LivingModuleTableViewCell.h"

#include "platform/ui/Screen.h"

namespace {

std::shared_ptr<ui::Label> label(double fontSize, ui::Color color) {
    auto made = std::make_shared<ui::Label>();
    made->setFont(ui::Font::system(fontSize));
    made->setTextColor(color);
    return made;
}

std::shared_ptr<ui::View> bar(ui::Color color) {
    auto made = std::make_shared<ui::View>();
    made->setBackgroundColor(color);
    return made;
}

} // namespace

LivingModuleTableViewCell::LivingModuleTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    const double width = ui::Screen::width();
    const ui::Color grey = ui::Color::rgb(125, 125, 125);
    setSelectionStyle(ui::CellSelectionStyle::None);
    m_liveView = std::make_shared<ui::View>();
    m_liveImage = std::make_shared<ui::ImageView>();
    // Narrow screens get smaller type: the label is a quarter of the width plus 10, only 90 points
    // at 320, and 30 high.
    m_liveTime = label(width <= 320 ? 9 : 12, ui::Color::rgb(55, 55, 55));
    m_liveTime->setNumberOfLines(0);
    m_joinTheLiving = std::make_shared<ui::Button>();
    // Half the 25 points of height given in layoutSubviews, so the ends are full half circles;
    // change both together.
    m_joinTheLiving->setCornerRadius(12.5);
    m_joinTheLiving->setClipsToBounds(true);
    m_joinTheLiving->setFont(ui::Font::system(11));
    m_joinTheLiving->setTitleColor(ui::Color::white());
    // The handler holds a plain this, since no shared_ptr to the cell exists while its constructor
    // runs.
    m_joinTheLiving->addTarget(
        this, [this](ui::Control&) { buttonAction(); }, ui::ControlEvent::TouchUpInside);
    m_gotoTheDetail = std::make_shared<ui::Button>();
    m_gotoTheDetail->setTitle("查看详情");
    m_gotoTheDetail->setFont(ui::Font::system(11));
    m_gotoTheDetail->setTitleColor(ui::Color::rgb(55, 55, 55));
    m_gotoTheDetail->addTarget(
        this, [this](ui::Control&) { gotoTheDetailAction(); }, ui::ControlEvent::TouchUpInside);
    m_LatesTime = label(11, ui::Color::rgb(91, 181, 215));
    m_LiveTitle = std::make_shared<ui::Label>();
    m_LiveTitle->setFont(ui::Font::named("Helvetica-boldOblique", 14));
    m_realPrice = label(12, ui::Color::rgb(241, 132, 40));
    m_price = label(12, grey);
    m_priceLine = bar(grey);
    m_line = bar(ui::Color::black());
    m_teacherName = label(12, ui::Color::black());
    m_teacher = label(12, ui::Color::rgb(91, 181, 215));
    m_liveContent = label(12, grey);
    m_liveContent->setNumberOfLines(0);
    m_bottomRule = bar(ui::Color::rgb(215, 215, 215));

    contentView()->addSubview(m_liveView);
    // Later subviews lie over earlier ones, so m_priceLine has to follow m_price to strike through
    // it. The casts give the braced list a single element type.
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(m_liveImage), std::shared_ptr<ui::View>(m_liveTime),
          std::shared_ptr<ui::View>(m_joinTheLiving), std::shared_ptr<ui::View>(m_gotoTheDetail),
          std::shared_ptr<ui::View>(m_LatesTime), std::shared_ptr<ui::View>(m_LiveTitle),
          std::shared_ptr<ui::View>(m_realPrice), m_line, std::shared_ptr<ui::View>(m_price), m_priceLine,
          std::shared_ptr<ui::View>(m_teacherName), std::shared_ptr<ui::View>(m_teacher),
          std::shared_ptr<ui::View>(m_liveContent)})
        m_liveView->addSubview(part);
    contentView()->addSubview(m_bottomRule);
}

void LivingModuleTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = ui::Screen::width();
    const double left = w / 4 + 35;
    m_liveView->setFrame({0, 0, w, 140});
    m_liveImage->setFrame({15 * w / 320, 15, w / 4, w / 6});
    const double timeTop = 15 + w / 6;
    m_liveTime->setFrame({15 * w / 320, timeTop, w / 4 + 10, 30});
    const double buttonTop = timeTop + 30 + 5;
    m_joinTheLiving->setFrame({(w / 4 + 15) / 2 - 35, buttonTop, 80, 25});
    m_gotoTheDetail->setFrame({(w / 4 + 15) / 2 - 32.5, buttonTop + 25 + 8, 80, 20});
    m_LatesTime->setFrame({left, 15, 240, 20});
    // At 320 the title runs from 115 to 310; left plus this width comes to w - 10 for every
    // screen, a margin of 10 points.
    m_LiveTitle->setFrame({left, 40, 3 * w / 4 - 45, 20});
    const double priceTop = 40 + 20 + 5;
    m_realPrice->setFrame({left, priceTop, 50, 20});
    m_price->setFrame({w / 4 + 80, priceTop, 50, 20});
    // Nine points below priceTop, about the middle of the 20-point price label: 74 within 65 to
    // 85.
    m_priceLine->setFrame({w / 4 + 80, 40 + 20 + 14, 30, 1});
    m_line->setFrame({w / 4 + 126, 40 + 20 + 10, 1, 10});
    m_teacherName->setFrame({w / 4 + 132, priceTop, 30, 20});
    m_teacher->setFrame({w / 4 + 162, priceTop, 70, 20});
    m_liveContent->setFrame({left, priceTop + 20 + 5, 3 * w / 4 - 45, 60});
    // Ends at 180, the row height kHeight, so the two must change together.
    m_bottomRule->setFrame({0, 179.5, w, 0.5});
}

void LivingModuleTableViewCell::report(int number, const ui::Button& button) {
    // A listener that is gone makes the tap do nothing.
    if (auto listener = m_delegate.lock())
        listener->buttonActionWithSection(m_section, m_row, number, button.currentTitle());
}

void LivingModuleTableViewCell::buttonAction() {
    report(0, *m_joinTheLiving);
}

void LivingModuleTableViewCell::gotoTheDetailAction() {
    report(1, *m_gotoTheDetail);
}
