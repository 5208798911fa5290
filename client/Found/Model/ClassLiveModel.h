#pragma once

#include "platform/core/Value.h"

#include <memory>

// One course of a course list, as one row of the course-list reply: each property keeps the reply
// value of the key of the same name unchanged (missing when the row lacks it). ClassTypePrice is
// never filled; ClassMaxPage only by the rows of a first page.
class ClassLiveModel {
public:
    const core::Value& C_ID() const { return m_C_ID; }
    void setC_ID(core::Value v) { m_C_ID = std::move(v); }
    const core::Value& C_Name() const { return m_C_Name; }
    void setC_Name(core::Value v) { m_C_Name = std::move(v); }
    const core::Value& NClass_PingjiaVal() const { return m_NClass_PingjiaVal; }
    void setNClass_PingjiaVal(core::Value v) { m_NClass_PingjiaVal = std::move(v); }
    const core::Value& NClass_StudyPeople() const { return m_NClass_StudyPeople; }
    void setNClass_StudyPeople(core::Value v) { m_NClass_StudyPeople = std::move(v); }
    const core::Value& C_StartTime() const { return m_C_StartTime; }
    void setC_StartTime(core::Value v) { m_C_StartTime = std::move(v); }
    const core::Value& C_EndTime() const { return m_C_EndTime; }
    void setC_EndTime(core::Value v) { m_C_EndTime = std::move(v); }
    const core::Value& Teachers() const { return m_Teachers; }
    void setTeachers(core::Value v) { m_Teachers = std::move(v); }
    const core::Value& ClassTypeIDVal() const { return m_ClassTypeIDVal; }
    void setClassTypeIDVal(core::Value v) { m_ClassTypeIDVal = std::move(v); }
    const core::Value& ClassTypeStudyTime() const { return m_ClassTypeStudyTime; }
    void setClassTypeStudyTime(core::Value v) { m_ClassTypeStudyTime = std::move(v); }
    const core::Value& ClassTypePrice() const { return m_ClassTypePrice; }
    void setClassTypePrice(core::Value v) { m_ClassTypePrice = std::move(v); }
    const core::Value& ClassTypeSalePrice() const { return m_ClassTypeSalePrice; }
    void setClassTypeSalePrice(core::Value v) { m_ClassTypeSalePrice = std::move(v); }
    const core::Value& ClassPic() const { return m_ClassPic; }
    void setClassPic(core::Value v) { m_ClassPic = std::move(v); }
    const core::Value& ClassMaxPage() const { return m_ClassMaxPage; }
    void setClassMaxPage(core::Value v) { m_ClassMaxPage = std::move(v); }
    const core::Value& ProFileName() const { return m_ProFileName; }
    void setProFileName(core::Value v) { m_ProFileName = std::move(v); }

    // A record of one reply row; withMaxPage: the row answers a first page, so ClassMaxPage is kept.
    static std::shared_ptr<ClassLiveModel> fromRow(const core::Value& row, bool withMaxPage);

private:
    core::Value m_C_ID;
    core::Value m_C_Name;
    core::Value m_NClass_PingjiaVal;
    core::Value m_NClass_StudyPeople;
    core::Value m_C_StartTime;
    core::Value m_C_EndTime;
    core::Value m_Teachers;
    core::Value m_ClassTypeIDVal;
    core::Value m_ClassTypeStudyTime;
    core::Value m_ClassTypePrice;
    core::Value m_ClassTypeSalePrice;
    core::Value m_ClassPic;
    core::Value m_ClassMaxPage;
    core::Value m_ProFileName;
};
