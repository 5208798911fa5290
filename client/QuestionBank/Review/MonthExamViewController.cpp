#include "client/QuestionBank/Review/MonthExamViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "platform/core/Log.h"

void MonthExamViewController::requestList(Success success) {
    TKHTTPManager::sharedInstance()->GetMonthsTestPaperListWithUserID(
        userId(), optText(pro()), "1", true,
        [success](const net::RequestOperation&, const core::Value& reply) { success(reply); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}
