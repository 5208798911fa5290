#include "client/QuestionBank/Review/ErrorBrowseViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Practice/ZhuanXiangTextController.h"
#include "client/QuestionBank/Review/JieXiFourError.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"

void ErrorBrowseViewController::requestRoots(Success success) {
    TKHTTPManager::sharedInstance()->GetUserWrongTypeByProWithUserID(
        userId(), optText(pro()), true,
        [success](const net::RequestOperation&, const core::Value& reply) { success(reply); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

void ErrorBrowseViewController::openNode(const TKhomeModer& node) {
    auto nav = navigationController();
    if (!nav) return;
    if (m_textStr == "错题练习") {
        auto practice = std::make_shared<ZhuanXiangTextController>();
        practice->setKeyID(node.SubJectID());
        practice->setKeyType(node.SubJectKeyType());
        practice->setTittleName(node.SubJectName().isNothing() ? "" : node.SubJectName().text());
        practice->setPro(pro());
        nav->pushViewController(practice, true);
        return;
    }
    auto analysis = std::make_shared<JieXiFourError>();
    analysis->setKeyID(node.SubJectID());
    analysis->setKeyType(node.SubJectKeyType());
    nav->pushViewController(analysis, true);
}
