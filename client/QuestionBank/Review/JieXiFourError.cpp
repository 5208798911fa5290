/*
 * Asks for the student's wrong questions by key id and key type and passes the raw reply to
 * success; a failure is only logged.
 */
#include "client/QuestionBank/Review/JieXiFourError.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "platform/core/Log.h"

void JieXiFourError::requestQuestions(Success success) {
    TKHTTPManager::sharedInstance()->GetUserWrongQuesInfoWithUserID(
        userId(), optText(KeyID()), optText(KeyType()), true,
        [success](const net::RequestOperation&, const core::Value& reply) { success(reply); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}
