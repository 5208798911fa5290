/*
 * Lays out an open-class row with two picture buttons side by side, each carrying its own name
 * label. The constructor sets the fixed texts and colours, and layoutSubviews attaches the shown
 * parts once and places them on each pass. The page fills in the pictures and names and passes the
 * label heights through setLabelHeights, which only stores them until the next layout.
 */
#include "client/Found/View/SecondViewCell.h"

#include "platform/ui/Screen.h"

SecondViewCell::SecondViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_bigView(std::make_shared<ui::View>()), m_titleH(std::make_shared<ui::Label>()),
      m_leftButton(std::make_shared<ui::Button>()), m_reightButton(std::make_shared<ui::Button>()),
      m_leftLabel(std::make_shared<ui::Label>()), m_reightLabel(std::make_shared<ui::Label>()),
      m_moreImg(std::make_shared<ui::ImageView>()), m_moreLabel(std::make_shared<ui::Label>()),
      m_moreButton(std::make_shared<ui::Button>()), m_bottomLine(std::make_shared<ui::View>()) {
    m_bigView->setBackgroundColor(ui::Color::white());
    m_titleH->setText("最新公开课");
    m_titleH->setFont(ui::Font::boldSystem(14));
    m_titleH->setBackgroundColor(ui::Color::white());
    for (const auto& button : {m_leftButton, m_reightButton}) {
        // Clipping goes with the radius, so that the picture and the name label are cut at the
        // rounded corners.
        button->setCornerRadius(10);
        button->setClipsToBounds(true);
    }
    for (const auto& label : {m_leftLabel, m_reightLabel}) {
        label->setTextColor(ui::Color::white());
        label->setBackgroundColor(ui::Color::clear());
    }
    m_moreImg->setBackgroundColor(ui::Color::red());
    m_moreLabel->setText("more");
    m_moreLabel->setFont(ui::Font::system(12));
    m_moreLabel->setTextColor(ui::Color::gray());
    m_moreButton->setBackgroundColor(ui::Color::white());
    m_moreButton->setBackgroundImage(ui::Image::named("more2_home@2x.png"));
    m_bottomLine->setBackgroundColor(ui::Color::rgb(235, 235, 235));
}

void SecondViewCell::setLabelHeights(double left, double right) {
    m_leftHeight = left;
    m_rightHeight = right;
    // Without this request the new heights would wait for some other cause of layout.
    setNeedsLayout();
}

void SecondViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Guards against joining the parts again on later passes.
    if (!m_bigView->superview()) {
        contentView()->addSubview(m_bigView);
        m_bigView->addSubview(m_titleH);
        m_bigView->addSubview(m_leftButton);
        m_bigView->addSubview(m_reightButton);
        // Each label is a child of its button, so its frame is in the button's coordinates and
        // moves with it.
        m_leftButton->addSubview(m_leftLabel);
        m_reightButton->addSubview(m_reightLabel);
        m_bigView->addSubview(m_moreButton);
        contentView()->addSubview(m_bottomLine);
    }
    const double w = bounds().width();
    const double h = bounds().height();
    const double screenWidth = ui::Screen::width();
    m_bigView->setFrame({0, 0, w, h});
    m_titleH->setFrame({10, 4, w / 2, 20});
    // The 15 is the outer margin of 10 plus half the gap of 10. With cell and screen both 320 wide
    // the buttons are 145 wide, at 10 to 155 and 165 to 310.
    const double buttonWidth = screenWidth / 2 - 15;
    // A row 160 high gives pictures of 110, from 29 to 139, clear of the bottom line at 157.
    const double buttonHeight = 11 * h / 16;
    m_leftButton->setFrame({10, 4 + 20 + 5, buttonWidth, buttonHeight});
    m_reightButton->setFrame({w - 10 - buttonWidth, 4 + 20 + 5, buttonWidth, buttonHeight});
    // The names lie inside the pictures, on their bottom edge.
    m_leftLabel->setFrame({10, buttonHeight - m_leftHeight, buttonWidth - 20, m_leftHeight});
    // With the default height of 30 and a picture of 110, the name covers 80 to 110; a taller text
    // grows upward.
    m_reightLabel->setFrame({10, buttonHeight - m_rightHeight, buttonWidth - 20, m_rightHeight});
    m_moreButton->setFrame({w - 10 - 20, 8, 20, 8});
    m_bottomLine->setFrame({0, h - 3, screenWidth, 3});
}
