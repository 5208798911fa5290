/*
 * Fetches one page of daily papers for the grouped list and supplies the average-right-rate text
 * that its rows show.
 */
#include "client/QuestionBank/Review/DayExamViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "platform/core/Log.h"

// The page number goes out as text. A failed request is only logged, so reply is not called then.
void DayExamViewController::sendList(int page, bool hud, Reply reply) {
    TKHTTPManager::sharedInstance()->GetDaysTestPaperListWithUserID(
        userID(), fieldText(pro()), std::to_string(page), hud,
        [reply](const net::RequestOperation&, const core::Value& value) { reply(value); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

std::string DayExamViewController::rateText(const TureExamModel& paper) const {
    return "平均正确率: " + paper.AverageRightPercent().text();
}
