#include "client/App/HTTPRequest/ShoppingHTTPRequest.h"

namespace {

using Kind = CatalogueRow::Kind;

} // namespace

const std::vector<CatalogueRow>& ShoppingHTTPRequest::catalogue() {
    // clang-format off
    static const std::vector<CatalogueRow> kRows = {
        {"ShopStudentID", "ClassService.asmx/GetShoppingCartArr", Kind::ParamText, "Student", {"StudentID"}, true, {}, {}},
        {"addShopStudentID", "ClassService.asmx/AddToShoppingCart", Kind::ParamText, "Student", {"StudentID", "ProductID", "ProductNum", "ProductType"}, true, {}, {}},
        {"deleteShopStudentID", "ClassService.asmx/DeleteShoppingCart", Kind::ParamText, "Student", {"StudentID", "ShopingCartID"}, true, {}, {}},
        {"submitOrderWithStudentID", "ClassService.asmx/SubmitOrders", Kind::ParamText, "Student", {"StudentID", "ShopingCartID", "SystemName"}, true, {}, {}},
        {"GenerateOrdersStudentID", "ClassService.asmx/SubmitBuy", Kind::ParamText, "Student", {"StudentID", "ProductID", "SystemName"}, true, {}, {}},
    };
    // clang-format on
    return kRows;
}

std::shared_ptr<ShoppingHTTPRequest> ShoppingHTTPRequest::sharedInstance() {
    static const std::shared_ptr<ShoppingHTTPRequest> instance = makeInstance<ShoppingHTTPRequest>();
    return instance;
}

void ShoppingHTTPRequest::initSettings() {
    setAcceptableContentTypes({"text/plain"});
}

void ShoppingHTTPRequest::ShopStudentID(core::OptText studentID, bool hud, Success uccess, Failure failure) {
    send("ShopStudentID", {std::move(studentID)}, hud, std::move(uccess), std::move(failure));
}

void ShoppingHTTPRequest::addShopStudentID(core::OptText studentID, core::OptText productID,
                                           core::OptText productNum, core::OptText productType, bool hud,
                                           Success uccess, Failure failure) {
    send("addShopStudentID",
         {std::move(studentID), std::move(productID), std::move(productNum), std::move(productType)}, hud,
         std::move(uccess), std::move(failure));
}

void ShoppingHTTPRequest::deleteShopStudentID(core::OptText studentID, core::OptText shopingCartID, bool hud,
                                              Success uccess, Failure failure) {
    send("deleteShopStudentID", {std::move(studentID), std::move(shopingCartID)}, hud, std::move(uccess),
         std::move(failure));
}

void ShoppingHTTPRequest::submitOrderWithStudentID(core::OptText studentID, core::OptText shopingCartID,
                                                   core::OptText systemName, bool hud, Success uccess,
                                                   Failure failure) {
    send("submitOrderWithStudentID", {std::move(studentID), std::move(shopingCartID), std::move(systemName)},
         hud, std::move(uccess), std::move(failure));
}

void ShoppingHTTPRequest::GenerateOrdersStudentID(core::OptText studentID, core::OptText productID,
                                                  core::OptText systemName, bool hud, Success uccess,
                                                  Failure failure) {
    send("GenerateOrdersStudentID", {std::move(studentID), std::move(productID), std::move(systemName)}, hud,
         std::move(uccess), std::move(failure));
}
