/*
 * Builds and fills one news row: the constructor styles the three parts, setFood attaches them on
 * first use and puts in an item's content, and layoutSubviews places them by the cell's current
 * width.
 */
#include "client/Found/View/ZYHomeCell.h"

#include "client/Found/View/ZYFood.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"

ZYHomeCell::ZYHomeCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_headImageView(std::make_shared<ui::ImageView>()), m_titleLB(std::make_shared<ui::Label>()),
      m_infoLB(std::make_shared<ui::Label>()) {
    m_titleLB->setFont(ui::Font::boldSystem(15.5));
    m_titleLB->setTextColor(ui::Color::rgb(35, 192, 210));
    m_titleLB->setNumberOfLines(1);
    m_infoLB->setFont(ui::Font::system(13));
    m_infoLB->setTextColor(ui::Color::rgb(119, 119, 119));
    // Zero lifts the line limit, so the summary wraps within the height layoutSubviews gives it.
    m_infoLB->setNumberOfLines(0);
}

void ZYHomeCell::setFood(const ZYFood& food) {
    // The parts join the content view the first time the cell is filled (the content view is made
    // once the cell is owned).
    if (!m_headImageView->superview()) {
        contentView()->addSubview(m_headImageView);
        contentView()->addSubview(m_titleLB);
        contentView()->addSubview(m_infoLB);
    }
    ui::ImageLoader::setImageWithURL(*m_headImageView, food.InfoContentImgUrl, "512.png");
    m_titleLB->setText(food.InfoContentTitle);
    m_infoLB->setText(food.InfoContentSummary);
    setNeedsLayout();
}

double ZYHomeCell::loadCellHeightWithDict(const void*) {
    const double width = ui::Screen::width();
    // The formula alone would give about 76 at a width of 320; at 375 it gives about 89.
    return width == 320 ? 100 : width * 135 / 568;
}

void ZYHomeCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    m_headImageView->setFrame({10, 10, 80, 100});
    const double textX = 10 + 80 + 10;
    m_titleLB->setFrame({textX, 10, width - textX - 10, 15});
    // In a cell 320 wide the text column starts at 100 and is 210 wide, and the summary runs from
    // 33 to 83.
    m_infoLB->setFrame({textX, 10 + 15 + 8, width - textX - 10, 50});
}
