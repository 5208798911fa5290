/*
 * Supplies the request for the monthly tests and the rate text of a paper to the list it derives
 * from.
 */
#include "client/QuestionBank/Review/MonthExamViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Review/PaperRowParts.h"
#include "platform/core/Log.h"

// An error is only logged and reply is not called, so a pull that fails leaves the page number as
// it was.
void MonthExamViewController::sendList(int page, bool hud, Reply reply) {
    TKHTTPManager::sharedInstance()->GetMonthsTestPaperListWithUserID(
        userID(), fieldText(pro()), std::to_string(page), hud,
        [reply](const net::RequestOperation&, const core::Value& value) { reply(value); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

std::string MonthExamViewController::rateText(const TureExamModel& paper) const {
    return paperrow::ratesAsSent(paper);
}
