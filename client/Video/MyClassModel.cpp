/*
 * Turns parsed replies into records and works out the progress shown for a class. The values are
 * stored as they came and read as integers only in progressRatio(); percentText() builds on that
 * ratio, so the text and the progress bar agree.
 */
#include "client/Video/MyClassModel.h"

#include <cstdio>

rowModel::rowModel(const core::Value& dictionary)
    : m_L_ID(dictionary["L_ID"]), m_L_Name(dictionary["L_Name"]) {}

MyClassModel::MyClassModel(const core::Value& dictionary)
    : m_RsPercent(dictionary["RsPercent"]), m_C_ID(dictionary["C_ID"]), m_LCourseID(dictionary["LCourseID"]),
      m_LastLessoinID(dictionary["LastLessoinID"]), m_C_Name(dictionary["C_Name"]),
      m_ImageUrl(dictionary["ImageUrl"]), m_LastLessoin(dictionary["LastLessoin"]),
      m_TKCount(dictionary["TKCount"]), m_ZJSCount(dictionary["ZJSCount"]) {
    const core::Value& lessons = dictionary["Lesson"];
    // A missing or non-array Lesson still leaves a usable record, with an empty LessonArray.
    if (!lessons.isArray()) return;
    for (const auto& lesson : lessons.items())
        m_LessonArray.push_back(std::make_shared<rowModel>(lesson));
}

std::vector<std::shared_ptr<MyClassModel>> MyClassModel::listFromReply(const core::Value& reply) {
    std::vector<std::shared_ptr<MyClassModel>> list;
    if (!reply.isArray()) return list;
    for (const auto& entry : reply.items())
        list.push_back(std::make_shared<MyClassModel>(entry));
    return list;
}

float MyClassModel::progressRatio() const {
    const auto total = m_ZJSCount.integerValue();
    // Without a total (a class whose lessons are not out yet) nothing is learnt, rather than NaN.
    if (total == 0) return 0;
    // Converted before dividing, since integer division would cut 1 / 4 to 0. The ratio is not
    // clamped: 1 of 4 gives 0.25 and "25%", 5 of 4 gives 1.25 and "125%".
    return static_cast<float>(m_TKCount.integerValue()) / static_cast<float>(total);
}

std::string MyClassModel::percentText() const {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", static_cast<double>(progressRatio() * 100.0f));
    return text;
}
