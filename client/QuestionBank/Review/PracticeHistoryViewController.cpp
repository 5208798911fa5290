#include "client/QuestionBank/Review/PracticeHistoryViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "platform/core/Log.h"

void PracticeHistoryViewController::requestList(Success success) {
    TKHTTPManager::sharedInstance()->GetUserTestHistoryWithUserID(
        userId(), optText(pro()), "1", true,
        [success](const net::RequestOperation&, const core::Value& reply) { success(reply); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}
