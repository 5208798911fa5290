#include "client/App/HTTPRequest/LivingHTTPRequest.h"

namespace {

using Kind = CatalogueRow::Kind;

} // namespace

const std::vector<CatalogueRow>& LivingHTTPRequest::catalogue() {
    // clang-format off
    static const std::vector<CatalogueRow> kRows = {
        {"liveDetailStudentID", "LiveService.asmx/GetLiveDetails", Kind::ParamText, "Student", {"StudentID", "LiveID"}, true, {}, {}},
        {"orderTheClassShowHud", "LiveService.asmx/SetLiveBook", Kind::ParamText, "Student", {"StudentID", "LiveID"}, true, {}, {}},
    };
    // clang-format on
    return kRows;
}

std::shared_ptr<LivingHTTPRequest> LivingHTTPRequest::sharedInstance() {
    static const std::shared_ptr<LivingHTTPRequest> instance = makeInstance<LivingHTTPRequest>();
    return instance;
}

void LivingHTTPRequest::initSettings() {
    setAcceptableContentTypes({"text/plain"});
}

void LivingHTTPRequest::liveDetailStudentID(core::OptText studentID, core::OptText liveID, bool hud,
                                            Success uccess, Failure failure) {
    send("liveDetailStudentID", {std::move(studentID), std::move(liveID)}, hud, std::move(uccess),
         std::move(failure));
}

void LivingHTTPRequest::orderTheClassShowHud(bool hud, core::OptText userID, core::OptText liveID,
                                             Success success, Failure failure) {
    send("orderTheClassShowHud", {std::move(userID), std::move(liveID)}, hud, std::move(success),
         std::move(failure));
}
