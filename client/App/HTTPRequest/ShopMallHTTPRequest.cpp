#include "client/App/HTTPRequest/ShopMallHTTPRequest.h"

namespace {

using Kind = CatalogueRow::Kind;

} // namespace

const std::vector<CatalogueRow>& ShopMallHTTPRequest::catalogue() {
    // clang-format off
    static const std::vector<CatalogueRow> kRows = {
        {"GetShopBookTypeShow", "BookService.asmx/GetBookType", Kind::None, "", {}, false, {}, {}},
        {"GetShopBookIndexShow", "BookService.asmx/GetBookIndex", Kind::None, "", {}, false, {}, {}},
        {"HotBookPage", "BookService.asmx/GetHotBookByPage", Kind::ParamText, "Student", {"Page"}, true, {}, {}},
        {"GetBookListByPageProID", "BookService.asmx/GetBookListByPage", Kind::ParamText, "Student", {"ProID", "Page"}, true, {}, {}},
        {"getBookNumWithUserID", "BookService.asmx/GetShopingCartBookNum", Kind::ParamText, "Student", {"StudentID"}, true, {}, {}},
    };
    // clang-format on
    return kRows;
}

std::shared_ptr<ShopMallHTTPRequest> ShopMallHTTPRequest::sharedInstance() {
    static const std::shared_ptr<ShopMallHTTPRequest> instance = makeInstance<ShopMallHTTPRequest>();
    return instance;
}

void ShopMallHTTPRequest::initSettings() {
    setAcceptableContentTypes({"text/plain"});
}

void ShopMallHTTPRequest::GetShopBookTypeShow(bool hud, Success success, Failure failure) {
    send("GetShopBookTypeShow", {}, hud, std::move(success), std::move(failure));
}

void ShopMallHTTPRequest::GetShopBookIndexShow(bool hud, Success success, Failure failure) {
    send("GetShopBookIndexShow", {}, hud, std::move(success), std::move(failure));
}

void ShopMallHTTPRequest::HotBookPage(core::OptText page, bool hud, Success uccess, Failure failure) {
    send("HotBookPage", {std::move(page)}, hud, std::move(uccess), std::move(failure));
}

void ShopMallHTTPRequest::GetBookListByPageProID(core::OptText proID, core::OptText page, bool hud,
                                                 Success uccess, Failure failure) {
    send("GetBookListByPageProID", {std::move(proID), std::move(page)}, hud, std::move(uccess),
         std::move(failure));
}

void ShopMallHTTPRequest::getBookNumWithUserID(core::OptText userID, bool hud, Success uccess,
                                               Failure failure) {
    send("getBookNumWithUserID", {std::move(userID)}, hud, std::move(uccess), std::move(failure));
}
