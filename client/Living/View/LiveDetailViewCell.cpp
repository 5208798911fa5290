/*
 * Builds a row of one label on a backing view and places both in layoutSubviews(), so their frames
 * follow the row's current size.
 */
#include "client/Living/View/LiveDetailViewCell.h"

LiveDetailViewCell::LiveDetailViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_post(std::make_shared<ui::View>()), m_LiveRecommendName(std::make_shared<ui::Label>()) {
    contentView()->addSubview(m_post);
    m_post->addSubview(m_LiveRecommendName);
}

void LiveDetailViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().width();
    const double h = bounds().height();
    m_post->setFrame({0, 0, w, h});
    // Half the row's height, centred: a row 40 high puts the label at y 10 with height 20.
    m_LiveRecommendName->setFrame({10, h / 4, w - 20, h / 2});
}
