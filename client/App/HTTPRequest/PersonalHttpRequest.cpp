#include "client/App/HTTPRequest/PersonalHttpRequest.h"

namespace {

using Kind = CatalogueRow::Kind;

} // namespace

const std::vector<CatalogueRow>& PersonalHttpRequest::catalogue() {
    // clang-format off
    static const std::vector<CatalogueRow> kRows = {
        {"GetNowStatusListWithStudentID", "StudentWebService.asmx/GetNowStatusList", Kind::ParamText, "Student", {"StudentID"}, true, {}, {}},
        {"GetEducationListWithStudentID", "StudentWebService.asmx/GetEducationList", Kind::ParamText, "Student", {"StudentID"}, true, {}, {}},
        {"GetPapersTypeListWithStudentID", "StudentWebService.asmx/GetPapersTypeList", Kind::ParamText, "Student", {"StudentID"}, true, {}, {}},
        {"GetUserMainInfoWithStudentID", "StudentWebService.asmx/GetUserMainInfo", Kind::ParamText, "Student", {"StudentID"}, true, {}, {}},
        {"SetUserPasswordWithStudentID", "StudentWebService.asmx/SetUserPassword", Kind::ParamText, "Student", {"StudentID", "OldPassword", "NewPassword"}, true, {}, {}},
        {"SetUserRealNameWithStudentID", "StudentWebService.asmx/SetUserRealName", Kind::ParamText, "Student", {"StudentID", "NewRealName"}, true, {}, {}},
        {"SetUserNickNameWithStudentID", "StudentWebService.asmx/SetUserNickName", Kind::ParamText, "Student", {"StudentID", "NewNickName"}, true, {}, {}},
        {"SetUserIntroWithStudentID", "StudentWebService.asmx/SetUserIntro", Kind::ParamText, "Student", {"StudentID", "NewIntro"}, true, {}, {}},
        {"SetUserBirthdayWithStudentID", "StudentWebService.asmx/SetUserBirthday", Kind::ParamText, "Student", {"StudentID", "NewBirthday"}, true, {}, {}},
        {"SetUserAddressWithStudentID", "StudentWebService.asmx/SetUserAddress", Kind::ParamText, "Student", {"StudentID", "NewAddress"}, true, {}, {}},
        {"SetUserMailCodeWithStudentID", "StudentWebService.asmx/SetUserMailCode", Kind::ParamText, "Student", {"StudentID", "NewMailCode"}, true, {}, {}},
        {"SetUserQQWithStudentID", "StudentWebService.asmx/SetUserQQ", Kind::ParamText, "Student", {"StudentID", "NewQQ"}, true, {}, {}},
        {"SetUserPapersTypeWithStudentID", "StudentWebService.asmx/SetUserPapersType", Kind::ParamText, "Student", {"StudentID", "NewPapersType"}, true, {}, {}},
        {"SetUserPapersNumberWithStudentID", "StudentWebService.asmx/SetUserPapersNumber", Kind::ParamText, "Student", {"StudentID", "NewPapersNumber"}, true, {}, {}},
        {"SetUserNowStatusWithStudentID", "StudentWebService.asmx/SetUserNowStatus", Kind::ParamText, "Student", {"StudentID", "NewNowStatus"}, true, {}, {}},
        {"SetUserEducationWithStudentID", "StudentWebService.asmx/SetUserEducation", Kind::ParamText, "Student", {"StudentID", "NewEducation"}, true, {}, {}},
        {"GetAllProjectWithStudentID", "StudentWebService.asmx/GetAllProject", Kind::ParamText, "Student", {"StudentID"}, true, {}, {}},
        {"GetUserProjectWithStudentID", "StudentWebService.asmx/GetUserProject", Kind::ParamText, "Student", {"StudentID"}, true, {}, {}},
        {"SetUserProjectWithStudentID", "StudentWebService.asmx/SetUserProject", Kind::ParamText, "Student", {"StudentID", "NewProIDs"}, true, {}, {}},
        {"SendEmailMsgWithStudentID", "StudentWebService.asmx/SendEmailMsg", Kind::ParamText, "Student", {"StudentID", "NewEmail"}, true, {}, {}},
        {"SendPhoneMsgWithPhone", "StudentWebService.asmx/SendCheckMsgNomal", Kind::Plain, "Mobile", {}, true, {}, {}},
        {"SetUserEmailWithStudentID", "StudentWebService.asmx/SetUserEmail", Kind::ParamText, "Student", {"StudentID", "Password", "NewEmail"}, true, {0, 2, 1}, {}},
        {"SetUserPhoneWithStudentID", "StudentWebService.asmx/SetUserPhone", Kind::ParamText, "Student", {"StudentID", "Password", "NewPhone"}, true, {0, 2, 1}, {}},
    };
    // clang-format on
    return kRows;
}

std::shared_ptr<PersonalHttpRequest> PersonalHttpRequest::sharedInstance() {
    static const std::shared_ptr<PersonalHttpRequest> instance = makeInstance<PersonalHttpRequest>();
    return instance;
}

void PersonalHttpRequest::initSettings() {
    setAcceptableContentTypes({"text/plain"});
}

void PersonalHttpRequest::GetNowStatusListWithStudentID(core::OptText studentID, bool hud, Success success,
                                                        Failure failure) {
    send("GetNowStatusListWithStudentID", {std::move(studentID)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::GetEducationListWithStudentID(core::OptText studentID, bool hud, Success success,
                                                        Failure failure) {
    send("GetEducationListWithStudentID", {std::move(studentID)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::GetPapersTypeListWithStudentID(core::OptText studentID, bool hud, Success success,
                                                         Failure failure) {
    send("GetPapersTypeListWithStudentID", {std::move(studentID)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::GetUserMainInfoWithStudentID(core::OptText studentID, bool hud, Success success,
                                                       Failure failure) {
    send("GetUserMainInfoWithStudentID", {std::move(studentID)}, hud, std::move(success), std::move(failure));
}

void PersonalHttpRequest::SetUserPasswordWithStudentID(core::OptText studentID, core::OptText oldPassword,
                                                       core::OptText newPassword, bool hud, Success success,
                                                       Failure failure) {
    send("SetUserPasswordWithStudentID",
         {std::move(studentID), std::move(oldPassword), std::move(newPassword)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::SetUserRealNameWithStudentID(core::OptText studentID, core::OptText realName,
                                                       bool hud, Success success, Failure failure) {
    send("SetUserRealNameWithStudentID", {std::move(studentID), std::move(realName)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::SetUserNickNameWithStudentID(core::OptText studentID, core::OptText nickName,
                                                       bool hud, Success success, Failure failure) {
    send("SetUserNickNameWithStudentID", {std::move(studentID), std::move(nickName)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::SetUserIntroWithStudentID(core::OptText studentID, core::OptText intro, bool hud,
                                                    Success success, Failure failure) {
    send("SetUserIntroWithStudentID", {std::move(studentID), std::move(intro)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::SetUserBirthdayWithStudentID(core::OptText studentID, core::OptText birthday,
                                                       bool hud, Success success, Failure failure) {
    send("SetUserBirthdayWithStudentID", {std::move(studentID), std::move(birthday)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::SetUserAddressWithStudentID(core::OptText studentID, core::OptText address,
                                                      bool hud, Success success, Failure failure) {
    send("SetUserAddressWithStudentID", {std::move(studentID), std::move(address)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::SetUserMailCodeWithStudentID(core::OptText studentID, core::OptText mailCode,
                                                       bool hud, Success success, Failure failure) {
    send("SetUserMailCodeWithStudentID", {std::move(studentID), std::move(mailCode)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::SetUserQQWithStudentID(core::OptText studentID, core::OptText QQ, bool hud,
                                                 Success success, Failure failure) {
    send("SetUserQQWithStudentID", {std::move(studentID), std::move(QQ)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::SetUserPapersTypeWithStudentID(core::OptText studentID, core::OptText papersType,
                                                         bool hud, Success success, Failure failure) {
    send("SetUserPapersTypeWithStudentID", {std::move(studentID), std::move(papersType)}, hud,
         std::move(success), std::move(failure));
}

void PersonalHttpRequest::SetUserPapersNumberWithStudentID(core::OptText studentID,
                                                           core::OptText papersNumber, bool hud,
                                                           Success success, Failure failure) {
    send("SetUserPapersNumberWithStudentID", {std::move(studentID), std::move(papersNumber)}, hud,
         std::move(success), std::move(failure));
}

void PersonalHttpRequest::SetUserNowStatusWithStudentID(core::OptText studentID, core::OptText nowStatus,
                                                        bool hud, Success success, Failure failure) {
    send("SetUserNowStatusWithStudentID", {std::move(studentID), std::move(nowStatus)}, hud,
         std::move(success), std::move(failure));
}

void PersonalHttpRequest::SetUserEducationWithStudentID(core::OptText studentID, core::OptText education,
                                                        bool hud, Success success, Failure failure) {
    send("SetUserEducationWithStudentID", {std::move(studentID), std::move(education)}, hud,
         std::move(success), std::move(failure));
}

void PersonalHttpRequest::GetAllProjectWithStudentID(core::OptText studentID, bool hud, Success success,
                                                     Failure failure) {
    send("GetAllProjectWithStudentID", {std::move(studentID)}, hud, std::move(success), std::move(failure));
}

void PersonalHttpRequest::GetUserProjectWithStudentID(core::OptText studentID, bool hud, Success success,
                                                      Failure failure) {
    send("GetUserProjectWithStudentID", {std::move(studentID)}, hud, std::move(success), std::move(failure));
}

void PersonalHttpRequest::SetUserProjectWithStudentID(core::OptText studentID, core::OptText proID, bool hud,
                                                      Success success, Failure failure) {
    send("SetUserProjectWithStudentID", {std::move(studentID), std::move(proID)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::SendEmailMsgWithStudentID(core::OptText studentID, core::OptText email, bool hud,
                                                    Success success, Failure failure) {
    send("SendEmailMsgWithStudentID", {std::move(studentID), std::move(email)}, hud, std::move(success),
         std::move(failure));
}

void PersonalHttpRequest::SendPhoneMsgWithPhone(core::OptText phone, bool hud, Success success,
                                                Failure failure) {
    send("SendPhoneMsgWithPhone", {std::move(phone)}, hud, std::move(success), std::move(failure));
}

void PersonalHttpRequest::SetUserEmailWithStudentID(core::OptText studentID, core::OptText email,
                                                    core::OptText password, bool hud, Success success,
                                                    Failure failure) {
    send("SetUserEmailWithStudentID", {std::move(studentID), std::move(email), std::move(password)}, hud,
         std::move(success), std::move(failure));
}

void PersonalHttpRequest::SetUserPhoneWithStudentID(core::OptText studentID, core::OptText telphone,
                                                    core::OptText password, bool hud, Success success,
                                                    Failure failure) {
    send("SetUserPhoneWithStudentID", {std::move(studentID), std::move(telphone), std::move(password)}, hud,
         std::move(success), std::move(failure));
}
