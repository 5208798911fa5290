/*
 * Fetches the past papers of a project in a single request and fills their rows. Unlike the
 * history list it reuses cells, so colours and selection style are set once per cell while texts
 * and icon are set for each row.
 */
#include "client/QuestionBank/Review/TureExamViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Review/PaperRowParts.h"
#include "client/QuestionBank/Review/TureExamViewCell.h"
#include "platform/core/Log.h"

// The page number is ignored because this list comes whole. A failed request is logged and the
// reply is not called.
void TureExamViewController::sendList(int, bool hud, Reply reply) {
    TKHTTPManager::sharedInstance()->SetTestPaperTypeListWithUserID(
        userID(), fieldText(pro()), hud,
        [reply](const net::RequestOperation&, const core::Value& value) { reply(value); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

std::shared_ptr<ui::TableViewCell> TureExamViewController::cellForPaper(ui::TableView& table,
                                                                        const TureExamModel& paper) {
    auto cell = std::dynamic_pointer_cast<TureExamViewCell>(
        table.dequeueReusableCellWithIdentifier(TureExamViewCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<TureExamViewCell>();
        cell->setBackgroundColor(ui::Color::white());
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
    }
    // A reused cell still carries its last row, so whatever differs between papers must be set on
    // every path from here on.
    cell->tureExamLab()->setText(paper.TestPaName().text());
    cell->canYuLab()->setText("参与: " + paper.CountTest().text());
    cell->rightImage()->setImage(ui::Image::named(paperrow::statusIcon(paper)));
    // The three states exclude one another, so the status label gets exactly one text.
    if (paper.isSubmitted())
        cell->zhuangTaiLab()->setText(paperrow::ratesAsSent(paper));
    else if (paper.isStarted())
        cell->zhuangTaiLab()->setText("已做: " + paper.HavedoneStr().text());
    else
        cell->zhuangTaiLab()->setText(paperrow::ratesAsPercent(paper));
    return cell;
}
