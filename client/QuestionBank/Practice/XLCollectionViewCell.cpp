/*
 * Builds a project tile of 90 by 45 scaled units with two labels and a hidden button of the same
 * size.
 */
#include "client/QuestionBank/Practice/XLCollectionViewCell.h"

#include "platform/ui/Screen.h"

XLCollectionViewCell::XLCollectionViewCell() : ui::CollectionViewCell(ui::scaleRect(0, 0, 90, 45)) {
    m_oneLabel = std::make_shared<ui::Label>();
    m_oneLabel->setFont(ui::Font::system(10));
    m_oneLabel->setTextColor(ui::Color::rgb(145, 145, 145));
    // Zero lines means no limit, so a long text wraps within the frame the owner sets.
    m_oneLabel->setNumberOfLines(0);
    m_twoLabel = std::make_shared<ui::Label>();
    m_twoLabel->setFont(ui::Font::system(16));
    m_twoLabel->setTextColor(ui::Color::rgb(85, 85, 85));
    m_twoLabel->setNumberOfLines(0);
    m_tjBtn = std::make_shared<ui::Button>(ui::scaleRect(0, 0, 90, 45));
    m_tjBtn->setBackgroundImage(ui::Image::named("plus@2x.png"));
    m_tjBtn->setHidden(true);
    const auto& content = contentView();
    content->addSubview(m_oneLabel);
    content->addSubview(m_twoLabel);
    // Added last, so that once shown it lies over both labels.
    content->addSubview(m_tjBtn);
}
