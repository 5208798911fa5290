/*
 * Makes the row's views once and rewrites their contents for each entry shown. loadCellWithDict
 * writes to views that creatSubViews makes, so the views must exist before the first load.
 */
#include "client/QuestionBank/Practice/MoreFunctionViewCell.h"

#include "platform/ui/Screen.h"

std::shared_ptr<MoreFunctionViewCell> MoreFunctionViewCell::make(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<MoreFunctionViewCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
    // This waits for the finished object: a virtual call made inside a base constructor would not
    // reach this class's override.
    cell->setUp();
    return cell;
}

void MoreFunctionViewCell::creatSubViews() {
    const double w = ui::Screen::width();
    const auto s = [](double v) { return ui::scaleWidth(v); };
    m_leftImgView = std::make_shared<ui::ImageView>(ui::Rect(25, s(7), s(16), s(36)));
    m_leftImgView->setContentMode(ui::ContentMode::ScaleAspectFit);
    m_titleLbl = std::make_shared<ui::Label>(ui::Rect(60, s(7), w - 120, s(36)));
    m_titleLbl->setFont(ui::Font::system(14));
    // The title ends at 60 + w - 120 = w - 60, which leaves 5 points before the count.
    m_countTitleLbl = std::make_shared<ui::Label>(ui::Rect(w - 55, s(7), 30, s(36)));
    m_countTitleLbl->setFont(ui::Font::system(14));
    auto line = std::make_shared<ui::View>(ui::Rect(0, s(49), w, s(1)));
    line->setBackgroundColor(ui::Color::rgb(204, 204, 204));
    const auto& content = contentView();
    content->addSubview(m_leftImgView);
    content->addSubview(m_titleLbl);
    content->addSubview(m_countTitleLbl);
    content->addSubview(line);
}

void MoreFunctionViewCell::loadCellWithDict(const core::Value& dict) {
    // Missing values become empty ones instead of being skipped, or a reused row would keep the
    // former entry's icon or text.
    m_leftImgView->setImage(ui::Image::named(dict["Image"].isString() ? dict["Image"].string() : ""));
    m_titleLbl->setText(dict["Title"].isNothing() ? "" : dict["Title"].text());
    m_countTitleLbl->setText(dict["CountTitle"].isNothing() ? "" : dict["CountTitle"].text());
    m_countTitleLbl->setAlpha(0.5);
}
