/*
 * Turns one row of a course-list reply into a shared record, taking each value from the key that
 * bears the property's name.
 */
#include "client/Found/Model/ClassLiveModel.h"

std::shared_ptr<ClassLiveModel> ClassLiveModel::fromRow(const core::Value& row, bool withMaxPage) {
    auto model = std::make_shared<ClassLiveModel>();
    model->setC_ID(row["C_ID"]);
    model->setC_Name(row["C_Name"]);
    model->setNClass_PingjiaVal(row["NClass_PingjiaVal"]);
    model->setNClass_StudyPeople(row["NClass_StudyPeople"]);
    model->setC_StartTime(row["C_StartTime"]);
    model->setC_EndTime(row["C_EndTime"]);
    model->setTeachers(row["Teachers"]);
    model->setClassPic(row["ClassPic"]);
    model->setClassTypeStudyTime(row["ClassTypeStudyTime"]);
    model->setClassTypeSalePrice(row["ClassTypeSalePrice"]);
    model->setClassTypeIDVal(row["ClassTypeIDVal"]);
    // With the flag false, ClassMaxPage keeps its default-constructed Value even if the row
    // carries that key.
    if (withMaxPage) model->setClassMaxPage(row["ClassMaxPage"]);
    model->setProFileName(row["ProFileName"]);
    return model;
}
