/*
 * Builds and lays out a category row. The constructor creates the parts, the first layout pass
 * attaches them to one container, and each pass sets the frames again from the current bounds and
 * name text.
 */
#include "client/Found/View/ClassChooseViewCell.h"

#include "platform/ui/TextMetrics.h"

ClassChooseViewCell::ClassChooseViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      m_posiV(std::make_shared<ui::View>()), m_imgViewN(std::make_shared<ui::ImageView>()),
      m_name(std::make_shared<ui::Label>()), m_label(std::make_shared<ui::Label>()),
      m_bottomLine(std::make_shared<ui::View>()) {
    m_bottomLine->setBackgroundColor(ui::Color::rgb(235, 235, 235));
}

void ClassChooseViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // A container without a superview marks the first pass; later passes skip the block, so the
    // parts are attached once.
    if (!m_posiV->superview()) {
        contentView()->addSubview(m_posiV);
        for (const auto& part :
             {std::static_pointer_cast<ui::View>(m_imgViewN), std::static_pointer_cast<ui::View>(m_name),
              std::static_pointer_cast<ui::View>(m_label), m_bottomLine})
            m_posiV->addSubview(part);
    }
    const double w = bounds().width();
    const double h = bounds().height();
    m_posiV->setFrame({0, 0, w, h});
    m_imgViewN->setFrame({10, 10, 50, 50});
    // Half of the 50-point side, which makes the clipped square a circle.
    m_imgViewN->setCornerRadius(25);
    m_imgViewN->setClipsToBounds(true);
    // The name is as wide as its text measured at 14 points in a 100 x 40 box, plus 15.
    const double nameWidth = ui::textSize(m_name->text(), ui::Font::system(14), 100).width + 15;
    // A text measured 42 points wide gives a width of 57, so the count label starts at x = 117.
    m_name->setFrame({60, 20, nameWidth, 30});
    m_name->setNumberOfLines(0);
    m_name->setTextAlignment(ui::TextAlignment::Center);
    // Reads the name's frame, so it has to come after that frame is set.
    m_label->setFrame({m_name->frame().maxX(), 20, 50, 30});
    m_label->setTextColor(ui::Color::gray());
    m_bottomLine->setFrame({0, h - 1, w, 1});
}
