/*
 * Turns typed method calls into table-driven requests. The rows hold an operation name, a service
 * path and the parameter names, and a method pairs its row with the values and hands both to
 * send(). Row and method form one contract: values are listed in the order of the row's keys, and
 * nothing here compares the two lists, so change them together. The table g_rows is shared state,
 * filled during static initialisation and exposed through catalogue().
 */
#include "client/App/HTTPRequest/VTHTTPManager.h"

namespace {

// Must stay above the rows. Variables of one source file are initialised in order of definition,
// and the rows call add() on this table while they are initialised, so a row placed higher would
// use it before its constructor ran.
Catalogue g_rows;

// clang-format off
const CatalogueRow& kGetStateshowHud = g_rows.add({.operation = "GetStateshowHud", .path = "AppActionName.asmx/GetPublicLogin"});
// Neither field nor keys, because the method passes an empty value list.
const CatalogueRow& kGetButtonStatusshowHud = g_rows.add({.operation = "GetButtonStatusshowHud", .path = "AppActionName.asmx/GetButtonStatus"});
// One value needs no keys: the method sends {mobile} and field alone carries the name "Mobile".
const CatalogueRow& kGetMobileVerifyCodeWithMobile = g_rows.add({.operation = "getMobileVerifyCodeWithMobile", .path = "StudentWebService.asmx/SendRegCheckMsg", .field = "Mobile"});
// Designated initialisers have to follow the member order of the struct, so isSigned stays behind
// keys. A member left out takes its default; isSigned is set on the rows that log in, register or
// bind a third-party account.
const CatalogueRow& kCustomerLoginWithSName = g_rows.add({.operation = "customerLoginWithSName", .path = "StudentWebService.asmx/CheckLoginTwo", .field = "Student", .keys = {"SName", "SPassword"}, .isSigned = true});
const CatalogueRow& kCustomerRegisterWithSRealName = g_rows.add({.operation = "customerRegisterWithSRealName", .path = "StudentWebService.asmx/CheckRegisterTwo", .field = "Student", .keys = {"SRealName", "STelephone", "SPassword"}, .isSigned = true});
// The recovery screen fills these keys with "S_Telephone" and the typed phone number, so Code
// carries the value to look up.
const CatalogueRow& kFindPswWithType = g_rows.add({.operation = "findPswWithType", .path = "StudentWebService.asmx/SNameOrSTelephoneExistence", .field = "Student", .keys = {"Type", "Code"}});
// Begins with the same two keys as the lookup above; the password is the third value and so
// belongs to SPassword.
const CatalogueRow& kCheckPswWithType = g_rows.add({.operation = "checkPswWithType", .path = "StudentWebService.asmx/ChangeUserPass", .field = "Student", .keys = {"Type", "Code", "SPassword"}});
const CatalogueRow& kGetMyclassWithStudent = g_rows.add({.operation = "getMyclassWithStudent", .path = "ClassService.asmx/GetMyClass", .field = "Student"});
const CatalogueRow& kGetMyclassCourseWithClassId = g_rows.add({.operation = "getMyclassCourseWithClassId", .path = "ClassService.asmx/GetMyClassCourse", .field = "ClassId"});
// Four keys, in the order in which GetLessionUrlWithClassID lists its values, with the student
// last.
const CatalogueRow& kGetLessionUrlWithClassID = g_rows.add({.operation = "GetLessionUrlWithClassID", .path = "ClassService.asmx/GetLessionIncodeUrl", .field = "Class", .keys = {"ClassID", "CourseID", "LessionID", "Student"}});
const CatalogueRow& kGetMyCourseAndLessonWithCourseId = g_rows.add({.operation = "GetMyCourseAndLessonWithCourseId", .path = "ClassService.asmx/GetMyCourseAndLesson", .field = "CourseId"});
const CatalogueRow& kOpenID = g_rows.add({.operation = "OpenID", .path = "StudentWebService.asmx/CheckThirdAccountLogin", .field = "Student", .keys = {"OpenID", "ThirdType"}, .isSigned = true});
// UserName and UserPwd take the method's phone and psw. The names differ, so position alone shows
// which value belongs to which key.
const CatalogueRow& kPhone = g_rows.add({.operation = "Phone", .path = "StudentWebService.asmx/BindUserThirdAccount", .field = "Student", .keys = {"UserName", "UserPwd", "OpenID", "ThirdType"}, .isSigned = true});
// UserRealName comes first and moves the four keys of the row above back by one place.
const CatalogueRow& kUserRealName = g_rows.add({.operation = "UserRealName", .path = "StudentWebService.asmx/BindNewUserThirdAccount", .field = "Student", .keys = {"UserRealName", "UserName", "UserPwd", "OpenID", "ThirdType"}, .isSigned = true});
// clang-format on

} // namespace

// Hands out the table itself, not a copy. Code that runs during the static initialisation of
// another source file may find it not yet filled.
const Catalogue& VTHTTPManager::catalogue() {
    return g_rows;
}

// The only manager that also takes replies labelled as HTML.
void VTHTTPManager::initSettings() {
    setAcceptableContentTypes({"text/plain", "text/html"});
}

// clang-format off
void VTHTTPManager::GetStateshowHud(bool hud, Success success, Failure failure) { send(kGetStateshowHud, {}, hud, success, failure); }
// The empty list goes with a row that names no parameter; a value added here needs a name in the
// row too.
void VTHTTPManager::GetButtonStatusshowHud(bool hud, Success success, Failure failure) { send(kGetButtonStatusshowHud, {}, hud, success, failure); }
void VTHTTPManager::getMobileVerifyCodeWithMobile(core::OptText mobile, bool hud, Success success, Failure failure) { send(kGetMobileVerifyCodeWithMobile, {mobile}, hud, success, failure); }
// The texts are passed on as they come. No test for empty or missing input happens here, so a
// screen that needs one makes it before the call.
void VTHTTPManager::customerLoginWithSName(core::OptText sName, core::OptText sPassword, bool hud, Success success, Failure failure) { send(kCustomerLoginWithSName, {sName, sPassword}, hud, success, failure); }
void VTHTTPManager::customerRegisterWithSRealName(core::OptText sRealName, core::OptText sTelephone, core::OptText sPassword, bool hud, Success success, Failure failure) { send(kCustomerRegisterWithSRealName, {sRealName, sTelephone, sPassword}, hud, success, failure); }
void VTHTTPManager::findPswWithType(core::OptText type, core::OptText code, bool hud, Success success, Failure failure) { send(kFindPswWithType, {type, code}, hud, success, failure); }
void VTHTTPManager::checkPswWithType(core::OptText type, core::OptText code, core::OptText sPassword, bool hud, Success success, Failure failure) { send(kCheckPswWithType, {type, code, sPassword}, hud, success, failure); }
void VTHTTPManager::getMyclassWithStudent(core::OptText student, bool hud, Success success, Failure failure) { send(kGetMyclassWithStudent, {student}, hud, success, failure); }
void VTHTTPManager::getMyclassCourseWithClassId(core::OptText classId, bool hud, Success success, Failure failure) { send(kGetMyclassCourseWithClassId, {classId}, hud, success, failure); }
void VTHTTPManager::GetLessionUrlWithClassID(core::OptText classID, core::OptText courseID, core::OptText lessionID, core::OptText student, bool hud, Success success, Failure failure) { send(kGetLessionUrlWithClassID, {classID, courseID, lessionID, student}, hud, success, failure); }
void VTHTTPManager::GetMyCourseAndLessonWithCourseId(core::OptText courseId, bool hud, Success success, Failure failure) { send(kGetMyCourseAndLessonWithCourseId, {courseId}, hud, success, failure); }
// The parameter uccess takes the success position in send().
void VTHTTPManager::OpenID(core::OptText openID, core::OptText thirdType, bool hud, Success uccess, Failure failure) { send(kOpenID, {openID, thirdType}, hud, uccess, failure); }
// Lined up by position, the values "a", "b", "c", "QQ" stand for UserName, UserPwd, OpenID and
// ThirdType.
void VTHTTPManager::Phone(core::OptText phone, core::OptText psw, core::OptText openID, core::OptText thirdType, bool hud, Success uccess, Failure failure) { send(kPhone, {phone, psw, openID, thirdType}, hud, uccess, failure); }
// Five values for five keys; leaving out userRealName would put the phone number in its place.
void VTHTTPManager::UserRealName(core::OptText userRealName, core::OptText phone, core::OptText userPwd, core::OptText openID, core::OptText thirdType, bool hud, Success uccess, Failure failure) { send(kUserRealName, {userRealName, phone, userPwd, openID, thirdType}, hud, uccess, failure); }
// clang-format on
