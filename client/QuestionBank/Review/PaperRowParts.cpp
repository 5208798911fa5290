/*
 * Makes the small views and the texts that the paper rows share, so that the past-paper and
 * history rows draw and word them alike. Nothing is kept between calls: a caller gets a new view
 * to place, or a string built from the paper it passes in.
 */
#include "client/QuestionBank/Review/PaperRowParts.h"

#include <cstdio>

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

std::string statusIcon(const TureExamModel& paper) {
    if (paper.isSubmitted()) return "finishans_icon@2x.png";
    if (paper.isStarted()) return "ongoingans_icon@2x.png";
    return "notans_icon@2x.png";
}

std::string wholePercent(const core::Value& rate) {
    // A string is read by its leading number, other values directly; 0.856 times 100 is then
    // rounded by "%.0f" to "86%".
    const double number = rate.isString() ? core::leadingDouble(rate.string()) : rate.doubleValue();
    char text[64];
    std::snprintf(text, sizeof text, "%.0f%%", number * 100);
    return text;
}

std::string ratesAsSent(const TureExamModel& paper) {
    return "正确率: " + paper.RightPercent().text() + ", (平均: " + paper.AverageRightPercent().text() + ")";
}

std::string ratesAsPercent(const TureExamModel& paper) {
    return "正确率: " + wholePercent(paper.RightPercent()) +
           ", (平均: " + wholePercent(paper.AverageRightPercent()) + ")";
}

std::string dailyMark(const TureExamModel& paper) {
    if (!paper.isSubmitted()) return {};
    // The match is on the exact text, so "100%" without the decimals gets no mark.
    const std::string rate = paper.RightPercent().text();
    if (rate == "100.00%") return "right@2x.png";
    if (rate == "0.00%") return "error2@3x.png";
    return {};
}

} // namespace paperrow
