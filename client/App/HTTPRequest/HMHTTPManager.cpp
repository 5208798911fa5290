/*
 * Turns calls about news, classes, delivery addresses, orders, lives and books into form posts,
 * with one table row per operation. While the program's globals are initialised, the rows are
 * added to g_rows and bound to named constants. A member function then only picks its constant,
 * lists its text arguments in the order the row expects and calls send. From there the base class
 * checks the count, builds the form field, signs it where the row asks for it and posts it. The
 * functions keep no state between calls.
 */
#include "client/App/HTTPRequest/HMHTTPManager.h"

namespace {

// Must stay above the constants: globals of one source file are initialised from top to bottom,
// and add needs a constructed catalogue. The unnamed namespace keeps this g_rows apart from those
// of the other managers.
Catalogue g_rows;

// clang-format off
const CatalogueRow& kGetGgHomeShowHud = g_rows.add({.operation = "GetGgHomeShowHud", .path = "NewsWebService.asmx/GetIndexBanner"});
// A field without keys takes one argument and posts it bare: an argument of 12 gives the form
// field NewsID=12. An absent argument still counts as one, but the form then goes out empty.
const CatalogueRow& kGetMoreShowHud = g_rows.add({.operation = "GetMoreShowHud", .path = "NewsWebService.asmx/GetNewsContent", .field = "NewsID"});
// Takes the same NewsID as the row above; only the path tells the two requests apart.
const CatalogueRow& kGetMoreHud = g_rows.add({.operation = "GetMoreHud", .path = "NewsWebService.asmx/GetNewsMore", .field = "NewsID"});
// The fixed value makes argumentCount return 0, and the form is CTID=0 on every call.
// kGetClassDetailButtonHud and kGetAllClassShowHud post to the same path with a CTID from the
// caller.
const CatalogueRow& kGetClassHud = g_rows.add({.operation = "GetClassHud", .path = "AppQuestionBank.asmx/GetPeojectLeve", .field = "CTID", .fixedValue = "0"});
// The function's CT_ID argument travels as ProID here, in kGetClassLiveTimeHud and in
// kGetClassDetailImgHud, while the rows on GetPeojectLeve send it as CTID.
const CatalogueRow& kGetClassDetailHeadImageHud = g_rows.add({.operation = "GetClassDetailHeadImageHud", .path = "NewsWebService.asmx/GetProBanner", .field = "ProID"});
const CatalogueRow& kGetClassLiveTimeHud = g_rows.add({.operation = "GetClassLiveTimeHud", .path = "NewsWebService.asmx/GetProLive", .field = "ProID"});
const CatalogueRow& kGetClassDetailButtonHud = g_rows.add({.operation = "GetClassDetailButtonHud", .path = "AppQuestionBank.asmx/GetPeojectLeve", .field = "CTID"});
const CatalogueRow& kGetClassDetailImgHud = g_rows.add({.operation = "GetClassDetailImgHud", .path = "NewsWebService.asmx/GetProPublicClass", .field = "ProID"});
// With keys, the field holds joined parameter text instead of a bare value. The four arguments
// fill the keys by position, and since the row is unsigned no MD5code is added.
const CatalogueRow& kGetClassZixunClassType = g_rows.add({.operation = "GetClassZixunClassType", .path = "NewsWebService.asmx/GetNews", .field = "News", .keys = {"ClassType", "ComId", "Page", "Top"}});
const CatalogueRow& kGetBigAllClassShowHud = g_rows.add({.operation = "GetBigAllClassShowHud", .path = "ClassService.asmx/GetClassPeoject"});
const CatalogueRow& kGetAllClassShowHud = g_rows.add({.operation = "GetAllClassShowHud", .path = "AppQuestionBank.asmx/GetPeojectLeve", .field = "CTID"});
const CatalogueRow& kGetClassSecondColltionTableView = g_rows.add({.operation = "GetClassSecondColltionTableView", .path = "ClassService.asmx/GetClassListArr", .field = "Class", .keys = {"Pro", "Page"}});
const CatalogueRow& kGetDetalRecomClassShowHud = g_rows.add({.operation = "GetDetalRecomClassShowHud", .path = "ClassService.asmx/GetClassDetails", .field = "Class", .keys = {"ClassTypeID"}});
// Keyed by ClassID, not by the ClassTypeID of the row above, although both rows fill a field named
// Class.
const CatalogueRow& kGetDetalRecomClassAreaShowHud = g_rows.add({.operation = "GetDetalRecomClassAreaShowHud", .path = "ClassService.asmx/GetClassTypeAreaChild", .field = "Class", .keys = {"ClassID", "ClassTypeArea"}});
// From here on, the rows with a Student field are signed: formFields adds MD5code, computed from
// the same joined text that the field carries.
const CatalogueRow& kGetStundentOrderAdressShowHud = g_rows.add({.operation = "GetStundentOrderAdressShowHud", .path = "ClassService.asmx/GetShoppingAddress", .field = "Student", .keys = {"StudentID"}, .isSigned = true});
const CatalogueRow& kDeleteStudentOrderAdressShowHud = g_rows.add({.operation = "DeleteStudentOrderAdressShowHud", .path = "ClassService.asmx/DeleteShoppingAddress", .field = "Student", .keys = {"StudentID", "AddressID"}, .isSigned = true});
// Has the same keys as the delete row, so the path alone decides whether the address is removed or
// made the default.
const CatalogueRow& kSetDefaultStudentOrderAdressShowHud = g_rows.add({.operation = "SetDefaultStudentOrderAdressShowHud", .path = "ClassService.asmx/SetShoppingAddressDefault", .field = "Student", .keys = {"StudentID", "AddressID"}, .isSigned = true});
// The last two keys are swapped against the argument list: key 6, SetDefault, reads argument 7
// (setDefault), and key 7, SetPostcode, reads argument 6 (setCode). Without argumentOrder the
// postcode would go out as the default flag and the flag as the postcode.
const CatalogueRow& kEditStudentOrderAdressShowHud = g_rows.add({.operation = "EditStudentOrderAdressShowHud", .path = "ClassService.asmx/EditShoppingAddress", .field = "Student", .keys = {"StudentID", "AddressID", "SetName", "SetTel", "SetMail", "SetAddress", "SetDefault", "SetPostcode"}, .isSigned = true, .argumentOrder = {0, 1, 2, 3, 4, 5, 7, 6}});
// Needs no argumentOrder: SetPostcode comes before SetDefault here, just as setCode comes before
// setDefault in the function. Taking over the key order of the edit row would swap the two values.
const CatalogueRow& kAddStudentOrderAdressShowHud = g_rows.add({.operation = "AddStudentOrderAdressShowHud", .path = "ClassService.asmx/AddShoppingAddress", .field = "Student", .keys = {"StudentID", "SetName", "SetTel", "SetMail", "SetAddress", "SetPostcode", "SetDefault"}, .isSigned = true});
// The operation text starts with a small g although the constant has a capital one. rowNamed
// compares exactly, so a lookup needs the spelling of the string.
const CatalogueRow& kGetResumeOrderDetailShowHud = g_rows.add({.operation = "getResumeOrderDetailShowHud", .path = "ClassService.asmx/GetSingleShoppingOrder", .field = "Student", .keys = {"StudentID", "OrderID"}, .isSigned = true});
const CatalogueRow& kGetAllShoppingCartOrderShowHud = g_rows.add({.operation = "GetAllShoppingCartOrderShowHud", .path = "ClassService.asmx/GetAllShoppingOrder", .field = "Student", .keys = {"StudentID"}, .isSigned = true});
// OrderID stands before AddressID; kSetOrderAdressShowHud has them the other way round. The key
// order also fixes the order of the joined text, and with it the input of the signature.
const CatalogueRow& kResumeOrderShowHud = g_rows.add({.operation = "resumeOrderShowHud", .path = "ClassService.asmx/ConfirmOrder", .field = "Student", .keys = {"StudentID", "OrderID", "AddressID"}, .isSigned = true});
const CatalogueRow& kGetLivingModuleListShowHud = g_rows.add({.operation = "getLivingModuleListShowHud", .path = "LiveService.asmx/GetLiveListByPage", .field = "Student", .keys = {"StudentID", "ProID", "Page"}, .isSigned = true});
const CatalogueRow& kGetLiveTypeShowHud = g_rows.add({.operation = "getLiveTypeShowHud", .path = "LiveService.asmx/GetLiveType"});
// LivingHTTPRequest keeps a row with the same operation, path and keys in its own catalogue, so a
// change to this server method concerns both.
const CatalogueRow& kOrderTheClassShowHud = g_rows.add({.operation = "orderTheClassShowHud", .path = "LiveService.asmx/SetLiveBook", .field = "Student", .keys = {"StudentID", "LiveID"}, .isSigned = true});
const CatalogueRow& kGetLiveMainViewShowHud = g_rows.add({.operation = "getLiveMainViewShowHud", .path = "LiveService.asmx/GetLiveIndex", .field = "Student", .keys = {"StudentID"}, .isSigned = true});
const CatalogueRow& kSetOrderAdressShowHud = g_rows.add({.operation = "setOrderAdressShowHud", .path = "ClassService.asmx/SetOrderAddress", .field = "Student", .keys = {"StudentID", "AddressID", "OrderID"}, .isSigned = true});
// The order number is the only key, so this request carries no StudentID although its field is
// called Student. The book detail row below does the same with BookID.
const CatalogueRow& kSuccessToPayShowHud = g_rows.add({.operation = "successToPayShowHud", .path = "ClassService.asmx/SetOrderOKByOrderNum", .field = "Student", .keys = {"OrderNum"}, .isSigned = true});
const CatalogueRow& kGetBookDetailsWithShowHud = g_rows.add({.operation = "getBookDetailsWithShowHud", .path = "BookService.asmx/GetBookDetails", .field = "Student", .keys = {"BookID"}, .isSigned = true});
// clang-format on

} // namespace

const Catalogue& HMHTTPManager::catalogue() {
    return g_rows;
}

// clang-format off
void HMHTTPManager::GetGgHomeShowHud(bool hud, Success success, Failure failure) { send(kGetGgHomeShowHud, {}, hud, success, failure); }
// The braces make a vector with one entry even when contentPKID is absent, so the count check in
// send still passes.
void HMHTTPManager::GetMoreShowHud(bool hud, core::OptText contentPKID, Success success, Failure failure) { send(kGetMoreShowHud, {contentPKID}, hud, success, failure); }
void HMHTTPManager::GetMoreHud(bool hud, core::OptText contentPKID, Success success, Failure failure) { send(kGetMoreHud, {contentPKID}, hud, success, failure); }
// The list is empty although the row has a field, because the fixed value takes the argument's
// place. Passing a value here would make send log a mismatch and post nothing.
void HMHTTPManager::GetClassHud(bool hud, Success success, Failure failure) { send(kGetClassHud, {}, hud, success, failure); }
void HMHTTPManager::GetClassDetailHeadImageHud(bool hud, core::OptText CT_ID, Success success, Failure failure) { send(kGetClassDetailHeadImageHud, {CT_ID}, hud, success, failure); }
void HMHTTPManager::GetClassLiveTimeHud(bool hud, core::OptText CT_ID, Success success, Failure failure) { send(kGetClassLiveTimeHud, {CT_ID}, hud, success, failure); }
void HMHTTPManager::GetClassDetailButtonHud(bool hud, core::OptText CT_ID, Success success, Failure failure) { send(kGetClassDetailButtonHud, {CT_ID}, hud, success, failure); }
void HMHTTPManager::GetClassDetailImgHud(bool hud, core::OptText CT_ID, Success success, Failure failure) { send(kGetClassDetailImgHud, {CT_ID}, hud, success, failure); }
void HMHTTPManager::GetClassZixunClassType(core::OptText classType, core::OptText comId, core::OptText page, core::OptText top, bool hud, Success uccess, Failure failure) { send(kGetClassZixunClassType, {classType, comId, page, top}, hud, uccess, failure); }
void HMHTTPManager::GetBigAllClassShowHud(bool hud, Success success, Failure failure) { send(kGetBigAllClassShowHud, {}, hud, success, failure); }
void HMHTTPManager::GetAllClassShowHud(bool hud, core::OptText CT_ID, Success success, Failure failure) { send(kGetAllClassShowHud, {CT_ID}, hud, success, failure); }
void HMHTTPManager::GetClassSecondColltionTableView(core::OptText pro, core::OptText page, bool hud, Success uccess, Failure failure) { send(kGetClassSecondColltionTableView, {pro, page}, hud, uccess, failure); }
void HMHTTPManager::GetDetalRecomClassShowHud(bool hud, core::OptText classTypeID, Success success, Failure failure) { send(kGetDetalRecomClassShowHud, {classTypeID}, hud, success, failure); }
void HMHTTPManager::GetDetalRecomClassAreaShowHud(bool hud, core::OptText classID, core::OptText classTypeArea, Success success, Failure failure) { send(kGetDetalRecomClassAreaShowHud, {classID, classTypeArea}, hud, success, failure); }
void HMHTTPManager::GetStundentOrderAdressShowHud(bool hud, core::OptText userID, Success success, Failure failure) { send(kGetStundentOrderAdressShowHud, {userID}, hud, success, failure); }
void HMHTTPManager::DeleteStudentOrderAdressShowHud(bool hud, core::OptText userID, core::OptText addressID, Success success, Failure failure) { send(kDeleteStudentOrderAdressShowHud, {userID, addressID}, hud, success, failure); }
void HMHTTPManager::SetDefaultStudentOrderAdressShowHud(bool hud, core::OptText userID, core::OptText addressID, Success success, Failure failure) { send(kSetDefaultStudentOrderAdressShowHud, {userID, addressID}, hud, success, failure); }
// The values are listed in parameter order, setCode before setDefault, and the row's argumentOrder
// does the swap. Swapping them here as well would undo it.
void HMHTTPManager::EditStudentOrderAdressShowHud(bool hud, core::OptText userID, core::OptText addressID, core::OptText setName, core::OptText setTel, core::OptText setMail, core::OptText setAddress, core::OptText setCode, core::OptText setDefault, Success success, Failure failure) { send(kEditStudentOrderAdressShowHud, {userID, addressID, setName, setTel, setMail, setAddress, setCode, setDefault}, hud, success, failure); }
void HMHTTPManager::AddStudentOrderAdressShowHud(bool hud, core::OptText userID, core::OptText setName, core::OptText setTel, core::OptText setMail, core::OptText setAddress, core::OptText setCode, core::OptText setDefault, Success success, Failure failure) { send(kAddStudentOrderAdressShowHud, {userID, setName, setTel, setMail, setAddress, setCode, setDefault}, hud, success, failure); }
void HMHTTPManager::getResumeOrderDetailShowHud(bool hud, core::OptText userID, core::OptText orderID, Success success, Failure failure) { send(kGetResumeOrderDetailShowHud, {userID, orderID}, hud, success, failure); }
void HMHTTPManager::GetAllShoppingCartOrderShowHud(bool hud, core::OptText userID, Success success, Failure failure) { send(kGetAllShoppingCartOrderShowHud, {userID}, hud, success, failure); }
// orderID is argument 1 and addressID argument 2, the reverse of setOrderAdressShowHud. Both have
// the same type, so the compiler can't notice a mix-up.
void HMHTTPManager::resumeOrderShowHud(bool hud, core::OptText userID, core::OptText orderID, core::OptText addressID, Success success, Failure failure) { send(kResumeOrderShowHud, {userID, orderID, addressID}, hud, success, failure); }
// The page number travels as text like the ids. An absent page keeps its position in the list, so
// the values of the other keys don't shift.
void HMHTTPManager::getLivingModuleListShowHud(bool hud, core::OptText userID, core::OptText proID, core::OptText page, Success success, Failure failure) { send(kGetLivingModuleListShowHud, {userID, proID, page}, hud, success, failure); }
void HMHTTPManager::getLiveTypeShowHud(bool hud, Success success, Failure failure) { send(kGetLiveTypeShowHud, {}, hud, success, failure); }
void HMHTTPManager::orderTheClassShowHud(bool hud, core::OptText userID, core::OptText liveID, Success success, Failure failure) { send(kOrderTheClassShowHud, {userID, liveID}, hud, success, failure); }
void HMHTTPManager::getLiveMainViewShowHud(bool hud, core::OptText userID, Success success, Failure failure) { send(kGetLiveMainViewShowHud, {userID}, hud, success, failure); }
void HMHTTPManager::setOrderAdressShowHud(bool hud, core::OptText userID, core::OptText addressID, core::OptText orderID, Success success, Failure failure) { send(kSetOrderAdressShowHud, {userID, addressID, orderID}, hud, success, failure); }
void HMHTTPManager::successToPayShowHud(bool hud, core::OptText orderNum, Success success, Failure failure) { send(kSuccessToPayShowHud, {orderNum}, hud, success, failure); }
void HMHTTPManager::getBookDetailsWithShowHud(bool hud, core::OptText bookID, Success success, Failure failure) { send(kGetBookDetailsWithShowHud, {bookID}, hud, success, failure); }
// clang-format on
