/*
 * Asks for the favourite questions under one tree node, named by TestPPKID and keyType together,
 * and passes the raw reply on; a failure is logged without calling reply.
 */
#include "client/QuestionBank/Review/JieXiFavorites.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Review/ReviewScreen.h"
#include "platform/core/Log.h"

void JieXiFavorites::getRequest(Reply reply) {
    TKHTTPManager::sharedInstance()->GetUserCollectQuesInfoWithUserID(
        userID(), fieldText(TestPPKID()), fieldText(keyType()), true,
        [reply](const net::RequestOperation&, const core::Value& value) { reply(value); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}
