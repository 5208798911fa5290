/*
 * Declares one member function per server operation, for callers that hold the instance from
 * sharedInstance. A call takes its values as optional texts, a flag for the progress indicator and
 * two callbacks, and returns nothing: the result arrives later through success or failure. The
 * order of the text parameters is part of the contract with the rows in the source file, which
 * match arguments to keys by position and not by name.
 */
#pragma once

#include "client/App/HTTPRequest/MHBaseManager.h"

// Requests of the discovery home and course catalogue, news, delivery addresses, orders, lives and the book
// detail.
class HMHTTPManager : public CatalogueManager<HMHTTPManager> {
public:
    // CatalogueManager calls this as Manager::catalogue() from its catalogueRows override, so it
    // has to be both static and public.
    static const Catalogue& catalogue();

    // Public because std::make_shared has to call it, yet closed to outside callers: Key is a
    // protected type, and its explicit constructor keeps a bare {} from being turned into one.
    explicit HMHTTPManager(Key) {}

    // clang-format off
    void GetGgHomeShowHud(bool hud, Success success, Failure failure);
    void GetMoreShowHud(bool hud, core::OptText contentPKID, Success success, Failure failure);
    void GetMoreHud(bool hud, core::OptText contentPKID, Success success, Failure failure);
    void GetClassHud(bool hud, Success success, Failure failure);
    void GetClassDetailHeadImageHud(bool hud, core::OptText CT_ID, Success success, Failure failure);
    void GetClassLiveTimeHud(bool hud, core::OptText CT_ID, Success success, Failure failure);
    void GetClassDetailButtonHud(bool hud, core::OptText CT_ID, Success success, Failure failure);
    void GetClassDetailImgHud(bool hud, core::OptText CT_ID, Success success, Failure failure);
    // Here and in GetClassSecondColltionTableView the indicator flag follows the texts, while the
    // other operations take it first.
    void GetClassZixunClassType(core::OptText classType, core::OptText comId, core::OptText page, core::OptText top, bool hud, Success uccess, Failure failure);
    void GetBigAllClassShowHud(bool hud, Success success, Failure failure);
    void GetAllClassShowHud(bool hud, core::OptText CT_ID, Success success, Failure failure);
    void GetClassSecondColltionTableView(core::OptText pro, core::OptText page, bool hud, Success uccess, Failure failure);
    void GetDetalRecomClassShowHud(bool hud, core::OptText classTypeID, Success success, Failure failure);
    void GetDetalRecomClassAreaShowHud(bool hud, core::OptText classID, core::OptText classTypeArea, Success success, Failure failure);
    void GetStundentOrderAdressShowHud(bool hud, core::OptText userID, Success success, Failure failure);
    void DeleteStudentOrderAdressShowHud(bool hud, core::OptText userID, core::OptText addressID, Success success, Failure failure);
    void SetDefaultStudentOrderAdressShowHud(bool hud, core::OptText userID, core::OptText addressID, Success success, Failure failure);
    // The postcode (setCode) comes before the default flag, although the row's keys have them the
    // other way round. Changing this order means changing the row's argumentOrder too.
    void EditStudentOrderAdressShowHud(bool hud, core::OptText userID, core::OptText addressID, core::OptText setName, core::OptText setTel, core::OptText setMail, core::OptText setAddress, core::OptText setCode, core::OptText setDefault, Success success, Failure failure);
    void AddStudentOrderAdressShowHud(bool hud, core::OptText userID, core::OptText setName, core::OptText setTel, core::OptText setMail, core::OptText setAddress, core::OptText setCode, core::OptText setDefault, Success success, Failure failure);
    void getResumeOrderDetailShowHud(bool hud, core::OptText userID, core::OptText orderID, Success success, Failure failure);
    void GetAllShoppingCartOrderShowHud(bool hud, core::OptText userID, Success success, Failure failure);
    void resumeOrderShowHud(bool hud, core::OptText userID, core::OptText orderID, core::OptText addressID, Success success, Failure failure);
    void getLivingModuleListShowHud(bool hud, core::OptText userID, core::OptText proID, core::OptText page, Success success, Failure failure);
    void getLiveTypeShowHud(bool hud, Success success, Failure failure);
    void orderTheClassShowHud(bool hud, core::OptText userID, core::OptText liveID, Success success, Failure failure);
    void getLiveMainViewShowHud(bool hud, core::OptText userID, Success success, Failure failure);
    // Takes addressID before orderID, unlike resumeOrderShowHud, so arguments can't be copied from
    // one call to the other unchanged.
    void setOrderAdressShowHud(bool hud, core::OptText userID, core::OptText addressID, core::OptText orderID, Success success, Failure failure);
    void successToPayShowHud(bool hud, core::OptText orderNum, Success success, Failure failure);
    void getBookDetailsWithShowHud(bool hud, core::OptText bookID, Success success, Failure failure);
    // clang-format on
};
