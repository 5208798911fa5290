#include "client/QuestionBank/Review/PaperRowParts.h"

namespace paperrow {

std::shared_ptr<ui::Label> label(ui::Rect frame, double fontSize, double alpha) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(ui::Font::system(fontSize));
    label->setAlpha(alpha);
    return label;
}

std::shared_ptr<ui::ImageView> divider(ui::Rect frame) {
    auto rule = std::make_shared<ui::ImageView>(frame);
    rule->setBackgroundColor(ui::Color::rgb(204, 204, 204));
    return rule;
}

} // namespace paperrow
