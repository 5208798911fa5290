/*
 * Fetches one page of the practice history and draws its rows. A row starts as the shared cell
 * with name, type, icon and status text; papers of three types then get more parts to the right of
 * the status, and their status text is replaced. Those parts are placed from the frames of the
 * cell's own labels, so a change to the cell's layout moves them too.
 */
#include "client/QuestionBank/Review/PracticeHistoryViewController.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Review/PaperRowParts.h"
#include "client/QuestionBank/Review/TureExamViewCell.h"
#include "platform/core/Log.h"
#include "platform/ui/Screen.h"

void PracticeHistoryViewController::sendList(int page, bool hud, Reply reply) {
    // The reply is called on success alone; a failed request is logged and the caller hears
    // nothing.
    TKHTTPManager::sharedInstance()->GetUserTestHistoryWithUserID(
        userID(), fieldText(pro()), std::to_string(page), hud,
        [reply](const net::RequestOperation&, const core::Value& value) { reply(value); },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
}

std::shared_ptr<ui::TableViewCell> PracticeHistoryViewController::cellForPaper(ui::TableView&,
                                                                               const TureExamModel& paper) {
    // A fresh cell for every row: the parts added for one paper type never show on another row.
    auto cell = std::make_shared<TureExamViewCell>();
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->tureExamLab()->setText(paper.TestPaName().text());
    cell->canYuLab()->setText(paper.TestPaperType().text());
    cell->rightImage()->setImage(ui::Image::named(paperrow::statusIcon(paper)));
    auto& status = *cell->zhuangTaiLab();
    if (paper.isSubmitted())
        status.setText("正确率: " + paper.RightPercent().text());
    else if (paper.isStarted())
        status.setText("已做: " + paper.HavedoneStr().text());
    else
        status.setText(paperrow::ratesAsPercent(paper));

    const std::string type = paper.TestPaperType().text();
    const bool daily = type == "每日一题";
    // A paper of any other type is finished here and keeps the status text set above.
    if (!daily && type != "每月一测" && type != "真题模考") return cell;
    const double below = cell->tureExamLab()->frame().maxY();
    const double statusX = status.frame().x();
    const auto& content = cell->contentView();
    // Where scaleWidth leaves numbers unchanged, the status starts at 77, so this rule stands at
    // 147 for a daily paper and at 132 for the other two types.
    auto line2 =
        paperrow::divider({statusX + ui::scaleWidth(daily ? 70 : 55), below + ui::scaleWidth(8), 1, 14});
    content->addSubview(line2);
    auto sbLab = paperrow::label(
        {line2->frame().x() + 5, below + ui::scaleWidth(7), daily ? 100.0 : 200.0, 16}, 12, 0.5);
    content->addSubview(sbLab);
    if (!daily) {
        // Replaces the status set above; the rates go to the new label beside it.
        status.setText("参与:" + paper.CountTest().text());
        sbLab->setText(paperrow::ratesAsSent(paper));
        return cell;
    }
    status.setText(paper.TestPaAddTime().text());
    sbLab->setText("参与:" + paper.CountTest().text());
    auto second =
        paperrow::divider({sbLab->frame().x() + ui::scaleWidth(55), below + ui::scaleWidth(8), 1, 14});
    content->addSubview(second);
    auto mark = std::make_shared<ui::ImageView>(
        ui::Rect(second->frame().x() + ui::scaleWidth(5), below + ui::scaleWidth(8), 14, 14));
    const std::string image = paperrow::dailyMark(paper);
    // Without a mark the view is still added, but stays empty.
    if (!image.empty()) mark->setImage(ui::Image::named(image));
    content->addSubview(mark);
    return cell;
}
