#include "client/QuestionBank/Review/TureExamViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "platform/core/Log.h"

void TureExamViewController::requestList(Success success) {
    TKHTTPManager::sharedInstance()->SetTestPaperTypeListWithUserID(
        userId(), optText(pro()), true,
        [success](const net::RequestOperation&, const core::Value& reply) { success(reply); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}
