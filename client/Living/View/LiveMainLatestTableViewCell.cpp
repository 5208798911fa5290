/*
 * Builds a row 120 high with fixed frames, computed once from the screen width, and passes taps on
 * its button to the delegate. The two captions are written here for good; picture, names, title
 * and status stay empty until the row is filled through the accessors.
 */
#include "client/Living/View/LiveMainLatestTableViewCell.h"

#include "platform/ui/Screen.h"

namespace {

std::shared_ptr<ui::Label> label(ui::Rect frame, ui::Font font, ui::Color color = ui::Color::black()) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(std::move(font));
    made->setTextColor(color);
    return made;
}

} // namespace

LiveMainLatestTableViewCell::LiveMainLatestTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {
    const double width = ui::Screen::width();
    const ui::Color accent = ui::Color::rgb(91, 181, 215);
    setSelectionStyle(ui::CellSelectionStyle::None);
    m_livingView = std::make_shared<ui::View>(ui::Rect(0, 0, width, 120));
    m_livingView->setUserInteractionEnabled(true);
    m_livingImage = std::make_shared<ui::ImageView>(ui::Rect(10, 15, 135, 90));
    // Starting at x 155, a width of screen less 165 leaves 10 free at the right edge: 155 wide on
    // a screen of 320.
    m_liveLatesTime = label({155, 10, width - 165, 20}, ui::Font::system(11), accent);
    m_liveTitle = label({155, 30, width - 160, 20}, ui::Font::named("Helvetica-boldOblique", 13));
    m_teacher = label({155, 50, 30, 20}, ui::Font::system(12));
    m_teacher->setText("讲师:");
    m_teacherName = label({185, 50, 80, 20}, ui::Font::system(12), accent);
    m_separator = std::make_shared<ui::View>(ui::Rect(250, 55, 1, 10));
    m_separator->setBackgroundColor(ui::Color::rgb(165, 165, 165));
    m_classType = label({257, 50, 30, 20}, ui::Font::system(12));
    m_classType->setText("类别:");
    m_classTypeName = label({287, 50, 40, 20}, ui::Font::system(12), accent);
    m_livingBtn = std::make_shared<ui::Button>(ui::Rect(155, 75, 100, 25));
    // Half the button's height of 25, which makes the ends round; clipping cuts the background
    // image to that shape.
    m_livingBtn->setCornerRadius(12.5);
    m_livingBtn->setClipsToBounds(true);
    m_livingBtn->setFont(ui::Font::system(12));
    // The handler captures a plain this: an owning pointer cannot be had inside the constructor,
    // and the cell and its button would then keep each other alive.
    m_livingBtn->addTarget(
        this, [this](ui::Control&) { liveButtonAction(); }, ui::ControlEvent::TouchUpInside);

    contentView()->addSubview(m_livingView);
    // A braced list in a range-for needs one element type, so labels, image and button are
    // converted to view pointers; m_separator already is one.
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(m_livingImage), std::shared_ptr<ui::View>(m_liveLatesTime),
          std::shared_ptr<ui::View>(m_liveTitle), std::shared_ptr<ui::View>(m_teacher),
          std::shared_ptr<ui::View>(m_teacherName), m_separator, std::shared_ptr<ui::View>(m_classType),
          std::shared_ptr<ui::View>(m_classTypeName), std::shared_ptr<ui::View>(m_livingBtn)})
        m_livingView->addSubview(part);
}

void LiveMainLatestTableViewCell::liveButtonAction() {
    // With no delegate set, or one already destroyed, the tap is dropped. The title is read at the
    // tap, so it is the one the last stage update left on the button.
    if (auto listener = m_delegate.lock())
        listener->buttonActionWithSection(m_section, m_row, m_livingBtn->currentTitle());
}
