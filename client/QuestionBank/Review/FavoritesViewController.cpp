#include "client/QuestionBank/Review/FavoritesViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Review/JieXiFavorites.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"

void FavoritesViewController::requestRoots(Success success) {
    TKHTTPManager::sharedInstance()->GetUserCollectTypeByProWithUserID(
        userId(), optText(pro()), true,
        [success](const net::RequestOperation&, const core::Value& reply) { success(reply); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

void FavoritesViewController::openNode(const TKhomeModer& node) {
    auto analysis = std::make_shared<JieXiFavorites>();
    analysis->setKeyID(node.SubJectID());
    analysis->setKeyType(node.SubJectKeyType());
    if (auto nav = navigationController()) nav->pushViewController(analysis, true);
}
