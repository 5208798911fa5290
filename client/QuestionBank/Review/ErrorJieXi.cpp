/*
 * Asks for the wrongly answered questions of the paper named by TestPPKID and passes the raw reply
 * on; a failure is logged and reply is not called.
 */
#include "client/QuestionBank/Review/ErrorJieXi.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Review/ReviewScreen.h"
#include "platform/core/Log.h"

void ErrorJieXi::getRequest(Reply reply) {
    TKHTTPManager::sharedInstance()->GetTestPaperUserWrongAnswerInfo(
        userID(), fieldText(TestPPKID()), true,
        [reply](const net::RequestOperation&, const core::Value& value) { reply(value); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}
