#pragma once

#include "client/QuestionBank/Review/JieXiModel.h"

// The record of the wrong-answer analysis: the same fields, filled the same way, as JieXiModel.
class ErrorModel : public JieXiModel {
public:
    using JieXiModel::JieXiModel;
};
