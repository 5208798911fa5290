/*
 * Builds the parts of a tree row once and leaves to the layout pass what depends on the row's real
 * size. The name label and the sign get fixed frames in the constructor, the button and its image
 * get theirs in layoutSubviews, and the count label is left without a frame here.
 */
#include "client/QuestionBank/Practice/ETTableViewCell.h"

#include "platform/ui/Screen.h"

ETTableViewCell::ETTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    m_rightButton = std::make_shared<DownloadBtn>();
    m_rightImageView = std::make_shared<ui::ImageView>();
    m_rightImageView->setImage(ui::Image::named("doing_exercise_icon@2x.png"));
    // As a child of the button, the image is placed in the button's coordinates, not the cell's.
    m_rightButton->addSubview(m_rightImageView);

    m_contextLabel = std::make_shared<ui::Label>(ui::scaleRect(29, 0, 200, 53));
    m_contextLabel->setFont(ui::Font::system(16));
    m_tiLabel = std::make_shared<ui::Label>();
    m_tiLabel->setFont(ui::Font::system(10));
    m_tiLabel->setTextColor(ui::Color::rgb(170, 170, 170));
    m_iconView = std::make_shared<ui::ImageView>(
        ui::Rect(ui::scaleWidth(7.5), ui::scaleHeight(18), ui::scaleWidth(14), ui::scaleWidth(14)));
    m_iconView->setImage(ui::Image::named("plus_icon@3x.png"));

    // The cell cannot adopt views while it is being made; its content view can.
    const auto& content = contentView();
    content->addSubview(m_rightButton);
    content->addSubview(m_contextLabel);
    content->addSubview(m_tiLabel);
    content->addSubview(m_iconView);
}

void ETTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect b = bounds();
    const double w = ui::scaleWidth(44);
    const double h = ui::scaleHeight(44);
    m_rightButton->setFrame({b.width() - 1 - w, (b.height() - h) / 2, w, h});
    // The image keeps 18 points to the cell's right edge, centred on the button.
    m_rightImageView->setFrame({w - (18 - 1) - 19, (h - 19) / 2, 19, 19});
}
