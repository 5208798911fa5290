/*
 * Asks for the practice questions and hands the reply to the pager, which loads them before it
 * builds its strip and pages. A set KeyID chooses the wrong-question request; otherwise the
 * subject-tree request goes out.
 */
#include "client/QuestionBank/Practice/ZhuanXiangTextController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/WeakAction.h"
#include "platform/core/Log.h"

void ZhuanXiangTextController::sendQuestionRequest() {
    // The screen may be left before the reply comes; the reply then finds nothing to fill.
    const auto weak = weakSelf(*this);
    auto success = [weak](const net::RequestOperation&, const core::Value& reply) {
        auto self = weak.lock();
        if (!self) return;
        self->loadQuestions(reply);
        self->buildTitleStripAndPager();
    };
    auto failure = [](const net::RequestOperation&, const net::Error& error) {
        core::log(error.description);
    };
    auto manager = TKHTTPManager::sharedInstance();
    if (!m_KeyID.isNothing()) {
        manager->GetWrongQuestionTestWithUserID(m_userID, fieldText(m_KeyID), fieldText(m_KeyType), "5",
                                                fieldText(m_Pro), true, success, failure);
        return;
    }
    // The node's level picks the key that carries its id; the others stay empty.
    std::string num[4];
    const std::string level = m_lever.text();
    // Level "2" puts the item id in num[2]; a level outside "0" to "3" leaves all four empty.
    for (int l = 0; l < 4; ++l)
        if (level == std::to_string(l)) num[l] = m_itemID.text();
    manager->GetQuestionNumWithUserId(m_userID, "", "", "", num[0], num[1], num[2], num[3], "5",
                                      fieldText(m_Pro), true, success, failure);
}

std::optional<core::Value> ZhuanXiangTextController::paperIdForSheet() const {
    // Before the set has arrived there is no paper to show.
    if (m_textPaperArray->empty()) return std::nullopt;
    // The paper id is taken from the first question.
    return m_textPaperArray->front()->TestPaperID();
}
