/*
 * Lays out the live row from the content view's size: a ringed picture on the left, then the
 * countdown as number and unit pairs, with the name below. The constructor sets only the ring and
 * the clipping; layoutSubviews attaches the parts on its first pass and places them on each one.
 * Texts and pictures come from outside through the accessors.
 */
#include "client/Found/View/FirstViewCell.h"

#include "platform/ui/Screen.h"

FirstViewCell::FirstViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_backView(std::make_shared<ui::View>()), m_backImage(std::make_shared<ui::ImageView>()),
      m_headImage(std::make_shared<ui::ImageView>()), m_day(std::make_shared<ui::Label>()),
      m_dayLab(std::make_shared<ui::Label>()), m_hour(std::make_shared<ui::Label>()),
      m_hourLab(std::make_shared<ui::Label>()), m_min(std::make_shared<ui::Label>()),
      m_minLab(std::make_shared<ui::Label>()), m_sec(std::make_shared<ui::Label>()),
      m_secLab(std::make_shared<ui::Label>()), m_content(std::make_shared<ui::Label>()) {
    m_backImage->setBorderWidth(1);
    m_backImage->setBorderColor(ui::Color::white());
    m_backImage->setClipsToBounds(true);
    m_headImage->setClipsToBounds(true);
}

void FirstViewCell::attachParts() {
    // Makes repeated layout passes harmless: the parts are joined once.
    if (m_backView->superview()) return;
    contentView()->addSubview(m_backView);
    for (const auto& part :
         std::vector<std::shared_ptr<ui::View>>{m_backImage, m_headImage, m_day, m_dayLab, m_hour, m_hourLab,
                                                m_min, m_minLab, m_sec, m_secLab, m_content})
        m_backView->addSubview(part);
}

void FirstViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    attachParts();
    const ui::Rect content = contentView()->frame();
    m_backView->setFrame({0, 0, content.width(), content.height()});
    const double w = content.width();
    const double h = content.height();
    // Strictly greater, so a screen exactly 667 high takes the compact layout.
    const bool tall = ui::Screen::height() > 667;

    const double ringLeft = w / 15;
    m_backImage->setFrame({ringLeft, h / 2 - w / 10, w / 5, w / 5});
    m_backImage->setCornerRadius(w / 10);
    // The picture is inset 4 on each side of the ring. With w = 375 the ring is 75 across and the
    // picture 67, with radii 37.5 and 33.5, so both are circles with one centre.
    m_headImage->setFrame({ringLeft + 4, h / 2 - w / 10 + 4, w / 5 - 8, w / 5 - 8});
    m_headImage->setCornerRadius((w / 5 - 8) / 2);

    const double numberTop = h / 4 + 2.5;
    const double unitTop = h / 4 + 7;
    const double unitSide = h / 8 + 2;
    // A running x position for the countdown. The name below starts at this same x, so a change
    // here must be repeated in both m_content frames.
    double left = ringLeft + (tall ? w / 4 : w / 5) + h / 4;
    m_day->setFrame({left, numberTop, h / 4 + 5, h / 4});
    left += h / 4 + 3;
    m_dayLab->setFrame({left, unitTop, unitSide, unitSide});
    const std::shared_ptr<ui::Label> numbers[] = {m_hour, m_min, m_sec};
    const std::shared_ptr<ui::Label> units[] = {m_hourLab, m_minLab, m_secLab};
    // The two arrays must stay in the same order, as one index pairs a number with its unit. With
    // h = 80 each number is 20 wide and each unit 12, and the steps of 23 and 15 leave a gap of 3
    // after each.
    for (int i = 0; i < 3; ++i) {
        left += h / 8 + 5;
        numbers[i]->setFrame({left, numberTop, h / 4, h / 4});
        left += h / 4 + 3;
        units[i]->setFrame({left, unitTop, unitSide, unitSide});
    }
    if (tall)
        m_content->setFrame({ringLeft + w / 4 + h / 4, h / 4 + 2.5 + h / 3, w / 2, h / 5});
    else
        m_content->setFrame({ringLeft + w / 5 + h / 4, h / 2 - 2.5, w / 2 + 30, h / 5 + 20});
}
