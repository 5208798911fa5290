#pragma once

#include "platform/core/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One lesson of a chapter.
class rowModel {
public:
    rowModel() = default;
    // Copies L_ID and L_Name of one element of a chapter's Lesson array.
    explicit rowModel(const core::Value& dictionary);

    const core::Value& L_ID() const { return m_L_ID; }
    void setL_ID(core::Value value) { m_L_ID = std::move(value); }
    const core::Value& L_Name() const { return m_L_Name; }
    void setL_Name(core::Value value) { m_L_Name = std::move(value); }
    // The hosted-video id, once the lesson list asked for it.
    const std::optional<std::string>& V_id() const { return m_V_id; }
    void setV_id(std::optional<std::string> id) { m_V_id = std::move(id); }
    // "1" when a finished download carries the lesson's title, "0" when none does; unset before.
    const std::optional<std::string>& downLoadProgressStr() const { return m_downLoadProgressStr; }
    void setDownLoadProgressStr(std::optional<std::string> mark) { m_downLoadProgressStr = std::move(mark); }
    // The file of that finished download.
    const std::optional<std::string>& videoPath() const { return m_videoPath; }
    void setVideoPath(std::optional<std::string> path) { m_videoPath = std::move(path); }

private:
    core::Value m_L_ID;
    core::Value m_L_Name;
    std::optional<std::string> m_V_id;
    std::optional<std::string> m_downLoadProgressStr;
    std::optional<std::string> m_videoPath;
};

// One entry of the class, course or chapter replies: the values under the keys of the same names, as
// the reply holds them (a missing key stays missing), and the lessons of a chapter.
class MyClassModel {
public:
    MyClassModel() = default;
    explicit MyClassModel(const core::Value& dictionary);
    // The records of a reply that should be an array, in reply order; anything else gives none.
    static std::vector<std::shared_ptr<MyClassModel>> listFromReply(const core::Value& reply);

    const core::Value& RsPercent() const { return m_RsPercent; }
    const core::Value& C_ID() const { return m_C_ID; }
    const core::Value& LCourseID() const { return m_LCourseID; }
    const core::Value& LastLessoinID() const { return m_LastLessoinID; }
    const core::Value& C_Name() const { return m_C_Name; }
    const core::Value& ImageUrl() const { return m_ImageUrl; }
    const core::Value& LastLessoin() const { return m_LastLessoin; }
    const core::Value& TKCount() const { return m_TKCount; }
    const core::Value& ZJSCount() const { return m_ZJSCount; }
    std::vector<std::shared_ptr<rowModel>>& LessonArray() { return m_LessonArray; }
    const std::vector<std::shared_ptr<rowModel>>& LessonArray() const { return m_LessonArray; }

    // The learning progress TKCount / ZJSCount in single precision; 0 when there is no total.
    float progressRatio() const;
    // The progress as the row shows it: "%.0f%%" of the ratio times 100.
    std::string percentText() const;

private:
    core::Value m_RsPercent;
    core::Value m_C_ID;
    core::Value m_LCourseID;
    core::Value m_LastLessoinID;
    core::Value m_C_Name;
    core::Value m_ImageUrl;
    core::Value m_LastLessoin;
    core::Value m_TKCount;
    core::Value m_ZJSCount;
    std::vector<std::shared_ptr<rowModel>> m_LessonArray;
};
