#pragma once

#include "client/App/HTTPRequest/MHBaseManager.h"

// Requests of the book mall: categories, the mall home, popular books, the books of a category and the cart's
// book count.
class ShopMallHTTPRequest : public CatalogueManager<ShopMallHTTPRequest> {
public:
    static const Catalogue& catalogue();

    explicit ShopMallHTTPRequest(Key) {}

    // clang-format off
    void GetShopBookTypeShow(bool hud, Success success, Failure failure);
    void GetShopBookIndexShow(bool hud, Success success, Failure failure);
    void HotBookPage(core::OptText page, bool hud, Success uccess, Failure failure);
    void GetBookListByPageProID(core::OptText proID, core::OptText page, bool hud, Success uccess, Failure failure);
    void getBookNumWithUserID(core::OptText userID, bool hud, Success uccess, Failure failure);
    // clang-format on
};
