#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "client/QuestionBank/Review/TureExamModel.h"

#include <memory>
#include <string>

// The parts the paper row cells are made of.
namespace paperrow {

// A label in the system font of the size, at the given opacity, in the default colour.
std::shared_ptr<ui::Label> label(ui::Rect frame, double fontSize, double alpha);
// A thin grey rule (red, green and blue 0.8).
std::shared_ptr<ui::ImageView> divider(ui::Rect frame);

// The status icon of a paper: handed in, started or not answered.
std::string statusIcon(const TureExamModel& paper);
// A rate written as a whole percentage of its leading number: "0.85" gives "85%".
std::string wholePercent(const core::Value& rate);
// "正确率: %@, (平均: %@)" of the two rates as they are sent.
std::string ratesAsSent(const TureExamModel& paper);
// The same of the two rates as whole percentages.
std::string ratesAsPercent(const TureExamModel& paper);
// The daily mark of a handed-in paper answered all right ("right@2x.png") or all wrong
// ("error2@3x.png"); none for any other paper.
std::string dailyMark(const TureExamModel& paper);

} // namespace paperrow
