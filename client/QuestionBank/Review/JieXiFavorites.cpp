#include "client/QuestionBank/Review/JieXiFavorites.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "platform/core/Log.h"

void JieXiFavorites::requestQuestions(Success success) {
    TKHTTPManager::sharedInstance()->GetUserCollectQuesInfoWithUserID(
        userId(), optText(KeyID()), optText(KeyType()), true,
        [success](const net::RequestOperation&, const core::Value& reply) { success(reply); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}
