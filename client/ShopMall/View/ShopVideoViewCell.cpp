/*
 * Adds a line with two texts and a thin divider to the cart row it derives from, and passes the
 * row's check box action on to a delegate together with the section and row.
 */
#include "client/ShopMall/View/ShopVideoViewCell.h"

#include "platform/ui/Screen.h"

ShopVideoViewCell::ShopVideoViewCell()
    : CartRowCell(kReuseIdentifier), m_classCount(smallLabel()), m_zhanwei(std::make_shared<ui::View>()),
      m_classTime(smallLabel()) {
    m_zhanwei->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(m_classCount), m_zhanwei, std::shared_ptr<ui::View>(m_classTime)})
        posiView()->addSubview(part);
}

void ShopVideoViewCell::selecteButtonAction() {
    // The weak delegate is locked first, so the action is dropped once the delegate has gone.
    if (auto delegate = m_delegate.lock()) delegate->videoButtonActionreturnWithSection(section(), row());
}

double ShopVideoViewCell::layoutMiddle(double left, double nameBottom) {
    // With left 100 and nameBottom 30 the count spans 100 to 160, the divider stands at 165 and
    // the time starts at 171. The value returned is 55 + 8 = 63, the y below this line.
    const double y = nameBottom + 5;
    m_classCount->setFrame({left, y, 60, 20});
    m_zhanwei->setFrame({m_classCount->frame().maxX() + 5, y, 1, 20});
    const double timeX = m_zhanwei->frame().maxX() + 5;
    m_classTime->setFrame({timeX, y, ui::Screen::width() - 10 - timeX, 20});
    return m_classCount->frame().maxY() + 8;
}
