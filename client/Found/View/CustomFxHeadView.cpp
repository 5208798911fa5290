/*
 * Builds the share bar in three stages: the constructor creates and styles the parts, make joins
 * them under m_hView, and layoutSubviews places them. Sizes come from the current bounds, so a
 * later layout pass follows a changed frame.
 */
#include "client/Found/View/CustomFxHeadView.h"

CustomFxHeadView::CustomFxHeadView(ui::Rect frame)
    : ui::View(frame), m_hView(std::make_shared<ui::View>()), m_fxLabel(std::make_shared<ui::Label>()),
      m_wxButton(std::make_shared<ui::Button>()), m_xlButton(std::make_shared<ui::Button>()),
      m_kjBtton(std::make_shared<ui::Button>()), m_xgLabel(std::make_shared<ui::Label>()),
      m_bjLabel(std::make_shared<ui::Label>()) {
    m_fxLabel->setText("分享");
    m_fxLabel->setFont(ui::Font::system(10));
    m_fxLabel->setTextColor(ui::Color::gray());
    m_fxLabel->setTextAlignment(ui::TextAlignment::Center);
    m_fxLabel->setBackgroundColor(ui::Color::white());
    m_wxButton->setBackgroundColor(ui::Color::white());
    m_wxButton->setBackgroundImage(ui::Image::named("share@2x.png"));
    // Half of the 30-point side set in layoutSubviews, which makes the button a circle; change the
    // two together.
    m_wxButton->setCornerRadius(15);
    m_wxButton->setClipsToBounds(true);
    m_xgLabel->setText("相关资讯");
    m_xgLabel->setFont(ui::Font::system(16));
    m_bjLabel->setBackgroundColor(ui::Color::rgb(40, 188, 154));
}

std::shared_ptr<CustomFxHeadView> CustomFxHeadView::make(ui::Rect frame) {
    auto bar = std::make_shared<CustomFxHeadView>(frame);
    bar->addSubview(bar->m_hView);
    for (const auto& part :
         std::vector<std::shared_ptr<ui::View>>{bar->m_fxLabel, bar->m_wxButton, bar->m_xlButton,
                                                bar->m_kjBtton, bar->m_xgLabel, bar->m_bjLabel})
        bar->m_hView->addSubview(part);
    // Called directly so that the parts already have their frames when make returns.
    bar->layoutSubviews();
    return bar;
}

void CustomFxHeadView::layoutSubviews() {
    const double w = bounds().width();
    const double h = bounds().height();
    m_hView->setFrame({0, 0, w, h});
    // Half the width less half the button centres it: w = 320 gives x from 145 to 175. The caption
    // uses the same x and starts at 30, right below.
    m_wxButton->setFrame({w / 2 - 15, 0, 30, 30});
    m_fxLabel->setFrame({w / 2 - 15, 30, 30, 20});
    // The heading ends 5 above the bottom and the line takes the last 2, leaving a gap of 3.
    m_xgLabel->setFrame({0, h - 35, w / 2, 30});
    m_bjLabel->setFrame({0, h - 2, w, 2});
}
