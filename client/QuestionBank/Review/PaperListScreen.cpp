#include "client/QuestionBank/Review/PaperListScreen.h"

#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/QuestionBank/Practice/TextPaperViewController.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void PaperListScreen::viewDidLoad() {
    ReviewScreen::viewDidLoad();
    const double top = ui::scaleHeight(64);
    m_table =
        std::make_shared<ui::TableView>(ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_table->setRowHeight(ui::scaleHeight(53));
    m_table->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_table->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(m_table);
    std::weak_ptr<ViewController> weak = weak_from_this();
    requestList([weak](const core::Value& reply) {
        auto self = std::dynamic_pointer_cast<PaperListScreen>(weak.lock());
        if (!self) return;
        self->m_rows.clear();
        for (const auto& row : reply.items())
            if (row.isObject()) self->m_rows.push_back(row);
        self->m_table->reloadData();
    });
}

int PaperListScreen::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(m_rows.size());
}

std::shared_ptr<ui::TableViewCell> PaperListScreen::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier("paperCell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "paperCell");
    if (ip.row < 0 || ip.row >= static_cast<int>(m_rows.size())) return cell;
    const auto& row = m_rows[static_cast<std::size_t>(ip.row)];
    cell->textLabel().setText(row["TestPaName"].text());
    cell->detailTextLabel().setText(row["HavedoneStr"].isNothing() ? "" : row["HavedoneStr"].text());
    return cell;
}

void PaperListScreen::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip);
    if (ip.row < 0 || ip.row >= static_cast<int>(m_rows.size())) return;
    const core::Value row = m_rows[static_cast<std::size_t>(ip.row)];
    if (row["TestPaperSubStatus"].text() != "True") {
        openPaper(row);
        return;
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    const bool wait = waitsForNewAttempt();
    TKHTTPManager::sharedInstance()->SetTestPaperNewWithUserId(
        userId(), optText(row["TestPaPKID"]), false,
        [weak, row, wait](const net::RequestOperation&, const core::Value&) {
            if (auto self = std::dynamic_pointer_cast<PaperListScreen>(weak.lock()); self && wait)
                self->openPaper(row);
        },
        [](const net::RequestOperation&, const net::Error& error) { core::log(error.description); });
    if (!wait) openPaper(row);
}

void PaperListScreen::openPaper(const core::Value& row) {
    auto paper = std::make_shared<TextPaperViewController>();
    paper->setTittleName(row["TestPaName"].text());
    paper->setTestPPKID(row["TestPaPKID"]);
    if (countsDown()) {
        paper->setDaoJiShi("1");
        paper->setTureExamTextTime(row["TestPaAllLong"].integerValue());
    }
    if (auto nav = navigationController()) nav->pushViewController(paper, true);
}
