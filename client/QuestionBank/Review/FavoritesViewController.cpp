/*
 * Loads the favourite-question tree of a project and opens the analysis of a chosen node. Roots
 * are requested by project, and children by their parent's id and key type.
 */
#include "client/QuestionBank/Review/FavoritesViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Review/JieXiFavorites.h"
#include "client/Video/DownloadBtn.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"

namespace {

void logFailure(const net::RequestOperation&, const net::Error& error) {
    core::log(error.description);
}

} // namespace

void FavoritesViewController::requestRoots(Reply reply) {
    TKHTTPManager::sharedInstance()->GetUserCollectTypeByProWithUserID(
        userID(), fieldText(pro()), false,
        [reply](const net::RequestOperation&, const core::Value& value) { reply(value); }, logFailure);
}

// Reply runs on failure too, with an empty value after the log entry, whereas a failed
// requestRoots leaves it uncalled.
void FavoritesViewController::requestChildren(const TKhomeModer& node, Reply reply) {
    TKHTTPManager::sharedInstance()->GetUserCollectTypeChildWithUserID(
        userID(), fieldText(node.SubJectID()), fieldText(node.SubJectKeyType()), false,
        [reply](const net::RequestOperation&, const core::Value& value) { reply(value); },
        [reply](const net::RequestOperation& operation, const net::Error& error) {
            logFailure(operation, error);
            reply(core::Value());
        });
}

// The button carries the node: its itemID travels as TestPPKID and its btnLevel as the key type,
// the pair JieXiFavorites sends in its request.
void FavoritesViewController::openNode(DownloadBtn& button) {
    auto analysis = std::make_shared<JieXiFavorites>();
    analysis->setLabName(button.labName().isNothing() ? std::string() : button.labName().text());
    analysis->setKeyType(button.btnLevel());
    analysis->setTestPPKID(button.itemID());
    if (auto nav = navigationController()) nav->pushViewController(analysis, true);
}
