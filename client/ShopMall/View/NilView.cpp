/*
 * Lays out the empty-cart band once, at construction, from the given frame's width and the
 * screen's size; nothing here places the parts again when the frame changes later.
 */
#include "client/ShopMall/View/NilView.h"

#include "platform/ui/Screen.h"

NilView::NilView(ui::Rect frame)
    : ui::View(frame), m_headView(std::make_shared<ui::View>()), m_bigView(std::make_shared<ui::View>()),
      m_imageName(std::make_shared<ui::ImageView>()), m_labText(std::make_shared<ui::Label>()),
      m_goButton(std::make_shared<ui::Button>()) {
    createHeadView();
}

void NilView::createHeadView() {
    const double w = ui::Screen::width();
    const double h = ui::Screen::height();
    // A share of the screen's height measured against 568: 320 by 568 gives 260, and 375 by 667
    // gives about 293.6.
    const double bandHeight = (w == 320 ? 260.0 : 250.0) / 568 * h;
    m_headView->setFrame({0, 0, frame().size.width, bandHeight});
    m_bigView->setFrame({0, 15, frame().size.width, bandHeight - 30});
    m_imageName->setFrame({w / 3, 20, w / 3, w / 3});
    m_labText->setFrame({20, m_imageName->frame().maxY() + 20, w - 40, 25});
    // The height grows with the width, 30 points at 320. There the button ends near 217, inside
    // the panel's 230.
    m_goButton->setFrame({20, m_labText->frame().maxY() + 15, w - 40, w * 30 / 320});
    addSubview(m_headView);
    m_headView->addSubview(m_bigView);
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(m_imageName), std::shared_ptr<ui::View>(m_labText),
          std::shared_ptr<ui::View>(m_goButton)})
        m_bigView->addSubview(part);
}
