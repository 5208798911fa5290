/*
 * Requests the answers of the whole submitted paper and passes the reply to the pager's callback;
 * a failure is only logged, and the callback is not run.
 */
#include "client/QuestionBank/Review/AllJieXi.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Review/ReviewScreen.h"
#include "platform/core/Log.h"

void AllJieXi::getRequest(Reply reply) {
    TKHTTPManager::sharedInstance()->GetTestPaperTestIdAnsWithUserId(
        userID(), fieldText(TestPPKID()), true,
        [reply](const net::RequestOperation&, const core::Value& value) { reply(value); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}
