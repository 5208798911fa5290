#pragma once

#include "client/App/HTTPRequest/MHBaseManager.h"

// Requests of the live detail: one live class and its booking.
class LivingHTTPRequest : public MHBaseManager {
public:
    static std::shared_ptr<LivingHTTPRequest> sharedInstance();
    static const std::vector<CatalogueRow>& catalogue();

    explicit LivingHTTPRequest(Key) {}

    void initSettings() override;
    const std::vector<CatalogueRow>& catalogueRows() const override { return catalogue(); }

    void liveDetailStudentID(core::OptText studentID, core::OptText liveID, bool hud, Success uccess,
                             Failure failure);
    void orderTheClassShowHud(bool hud, core::OptText userID, core::OptText liveID, Success success,
                              Failure failure);
};
