#include "client/App/HTTPRequest/HMHTTPManager.h"

namespace {

using Kind = CatalogueRow::Kind;

} // namespace

const std::vector<CatalogueRow>& HMHTTPManager::catalogue() {
    // clang-format off
    static const std::vector<CatalogueRow> kRows = {
        {"GetGgHomeShowHud", "NewsWebService.asmx/GetIndexBanner", Kind::None, "", {}, false, {}, {}},
        {"GetMoreShowHud", "NewsWebService.asmx/GetNewsContent", Kind::Plain, "NewsID", {}, false, {}, {}},
        {"GetMoreHud", "NewsWebService.asmx/GetNewsMore", Kind::Plain, "NewsID", {}, false, {}, {}},
        {"GetClassHud", "AppQuestionBank.asmx/GetPeojectLeve", Kind::Plain, "CTID", {}, false, {}, {"0"}},
        {"GetClassDetailHeadImageHud", "NewsWebService.asmx/GetProBanner", Kind::Plain, "ProID", {}, false, {}, {}},
        {"GetClassLiveTimeHud", "NewsWebService.asmx/GetProLive", Kind::Plain, "ProID", {}, false, {}, {}},
        {"GetClassDetailButtonHud", "AppQuestionBank.asmx/GetPeojectLeve", Kind::Plain, "CTID", {}, false, {}, {}},
        {"GetClassDetailImgHud", "NewsWebService.asmx/GetProPublicClass", Kind::Plain, "ProID", {}, false, {}, {}},
        {"GetClassZixunClassType", "NewsWebService.asmx/GetNews", Kind::ParamText, "News", {"ClassType", "ComId", "Page", "Top"}, false, {}, {}},
        {"GetBigAllClassShowHud", "ClassService.asmx/GetClassPeoject", Kind::None, "", {}, false, {}, {}},
        {"GetAllClassShowHud", "AppQuestionBank.asmx/GetPeojectLeve", Kind::Plain, "CTID", {}, false, {}, {}},
        {"GetClassSecondColltionTableView", "ClassService.asmx/GetClassListArr", Kind::ParamText, "Class", {"Pro", "Page"}, false, {}, {}},
        {"GetDetalRecomClassShowHud", "ClassService.asmx/GetClassDetails", Kind::ParamText, "Class", {"ClassTypeID"}, false, {}, {}},
        {"GetDetalRecomClassAreaShowHud", "ClassService.asmx/GetClassTypeAreaChild", Kind::ParamText, "Class", {"ClassID", "ClassTypeArea"}, false, {}, {}},
        {"GetStundentOrderAdressShowHud", "ClassService.asmx/GetShoppingAddress", Kind::ParamText, "Student", {"StudentID"}, true, {}, {}},
        {"DeleteStudentOrderAdressShowHud", "ClassService.asmx/DeleteShoppingAddress", Kind::ParamText, "Student", {"StudentID", "AddressID"}, true, {}, {}},
        {"SetDefaultStudentOrderAdressShowHud", "ClassService.asmx/SetShoppingAddressDefault", Kind::ParamText, "Student", {"StudentID", "AddressID"}, true, {}, {}},
        {"EditStudentOrderAdressShowHud", "ClassService.asmx/EditShoppingAddress", Kind::ParamText, "Student", {"StudentID", "AddressID", "SetName", "SetTel", "SetMail", "SetAddress", "SetDefault", "SetPostcode"}, true, {0, 1, 2, 3, 4, 5, 7, 6}, {}},
        {"AddStudentOrderAdressShowHud", "ClassService.asmx/AddShoppingAddress", Kind::ParamText, "Student", {"StudentID", "SetName", "SetTel", "SetMail", "SetAddress", "SetPostcode", "SetDefault"}, true, {}, {}},
        {"getResumeOrderDetailShowHud", "ClassService.asmx/GetSingleShoppingOrder", Kind::ParamText, "Student", {"StudentID", "OrderID"}, true, {}, {}},
        {"GetAllShoppingCartOrderShowHud", "ClassService.asmx/GetAllShoppingOrder", Kind::ParamText, "Student", {"StudentID"}, true, {}, {}},
        {"resumeOrderShowHud", "ClassService.asmx/ConfirmOrder", Kind::ParamText, "Student", {"StudentID", "OrderID", "AddressID"}, true, {}, {}},
        {"getLivingModuleListShowHud", "LiveService.asmx/GetLiveListByPage", Kind::ParamText, "Student", {"StudentID", "ProID", "Page"}, true, {}, {}},
        {"getLiveTypeShowHud", "LiveService.asmx/GetLiveType", Kind::None, "", {}, false, {}, {}},
        {"orderTheClassShowHud", "LiveService.asmx/SetLiveBook", Kind::ParamText, "Student", {"StudentID", "LiveID"}, true, {}, {}},
        {"getLiveMainViewShowHud", "LiveService.asmx/GetLiveIndex", Kind::ParamText, "Student", {"StudentID"}, true, {}, {}},
        {"setOrderAdressShowHud", "ClassService.asmx/SetOrderAddress", Kind::ParamText, "Student", {"StudentID", "AddressID", "OrderID"}, true, {}, {}},
        {"successToPayShowHud", "ClassService.asmx/SetOrderOKByOrderNum", Kind::ParamText, "Student", {"OrderNum"}, true, {}, {}},
        {"getBookDetailsWithShowHud", "BookService.asmx/GetBookDetails", Kind::ParamText, "Student", {"BookID"}, true, {}, {}},
    };
    // clang-format on
    return kRows;
}

std::shared_ptr<HMHTTPManager> HMHTTPManager::sharedInstance() {
    static const std::shared_ptr<HMHTTPManager> instance = makeInstance<HMHTTPManager>();
    return instance;
}

void HMHTTPManager::initSettings() {
    setAcceptableContentTypes({"text/plain"});
}

void HMHTTPManager::GetGgHomeShowHud(bool hud, Success success, Failure failure) {
    send("GetGgHomeShowHud", {}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::GetMoreShowHud(bool hud, core::OptText contentPKID, Success success, Failure failure) {
    send("GetMoreShowHud", {std::move(contentPKID)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::GetMoreHud(bool hud, core::OptText contentPKID, Success success, Failure failure) {
    send("GetMoreHud", {std::move(contentPKID)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::GetClassHud(bool hud, Success success, Failure failure) {
    send("GetClassHud", {}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::GetClassDetailHeadImageHud(bool hud, core::OptText CT_ID, Success success,
                                               Failure failure) {
    send("GetClassDetailHeadImageHud", {std::move(CT_ID)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::GetClassLiveTimeHud(bool hud, core::OptText CT_ID, Success success, Failure failure) {
    send("GetClassLiveTimeHud", {std::move(CT_ID)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::GetClassDetailButtonHud(bool hud, core::OptText CT_ID, Success success, Failure failure) {
    send("GetClassDetailButtonHud", {std::move(CT_ID)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::GetClassDetailImgHud(bool hud, core::OptText CT_ID, Success success, Failure failure) {
    send("GetClassDetailImgHud", {std::move(CT_ID)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::GetClassZixunClassType(core::OptText classType, core::OptText comId, core::OptText page,
                                           core::OptText top, bool hud, Success uccess, Failure failure) {
    send("GetClassZixunClassType", {std::move(classType), std::move(comId), std::move(page), std::move(top)},
         hud, std::move(uccess), std::move(failure));
}

void HMHTTPManager::GetBigAllClassShowHud(bool hud, Success success, Failure failure) {
    send("GetBigAllClassShowHud", {}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::GetAllClassShowHud(bool hud, core::OptText CT_ID, Success success, Failure failure) {
    send("GetAllClassShowHud", {std::move(CT_ID)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::GetClassSecondColltionTableView(core::OptText pro, core::OptText page, bool hud,
                                                    Success uccess, Failure failure) {
    send("GetClassSecondColltionTableView", {std::move(pro), std::move(page)}, hud, std::move(uccess),
         std::move(failure));
}

void HMHTTPManager::GetDetalRecomClassShowHud(bool hud, core::OptText classTypeID, Success success,
                                              Failure failure) {
    send("GetDetalRecomClassShowHud", {std::move(classTypeID)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::GetDetalRecomClassAreaShowHud(bool hud, core::OptText classID,
                                                  core::OptText classTypeArea, Success success,
                                                  Failure failure) {
    send("GetDetalRecomClassAreaShowHud", {std::move(classID), std::move(classTypeArea)}, hud,
         std::move(success), std::move(failure));
}

void HMHTTPManager::GetStundentOrderAdressShowHud(bool hud, core::OptText userID, Success success,
                                                  Failure failure) {
    send("GetStundentOrderAdressShowHud", {std::move(userID)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::DeleteStudentOrderAdressShowHud(bool hud, core::OptText userID, core::OptText addressID,
                                                    Success success, Failure failure) {
    send("DeleteStudentOrderAdressShowHud", {std::move(userID), std::move(addressID)}, hud,
         std::move(success), std::move(failure));
}

void HMHTTPManager::SetDefaultStudentOrderAdressShowHud(bool hud, core::OptText userID,
                                                        core::OptText addressID, Success success,
                                                        Failure failure) {
    send("SetDefaultStudentOrderAdressShowHud", {std::move(userID), std::move(addressID)}, hud,
         std::move(success), std::move(failure));
}

void HMHTTPManager::EditStudentOrderAdressShowHud(bool hud, core::OptText userID, core::OptText addressID,
                                                  core::OptText setName, core::OptText setTel,
                                                  core::OptText setMail, core::OptText setAddress,
                                                  core::OptText setCode, core::OptText setDefault,
                                                  Success success, Failure failure) {
    send("EditStudentOrderAdressShowHud",
         {std::move(userID), std::move(addressID), std::move(setName), std::move(setTel), std::move(setMail),
          std::move(setAddress), std::move(setCode), std::move(setDefault)},
         hud, std::move(success), std::move(failure));
}

void HMHTTPManager::AddStudentOrderAdressShowHud(bool hud, core::OptText userID, core::OptText setName,
                                                 core::OptText setTel, core::OptText setMail,
                                                 core::OptText setAddress, core::OptText setCode,
                                                 core::OptText setDefault, Success success, Failure failure) {
    send("AddStudentOrderAdressShowHud",
         {std::move(userID), std::move(setName), std::move(setTel), std::move(setMail), std::move(setAddress),
          std::move(setCode), std::move(setDefault)},
         hud, std::move(success), std::move(failure));
}

void HMHTTPManager::getResumeOrderDetailShowHud(bool hud, core::OptText userID, core::OptText orderID,
                                                Success success, Failure failure) {
    send("getResumeOrderDetailShowHud", {std::move(userID), std::move(orderID)}, hud, std::move(success),
         std::move(failure));
}

void HMHTTPManager::GetAllShoppingCartOrderShowHud(bool hud, core::OptText userID, Success success,
                                                   Failure failure) {
    send("GetAllShoppingCartOrderShowHud", {std::move(userID)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::resumeOrderShowHud(bool hud, core::OptText userID, core::OptText orderID,
                                       core::OptText addressID, Success success, Failure failure) {
    send("resumeOrderShowHud", {std::move(userID), std::move(orderID), std::move(addressID)}, hud,
         std::move(success), std::move(failure));
}

void HMHTTPManager::getLivingModuleListShowHud(bool hud, core::OptText userID, core::OptText proID,
                                               core::OptText page, Success success, Failure failure) {
    send("getLivingModuleListShowHud", {std::move(userID), std::move(proID), std::move(page)}, hud,
         std::move(success), std::move(failure));
}

void HMHTTPManager::getLiveTypeShowHud(bool hud, Success success, Failure failure) {
    send("getLiveTypeShowHud", {}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::orderTheClassShowHud(bool hud, core::OptText userID, core::OptText liveID,
                                         Success success, Failure failure) {
    send("orderTheClassShowHud", {std::move(userID), std::move(liveID)}, hud, std::move(success),
         std::move(failure));
}

void HMHTTPManager::getLiveMainViewShowHud(bool hud, core::OptText userID, Success success, Failure failure) {
    send("getLiveMainViewShowHud", {std::move(userID)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::setOrderAdressShowHud(bool hud, core::OptText userID, core::OptText addressID,
                                          core::OptText orderID, Success success, Failure failure) {
    send("setOrderAdressShowHud", {std::move(userID), std::move(addressID), std::move(orderID)}, hud,
         std::move(success), std::move(failure));
}

void HMHTTPManager::successToPayShowHud(bool hud, core::OptText orderNum, Success success, Failure failure) {
    send("successToPayShowHud", {std::move(orderNum)}, hud, std::move(success), std::move(failure));
}

void HMHTTPManager::getBookDetailsWithShowHud(bool hud, core::OptText bookID, Success success,
                                              Failure failure) {
    send("getBookDetailsWithShowHud", {std::move(bookID)}, hud, std::move(success), std::move(failure));
}
