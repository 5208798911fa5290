#pragma once

#include "client/App/HTTPRequest/MHBaseManager.h"

// Requests of the live detail: one live class and its booking.
class LivingHTTPRequest : public CatalogueManager<LivingHTTPRequest> {
public:
    static const Catalogue& catalogue();

    explicit LivingHTTPRequest(Key) {}

    // clang-format off
    void liveDetailStudentID(core::OptText studentID, core::OptText liveID, bool hud, Success uccess, Failure failure);
    void orderTheClassShowHud(bool hud, core::OptText userID, core::OptText liveID, Success success, Failure failure);
    // clang-format on
};
