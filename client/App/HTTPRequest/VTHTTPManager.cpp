#include "client/App/HTTPRequest/VTHTTPManager.h"

namespace {

using Kind = CatalogueRow::Kind;

} // namespace

const std::vector<CatalogueRow>& VTHTTPManager::catalogue() {
    static const std::vector<CatalogueRow> kRows = {
        {"GetStateshowHud", "AppActionName.asmx/GetPublicLogin", Kind::None, "", {}, false, {}, {}},
        {"GetButtonStatusshowHud", "AppActionName.asmx/GetButtonStatus", Kind::None, "", {}, false, {}, {}},
        {"getMobileVerifyCodeWithMobile",
         "StudentWebService.asmx/SendRegCheckMsg",
         Kind::Plain,
         "Mobile",
         {},
         false,
         {},
         {}},
        {"customerLoginWithSName",
         "StudentWebService.asmx/CheckLoginTwo",
         Kind::ParamText,
         "Student",
         {"SName", "SPassword"},
         true,
         {},
         {}},
        {"customerRegisterWithSRealName",
         "StudentWebService.asmx/CheckRegisterTwo",
         Kind::ParamText,
         "Student",
         {"SRealName", "STelephone", "SPassword"},
         true,
         {},
         {}},
        {"findPswWithType",
         "StudentWebService.asmx/SNameOrSTelephoneExistence",
         Kind::ParamText,
         "Student",
         {"Type", "Code"},
         false,
         {},
         {}},
        {"checkPswWithType",
         "StudentWebService.asmx/ChangeUserPass",
         Kind::ParamText,
         "Student",
         {"Type", "Code", "SPassword"},
         false,
         {},
         {}},
        {"getMyclassWithStudent", "ClassService.asmx/GetMyClass", Kind::Plain, "Student", {}, false, {}, {}},
        {"getMyclassCourseWithClassId",
         "ClassService.asmx/GetMyClassCourse",
         Kind::Plain,
         "ClassId",
         {},
         false,
         {},
         {}},
        {"GetLessionUrlWithClassID",
         "ClassService.asmx/GetLessionIncodeUrl",
         Kind::ParamText,
         "Class",
         {"ClassID", "CourseID", "LessionID", "Student"},
         false,
         {},
         {}},
        {"GetMyCourseAndLessonWithCourseId",
         "ClassService.asmx/GetMyCourseAndLesson",
         Kind::Plain,
         "CourseId",
         {},
         false,
         {},
         {}},
        {"OpenID",
         "StudentWebService.asmx/CheckThirdAccountLogin",
         Kind::ParamText,
         "Student",
         {"OpenID", "ThirdType"},
         true,
         {},
         {}},
        {"Phone",
         "StudentWebService.asmx/BindUserThirdAccount",
         Kind::ParamText,
         "Student",
         {"UserName", "UserPwd", "OpenID", "ThirdType"},
         true,
         {},
         {}},
        {"UserRealName",
         "StudentWebService.asmx/BindNewUserThirdAccount",
         Kind::ParamText,
         "Student",
         {"UserRealName", "UserName", "UserPwd", "OpenID", "ThirdType"},
         true,
         {},
         {}},
    };
    return kRows;
}

std::shared_ptr<VTHTTPManager> VTHTTPManager::sharedInstance() {
    static const std::shared_ptr<VTHTTPManager> instance = makeInstance<VTHTTPManager>();
    return instance;
}

// The only manager that also takes replies labelled as HTML.
void VTHTTPManager::initSettings() {
    setAcceptableContentTypes({"text/plain", "text/html"});
}

void VTHTTPManager::GetStateshowHud(bool hud, Success success, Failure failure) {
    send("GetStateshowHud", {}, hud, std::move(success), std::move(failure));
}

void VTHTTPManager::GetButtonStatusshowHud(bool hud, Success success, Failure failure) {
    send("GetButtonStatusshowHud", {}, hud, std::move(success), std::move(failure));
}

void VTHTTPManager::getMobileVerifyCodeWithMobile(core::OptText mobile, bool hud, Success success,
                                                  Failure failure) {
    send("getMobileVerifyCodeWithMobile", {std::move(mobile)}, hud, std::move(success), std::move(failure));
}

void VTHTTPManager::customerLoginWithSName(core::OptText sName, core::OptText sPassword, bool hud,
                                           Success success, Failure failure) {
    send("customerLoginWithSName", {std::move(sName), std::move(sPassword)}, hud, std::move(success),
         std::move(failure));
}

void VTHTTPManager::customerRegisterWithSRealName(core::OptText sRealName, core::OptText sTelephone,
                                                  core::OptText sPassword, bool hud, Success success,
                                                  Failure failure) {
    send("customerRegisterWithSRealName", {std::move(sRealName), std::move(sTelephone), std::move(sPassword)},
         hud, std::move(success), std::move(failure));
}

void VTHTTPManager::findPswWithType(core::OptText type, core::OptText code, bool hud, Success success,
                                    Failure failure) {
    send("findPswWithType", {std::move(type), std::move(code)}, hud, std::move(success), std::move(failure));
}

void VTHTTPManager::checkPswWithType(core::OptText type, core::OptText code, core::OptText sPassword,
                                     bool hud, Success success, Failure failure) {
    send("checkPswWithType", {std::move(type), std::move(code), std::move(sPassword)}, hud,
         std::move(success), std::move(failure));
}

void VTHTTPManager::getMyclassWithStudent(core::OptText student, bool hud, Success success, Failure failure) {
    send("getMyclassWithStudent", {std::move(student)}, hud, std::move(success), std::move(failure));
}

void VTHTTPManager::getMyclassCourseWithClassId(core::OptText classId, bool hud, Success success,
                                                Failure failure) {
    send("getMyclassCourseWithClassId", {std::move(classId)}, hud, std::move(success), std::move(failure));
}

void VTHTTPManager::GetLessionUrlWithClassID(core::OptText classID, core::OptText courseID,
                                             core::OptText lessionID, core::OptText student, bool hud,
                                             Success success, Failure failure) {
    send("GetLessionUrlWithClassID",
         {std::move(classID), std::move(courseID), std::move(lessionID), std::move(student)}, hud,
         std::move(success), std::move(failure));
}

void VTHTTPManager::GetMyCourseAndLessonWithCourseId(core::OptText courseId, bool hud, Success success,
                                                     Failure failure) {
    send("GetMyCourseAndLessonWithCourseId", {std::move(courseId)}, hud, std::move(success),
         std::move(failure));
}

void VTHTTPManager::OpenID(core::OptText openID, core::OptText thirdType, bool hud, Success uccess,
                           Failure failure) {
    send("OpenID", {std::move(openID), std::move(thirdType)}, hud, std::move(uccess), std::move(failure));
}

void VTHTTPManager::Phone(core::OptText phone, core::OptText psw, core::OptText openID,
                          core::OptText thirdType, bool hud, Success uccess, Failure failure) {
    send("Phone", {std::move(phone), std::move(psw), std::move(openID), std::move(thirdType)}, hud,
         std::move(uccess), std::move(failure));
}

void VTHTTPManager::UserRealName(core::OptText userRealName, core::OptText phone, core::OptText userPwd,
                                 core::OptText openID, core::OptText thirdType, bool hud, Success uccess,
                                 Failure failure) {
    send("UserRealName",
         {std::move(userRealName), std::move(phone), std::move(userPwd), std::move(openID),
          std::move(thirdType)},
         hud, std::move(uccess), std::move(failure));
}
