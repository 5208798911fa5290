/*
 * Builds a lesson row whose icon sits inside the button, so a tap on the icon area reaches the
 * button and not the row. The subviews are made once in the constructor, placed on each layout
 * pass, and filled by setZyRowModel whenever the row gets a lesson.
 */
#include "client/Video/SectionTableViewCell.h"

#include "client/Video/VideoTexts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

SectionTableViewCell::SectionTableViewCell(std::string reuseIdentifier)
    : TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)),
      leftContentLB(std::make_shared<ui::Label>()), rightButton(std::make_shared<RightBtn>()),
      rightImageView(std::make_shared<ui::ImageView>()) {
    leftContentLB->setFont(ui::Font::system(16));
    rightImageView->setImage(ui::Image::named("download_icon@2x.png"));
    rightButton->addSubview(rightImageView);
    contentView()->addSubview(leftContentLB);
    contentView()->addSubview(rightButton);
}

void SectionTableViewCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const ui::Size size = bounds().size;
    leftContentLB->setFrame({20, 0, ui::scaleWidth(245), ui::scaleHeight(53)});
    const double buttonWidth = ui::scaleWidth(76);
    // The icon is placed in the button's coordinates, so the row width cancels out: with a button
    // 76 wide, iconX is 76 + 1 - 47 = 30.
    rightButton->setFrame({size.width - buttonWidth - 1, 0, buttonWidth, size.height});
    // The icon's right edge 20 points from the row's right edge, centred vertically.
    const double iconX = size.width - 20 - 27 - rightButton->frame().origin.x;
    rightImageView->setFrame({iconX, (size.height - 27) / 2, 27, 27});
}

void SectionTableViewCell::setZyRowModel(const rowModel& lesson) {
    leftContentLB->setText(VideoTexts::spacedTitle(lesson.L_Name()));
    // A mark other than 1 or 0 leaves the image as it was.
    const auto mark = core::Value(lesson.downLoadProgressStr().value_or("")).integerValue();
    if (mark == 1)
        rightImageView->setImage(ui::Image::named("player_icon@2x.png"));
    else if (mark == 0)
        rightImageView->setImage(ui::Image::named("download_icon@2x.png"));
}
