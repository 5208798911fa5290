/*
 * Reads and changes a student's account data through signed form posts. Each operation pairs a row
 * of g_rows with a member function that hands its texts to send in parameter order; the base class
 * then matches them to the row's keys, joins and signs them, and posts the result. Apart from the
 * message to a phone number, the rows start with StudentID, so the account concerned is named in
 * the signed text itself. Nothing is cached here: after a change, a caller that wants the stored
 * value has to request it again.
 */
#include "client/App/HTTPRequest/PersonalHttpRequest.h"

namespace {

// Defined before the constants because their initialisers call add on it, and initialisation
// within a source file follows the order of definition.
Catalogue g_rows;

// clang-format off
const CatalogueRow& kGetNowStatusListWithStudentID = g_rows.add({.operation = "GetNowStatusListWithStudentID", .path = "StudentWebService.asmx/GetNowStatusList", .field = "Student", .keys = {"StudentID"}, .isSigned = true});
// With a single key, the Student field holds the parameter text of StudentID alone, and MD5code
// signs that same text. The status, education and papers type lists differ only in operation and
// path.
const CatalogueRow& kGetEducationListWithStudentID = g_rows.add({.operation = "GetEducationListWithStudentID", .path = "StudentWebService.asmx/GetEducationList", .field = "Student", .keys = {"StudentID"}, .isSigned = true});
const CatalogueRow& kGetPapersTypeListWithStudentID = g_rows.add({.operation = "GetPapersTypeListWithStudentID", .path = "StudentWebService.asmx/GetPapersTypeList", .field = "Student", .keys = {"StudentID"}, .isSigned = true});
const CatalogueRow& kGetUserMainInfoWithStudentID = g_rows.add({.operation = "GetUserMainInfoWithStudentID", .path = "StudentWebService.asmx/GetUserMainInfo", .field = "Student", .keys = {"StudentID"}, .isSigned = true});
// The old password is at position 1 and the new one at position 2, in the keys and in the
// arguments alike. Changing the order on one side only would send them swapped.
const CatalogueRow& kSetUserPasswordWithStudentID = g_rows.add({.operation = "SetUserPasswordWithStudentID", .path = "StudentWebService.asmx/SetUserPassword", .field = "Student", .keys = {"StudentID", "OldPassword", "NewPassword"}, .isSigned = true});
// From here through kSetUserEducationWithStudentID, a row changes a single value: StudentID comes
// first, then one key that starts with New. A further setting of this kind needs a row, a member
// function and its declaration.
const CatalogueRow& kSetUserRealNameWithStudentID = g_rows.add({.operation = "SetUserRealNameWithStudentID", .path = "StudentWebService.asmx/SetUserRealName", .field = "Student", .keys = {"StudentID", "NewRealName"}, .isSigned = true});
const CatalogueRow& kSetUserNickNameWithStudentID = g_rows.add({.operation = "SetUserNickNameWithStudentID", .path = "StudentWebService.asmx/SetUserNickName", .field = "Student", .keys = {"StudentID", "NewNickName"}, .isSigned = true});
const CatalogueRow& kSetUserIntroWithStudentID = g_rows.add({.operation = "SetUserIntroWithStudentID", .path = "StudentWebService.asmx/SetUserIntro", .field = "Student", .keys = {"StudentID", "NewIntro"}, .isSigned = true});
const CatalogueRow& kSetUserBirthdayWithStudentID = g_rows.add({.operation = "SetUserBirthdayWithStudentID", .path = "StudentWebService.asmx/SetUserBirthday", .field = "Student", .keys = {"StudentID", "NewBirthday"}, .isSigned = true});
const CatalogueRow& kSetUserAddressWithStudentID = g_rows.add({.operation = "SetUserAddressWithStudentID", .path = "StudentWebService.asmx/SetUserAddress", .field = "Student", .keys = {"StudentID", "NewAddress"}, .isSigned = true});
const CatalogueRow& kSetUserMailCodeWithStudentID = g_rows.add({.operation = "SetUserMailCodeWithStudentID", .path = "StudentWebService.asmx/SetUserMailCode", .field = "Student", .keys = {"StudentID", "NewMailCode"}, .isSigned = true});
const CatalogueRow& kSetUserQQWithStudentID = g_rows.add({.operation = "SetUserQQWithStudentID", .path = "StudentWebService.asmx/SetUserQQ", .field = "Student", .keys = {"StudentID", "NewQQ"}, .isSigned = true});
const CatalogueRow& kSetUserPapersTypeWithStudentID = g_rows.add({.operation = "SetUserPapersTypeWithStudentID", .path = "StudentWebService.asmx/SetUserPapersType", .field = "Student", .keys = {"StudentID", "NewPapersType"}, .isSigned = true});
// Type and number of the papers are separate requests, so a caller that changes both has to send
// both, and one can fail while the other succeeds.
const CatalogueRow& kSetUserPapersNumberWithStudentID = g_rows.add({.operation = "SetUserPapersNumberWithStudentID", .path = "StudentWebService.asmx/SetUserPapersNumber", .field = "Student", .keys = {"StudentID", "NewPapersNumber"}, .isSigned = true});
const CatalogueRow& kSetUserNowStatusWithStudentID = g_rows.add({.operation = "SetUserNowStatusWithStudentID", .path = "StudentWebService.asmx/SetUserNowStatus", .field = "Student", .keys = {"StudentID", "NewNowStatus"}, .isSigned = true});
const CatalogueRow& kSetUserEducationWithStudentID = g_rows.add({.operation = "SetUserEducationWithStudentID", .path = "StudentWebService.asmx/SetUserEducation", .field = "Student", .keys = {"StudentID", "NewEducation"}, .isSigned = true});
const CatalogueRow& kGetAllProjectWithStudentID = g_rows.add({.operation = "GetAllProjectWithStudentID", .path = "StudentWebService.asmx/GetAllProject", .field = "Student", .keys = {"StudentID"}, .isSigned = true});
// Sends the same form as kGetAllProjectWithStudentID; only the path decides which list is asked
// for.
const CatalogueRow& kGetUserProjectWithStudentID = g_rows.add({.operation = "GetUserProjectWithStudentID", .path = "StudentWebService.asmx/GetUserProject", .field = "Student", .keys = {"StudentID"}, .isSigned = true});
const CatalogueRow& kSetUserProjectWithStudentID = g_rows.add({.operation = "SetUserProjectWithStudentID", .path = "StudentWebService.asmx/SetUserProject", .field = "Student", .keys = {"StudentID", "NewProIDs"}, .isSigned = true});
// Asks for no password, unlike kSetUserEmailWithStudentID, which posts its address under the same
// NewEmail key.
const CatalogueRow& kSendEmailMsgWithStudentID = g_rows.add({.operation = "SendEmailMsgWithStudentID", .path = "StudentWebService.asmx/SendEmailMsg", .field = "Student", .keys = {"StudentID", "NewEmail"}, .isSigned = true});
// The one row here without keys: the argument itself becomes the Mobile field and the input of the
// signature, with no parameter text around it. For an absent phone, formFields returns an empty
// form, with neither Mobile nor MD5code.
const CatalogueRow& kSendPhoneMsgWithPhone = g_rows.add({.operation = "SendPhoneMsgWithPhone", .path = "StudentWebService.asmx/SendCheckMsgNomal", .field = "Mobile", .isSigned = true});
// The function takes the email before the password, but the keys want the password first. Key 1,
// Password, therefore reads argument 2, and key 2, NewEmail, reads argument 1. Without
// argumentOrder the password would be posted as the new email.
const CatalogueRow& kSetUserEmailWithStudentID = g_rows.add({.operation = "SetUserEmailWithStudentID", .path = "StudentWebService.asmx/SetUserEmail", .field = "Student", .keys = {"StudentID", "Password", "NewEmail"}, .isSigned = true, .argumentOrder = {0, 2, 1}});
// Uses the same swap as the email row: arguments (id, phone, password) go out in the order id,
// password, phone.
const CatalogueRow& kSetUserPhoneWithStudentID = g_rows.add({.operation = "SetUserPhoneWithStudentID", .path = "StudentWebService.asmx/SetUserPhone", .field = "Student", .keys = {"StudentID", "Password", "NewPhone"}, .isSigned = true, .argumentOrder = {0, 2, 1}});
// clang-format on

} // namespace

// Gives sendByName its list to search, by way of catalogueRows. An operation that belongs to
// another manager is not found here, and sendByName then returns false.
const Catalogue& PersonalHttpRequest::catalogue() {
    return g_rows;
}

// clang-format off
void PersonalHttpRequest::GetNowStatusListWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure) { send(kGetNowStatusListWithStudentID, {studentID}, hud, success, failure); }
void PersonalHttpRequest::GetEducationListWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure) { send(kGetEducationListWithStudentID, {studentID}, hud, success, failure); }
void PersonalHttpRequest::GetPapersTypeListWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure) { send(kGetPapersTypeListWithStudentID, {studentID}, hud, success, failure); }
void PersonalHttpRequest::GetUserMainInfoWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure) { send(kGetUserMainInfoWithStudentID, {studentID}, hud, success, failure); }
// All three parameters have the same type, so only their order tells the old password from the new
// one, here and at the call site.
void PersonalHttpRequest::SetUserPasswordWithStudentID(core::OptText studentID, core::OptText oldPassword, core::OptText newPassword, bool hud, Success success, Failure failure) { send(kSetUserPasswordWithStudentID, {studentID, oldPassword, newPassword}, hud, success, failure); }
void PersonalHttpRequest::SetUserRealNameWithStudentID(core::OptText studentID, core::OptText realName, bool hud, Success success, Failure failure) { send(kSetUserRealNameWithStudentID, {studentID, realName}, hud, success, failure); }
void PersonalHttpRequest::SetUserNickNameWithStudentID(core::OptText studentID, core::OptText nickName, bool hud, Success success, Failure failure) { send(kSetUserNickNameWithStudentID, {studentID, nickName}, hud, success, failure); }
void PersonalHttpRequest::SetUserIntroWithStudentID(core::OptText studentID, core::OptText intro, bool hud, Success success, Failure failure) { send(kSetUserIntroWithStudentID, {studentID, intro}, hud, success, failure); }
void PersonalHttpRequest::SetUserBirthdayWithStudentID(core::OptText studentID, core::OptText birthday, bool hud, Success success, Failure failure) { send(kSetUserBirthdayWithStudentID, {studentID, birthday}, hud, success, failure); }
void PersonalHttpRequest::SetUserAddressWithStudentID(core::OptText studentID, core::OptText address, bool hud, Success success, Failure failure) { send(kSetUserAddressWithStudentID, {studentID, address}, hud, success, failure); }
// The code stays text in this class and is never parsed as a number, so leading zeros are not lost
// here.
void PersonalHttpRequest::SetUserMailCodeWithStudentID(core::OptText studentID, core::OptText mailCode, bool hud, Success success, Failure failure) { send(kSetUserMailCodeWithStudentID, {studentID, mailCode}, hud, success, failure); }
void PersonalHttpRequest::SetUserQQWithStudentID(core::OptText studentID, core::OptText QQ, bool hud, Success success, Failure failure) { send(kSetUserQQWithStudentID, {studentID, QQ}, hud, success, failure); }
void PersonalHttpRequest::SetUserPapersTypeWithStudentID(core::OptText studentID, core::OptText papersType, bool hud, Success success, Failure failure) { send(kSetUserPapersTypeWithStudentID, {studentID, papersType}, hud, success, failure); }
void PersonalHttpRequest::SetUserPapersNumberWithStudentID(core::OptText studentID, core::OptText papersNumber, bool hud, Success success, Failure failure) { send(kSetUserPapersNumberWithStudentID, {studentID, papersNumber}, hud, success, failure); }
void PersonalHttpRequest::SetUserNowStatusWithStudentID(core::OptText studentID, core::OptText nowStatus, bool hud, Success success, Failure failure) { send(kSetUserNowStatusWithStudentID, {studentID, nowStatus}, hud, success, failure); }
void PersonalHttpRequest::SetUserEducationWithStudentID(core::OptText studentID, core::OptText education, bool hud, Success success, Failure failure) { send(kSetUserEducationWithStudentID, {studentID, education}, hud, success, failure); }
void PersonalHttpRequest::GetAllProjectWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure) { send(kGetAllProjectWithStudentID, {studentID}, hud, success, failure); }
void PersonalHttpRequest::GetUserProjectWithStudentID(core::OptText studentID, bool hud, Success success, Failure failure) { send(kGetUserProjectWithStudentID, {studentID}, hud, success, failure); }
// proID fills the key NewProIDs and counts as one argument whatever it contains; several ids would
// have to arrive already joined in this one text.
void PersonalHttpRequest::SetUserProjectWithStudentID(core::OptText studentID, core::OptText proID, bool hud, Success success, Failure failure) { send(kSetUserProjectWithStudentID, {studentID, proID}, hud, success, failure); }
void PersonalHttpRequest::SendEmailMsgWithStudentID(core::OptText studentID, core::OptText email, bool hud, Success success, Failure failure) { send(kSendEmailMsgWithStudentID, {studentID, email}, hud, success, failure); }
// The list has one entry even for an absent phone, so the count check passes and the request is
// still posted, with an empty form.
void PersonalHttpRequest::SendPhoneMsgWithPhone(core::OptText phone, bool hud, Success success, Failure failure) { send(kSendPhoneMsgWithPhone, {phone}, hud, success, failure); }
// Passes the values in parameter order and leaves the swap to the row. Sorting them into key order
// here would apply it twice and put the email under Password.
void PersonalHttpRequest::SetUserEmailWithStudentID(core::OptText studentID, core::OptText email, core::OptText password, bool hud, Success success, Failure failure) { send(kSetUserEmailWithStudentID, {studentID, email, password}, hud, success, failure); }
// telphone is argument 1 and password argument 2, as the row's argumentOrder assumes; a changed
// parameter order has to be matched there.
void PersonalHttpRequest::SetUserPhoneWithStudentID(core::OptText studentID, core::OptText telphone, core::OptText password, bool hud, Success success, Failure failure) { send(kSetUserPhoneWithStudentID, {studentID, telphone, password}, hud, success, failure); }
// clang-format on
