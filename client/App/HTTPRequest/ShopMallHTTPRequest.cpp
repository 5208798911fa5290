/*
 * Describes the book mall's requests as catalogue rows and sends them. Each method picks its row
 * and passes its arguments as a list in the order of that row's keys, so the two must change
 * together. The rows are filled in during static initialisation, before normal calls arrive.
 */
#include "client/App/HTTPRequest/ShopMallHTTPRequest.h"

namespace {

// Must stay above the row constants: objects in one file are initialised in order of definition,
// and each row is added to this one.
Catalogue g_rows;

// clang-format off
const CatalogueRow& kGetShopBookTypeShow = g_rows.add({.operation = "GetShopBookTypeShow", .path = "BookService.asmx/GetBookType"});
// No field, keys or isSigned, matching the empty value list its method sends.
const CatalogueRow& kGetShopBookIndexShow = g_rows.add({.operation = "GetShopBookIndexShow", .path = "BookService.asmx/GetBookIndex"});
const CatalogueRow& kHotBookPage = g_rows.add({.operation = "HotBookPage", .path = "BookService.asmx/GetHotBookByPage", .field = "Student", .keys = {"Page"}, .isSigned = true});
// ProID comes before Page, as in the method's value list.
const CatalogueRow& kGetBookListByPageProID = g_rows.add({.operation = "GetBookListByPageProID", .path = "BookService.asmx/GetBookListByPage", .field = "Student", .keys = {"ProID", "Page"}, .isSigned = true});
const CatalogueRow& kGetBookNumWithUserID = g_rows.add({.operation = "getBookNumWithUserID", .path = "BookService.asmx/GetShopingCartBookNum", .field = "Student", .keys = {"StudentID"}, .isSigned = true});
// clang-format on

} // namespace

const Catalogue& ShopMallHTTPRequest::catalogue() {
    return g_rows;
}

// clang-format off
void ShopMallHTTPRequest::GetShopBookTypeShow(bool hud, Success success, Failure failure) { send(kGetShopBookTypeShow, {}, hud, success, failure); }
void ShopMallHTTPRequest::GetShopBookIndexShow(bool hud, Success success, Failure failure) { send(kGetShopBookIndexShow, {}, hud, success, failure); }
void ShopMallHTTPRequest::HotBookPage(core::OptText page, bool hud, Success uccess, Failure failure) { send(kHotBookPage, {page}, hud, uccess, failure); }
void ShopMallHTTPRequest::GetBookListByPageProID(core::OptText proID, core::OptText page, bool hud, Success uccess, Failure failure) { send(kGetBookListByPageProID, {proID, page}, hud, uccess, failure); }
// The userID argument fills the key StudentID.
void ShopMallHTTPRequest::getBookNumWithUserID(core::OptText userID, bool hud, Success uccess, Failure failure) { send(kGetBookNumWithUserID, {userID}, hud, uccess, failure); }
// clang-format on
