#pragma once

#include "client/App/HTTPRequest/MHBaseManager.h"

// Requests of the shopping cart and of the orders made from it or bought at once.
class ShoppingHTTPRequest : public CatalogueManager<ShoppingHTTPRequest> {
public:
    static const Catalogue& catalogue();

    explicit ShoppingHTTPRequest(Key) {}

    // clang-format off
    void ShopStudentID(core::OptText studentID, bool hud, Success uccess, Failure failure);
    void addShopStudentID(core::OptText studentID, core::OptText productID, core::OptText productNum, core::OptText productType, bool hud, Success uccess, Failure failure);
    void deleteShopStudentID(core::OptText studentID, core::OptText shopingCartID, bool hud, Success uccess, Failure failure);
    void submitOrderWithStudentID(core::OptText studentID, core::OptText shopingCartID, core::OptText systemName, bool hud, Success uccess, Failure failure);
    void GenerateOrdersStudentID(core::OptText studentID, core::OptText productID, core::OptText systemName, bool hud, Success uccess, Failure failure);
    // clang-format on
};
