/*
 * Creates and styles the parts of a row once, and places them again on every layout pass. The
 * constructor gives no part a frame; layoutSubviews() derives the frames from the cell's current
 * bounds and the screen scale, so the grey band and the button follow the height the table gives
 * the row. Some offsets are plain points while others are scaled, so the two kinds must not be
 * mixed up when a part is moved.
 */
#include "client/Video/MyClassCell.h"

#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

namespace {

const ui::Color kGreyBand = ui::Color::rgb(246, 246, 246);

} // namespace

MyClassCell::MyClassCell()
    : TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      arrowImg(std::make_shared<ui::ImageView>()), titlleLab(std::make_shared<ui::Label>()),
      imgView(std::make_shared<ui::ImageView>()), digitalLab(std::make_shared<ui::Label>()),
      line(std::make_shared<ui::ImageView>()), jinDu(std::make_shared<ui::ProgressBar>()),
      contentLab(std::make_shared<ui::Label>()), footView(std::make_shared<ui::View>()),
      learnBtn(std::make_shared<ui::Button>()) {
    arrowImg->setImage(ui::Image::named("right_arrow@3x.png"));
    titlleLab->setFont(ui::Font::system(15));
    digitalLab->setFont(ui::Font::system(12));
    digitalLab->setAdjustsFontSizeToFitWidth(true);
    line->setBackgroundColor(kGreyBand);
    jinDu->setProgressTintColor(ui::Color::rgb(52, 201, 209));
    jinDu->setTrackTintColor(ui::Color::rgb(230, 230, 230));
    contentLab->setFont(ui::Font::system(12));
    contentLab->setNumberOfLines(2);
    contentLab->setTextColor(ui::Color::rgb(102, 102, 102));
    footView->setBackgroundColor(kGreyBand);
    learnBtn->setFont(ui::Font::system(14));
    learnBtn->setTitleColor(ui::Color::rgb(41, 204, 216));
    learnBtn->setCornerRadius(8);
    learnBtn->setClipsToBounds(true);
    learnBtn->setBorderWidth(1);
    learnBtn->setBorderColor(ui::Color::rgb(204, 204, 204));
    // Later parts lie over earlier ones where their frames overlap, so the order of this list
    // matters: the button comes last and stays on top.
    for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{
             arrowImg, titlleLab, imgView, digitalLab, line, jinDu, contentLab, footView, learnBtn})
        contentView()->addSubview(part);
}

void MyClassCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    const double foot = ui::scaleHeight(14);
    arrowImg->setFrame({ui::scaleWidth(300), 14, 13, 13});
    titlleLab->setFrame({10, 5, width / 2, 30});
    line->setFrame({0, 40, width, 1});
    const ui::Rect picture{10, 50, ui::scaleWidth(110), ui::scaleHeight(70)};
    imgView->setFrame(picture);
    // Shared left edge of the progress bar and the lesson text. At a scale of 1 the picture ends
    // at 120, so the edge is 130, and in a row 320 wide the text gets 320 - 130 - 10 = 180.
    const double right = picture.maxX() + 10;
    // Must be placed before the percentage label, whose x is read back from this frame.
    jinDu->setFrame({right, picture.origin.y + 10, ui::scaleWidth(150), ui::scaleHeight(4)});
    // A square of 20 design points: a percentage wider than that is drawn smaller.
    digitalLab->setFrame(
        {jinDu->frame().maxX() + 6, picture.origin.y + 2, ui::scaleWidth(20), ui::scaleHeight(20)});
    contentLab->setFrame({right, picture.origin.y + 20, width - right - 10, 32});
    footView->setFrame({0, height - foot, width, foot});
    const ui::Size button{ui::scaleWidth(73), ui::scaleHeight(30)};
    // Anchored to the bottom right corner: 12 from the right edge and 6 above the grey band,
    // whatever the row height.
    learnBtn->setFrame(
        {width - button.width - 12, height - foot - button.height - 6, button.width, button.height});
}
