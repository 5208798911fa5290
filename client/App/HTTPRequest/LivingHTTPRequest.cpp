/*
 * Posts the live detail and booking requests of one student and one live, both as a signed Student
 * field built from a row of this file's own catalogue.
 */
#include "client/App/HTTPRequest/LivingHTTPRequest.h"

namespace {

Catalogue g_rows;

// clang-format off
const CatalogueRow& kLiveDetailStudentID = g_rows.add({.operation = "liveDetailStudentID", .path = "LiveService.asmx/GetLiveDetails", .field = "Student", .keys = {"StudentID", "LiveID"}, .isSigned = true});
// Repeats the booking row of HMHTTPManager. The two constants share a name without clashing
// because each sits in an unnamed namespace.
const CatalogueRow& kOrderTheClassShowHud = g_rows.add({.operation = "orderTheClassShowHud", .path = "LiveService.asmx/SetLiveBook", .field = "Student", .keys = {"StudentID", "LiveID"}, .isSigned = true});
// clang-format on

} // namespace

const Catalogue& LivingHTTPRequest::catalogue() {
    return g_rows;
}

// clang-format off
void LivingHTTPRequest::liveDetailStudentID(core::OptText studentID, core::OptText liveID, bool hud, Success uccess, Failure failure) { send(kLiveDetailStudentID, {studentID, liveID}, hud, uccess, failure); }
void LivingHTTPRequest::orderTheClassShowHud(bool hud, core::OptText userID, core::OptText liveID, Success success, Failure failure) { send(kOrderTheClassShowHud, {userID, liveID}, hud, success, failure); }
// clang-format on
