/*
 * Describes the cart and order requests as catalogue rows and sends them through the base class.
 * Every row here is signed and uses the field "Student", with StudentID as its first key. Each
 * method passes its values in the order of its row's keys, so a key added or moved in a row needs
 * the same change in the method.
 */
#include "client/App/HTTPRequest/ShoppingHTTPRequest.h"

namespace {

// Defined before the rows because their initialisers call add() on it, and initialisation follows
// the order in the file.
Catalogue g_rows;

// clang-format off
const CatalogueRow& kShopStudentID = g_rows.add({.operation = "ShopStudentID", .path = "ClassService.asmx/GetShoppingCartArr", .field = "Student", .keys = {"StudentID"}, .isSigned = true});
const CatalogueRow& kAddShopStudentID = g_rows.add({.operation = "addShopStudentID", .path = "ClassService.asmx/AddToShoppingCart", .field = "Student", .keys = {"StudentID", "ProductID", "ProductNum", "ProductType"}, .isSigned = true});
// The key is spelled ShopingCartID while the path says ShoppingCart. Both are plain strings, so
// the compiler won't notice an altered spelling.
const CatalogueRow& kDeleteShopStudentID = g_rows.add({.operation = "deleteShopStudentID", .path = "ClassService.asmx/DeleteShoppingCart", .field = "Student", .keys = {"StudentID", "ShopingCartID"}, .isSigned = true});
const CatalogueRow& kSubmitOrderWithStudentID = g_rows.add({.operation = "submitOrderWithStudentID", .path = "ClassService.asmx/SubmitOrders", .field = "Student", .keys = {"StudentID", "ShopingCartID", "SystemName"}, .isSigned = true});
// Buys directly: it carries a ProductID where submitOrderWithStudentID carries a ShopingCartID.
const CatalogueRow& kGenerateOrdersStudentID = g_rows.add({.operation = "GenerateOrdersStudentID", .path = "ClassService.asmx/SubmitBuy", .field = "Student", .keys = {"StudentID", "ProductID", "SystemName"}, .isSigned = true});
// clang-format on

} // namespace

const Catalogue& ShoppingHTTPRequest::catalogue() {
    return g_rows;
}

// clang-format off
void ShoppingHTTPRequest::ShopStudentID(core::OptText studentID, bool hud, Success uccess, Failure failure) { send(kShopStudentID, {studentID}, hud, uccess, failure); }
// Four texts in a row: {studentID, productID, productNum, productType} lines up with StudentID,
// ProductID, ProductNum, ProductType. The quantity travels as text too.
void ShoppingHTTPRequest::addShopStudentID(core::OptText studentID, core::OptText productID, core::OptText productNum, core::OptText productType, bool hud, Success uccess, Failure failure) { send(kAddShopStudentID, {studentID, productID, productNum, productType}, hud, uccess, failure); }
void ShoppingHTTPRequest::deleteShopStudentID(core::OptText studentID, core::OptText shopingCartID, bool hud, Success uccess, Failure failure) { send(kDeleteShopStudentID, {studentID, shopingCartID}, hud, uccess, failure); }
void ShoppingHTTPRequest::submitOrderWithStudentID(core::OptText studentID, core::OptText shopingCartID, core::OptText systemName, bool hud, Success uccess, Failure failure) { send(kSubmitOrderWithStudentID, {studentID, shopingCartID, systemName}, hud, uccess, failure); }
void ShoppingHTTPRequest::GenerateOrdersStudentID(core::OptText studentID, core::OptText productID, core::OptText systemName, bool hud, Success uccess, Failure failure) { send(kGenerateOrdersStudentID, {studentID, productID, systemName}, hud, uccess, failure); }
// clang-format on
