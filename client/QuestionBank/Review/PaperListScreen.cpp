/*
 * Loads the papers, sorts them into groups, shows them in a table and drives the action strip
 * under a handed-in row. Each reply goes through append into m_modelArray and m_groups, and the
 * table's rows are read from the groups. m_isHidden and m_bigindex together say whether a strip is
 * open and under which row; heights, cells and taps all depend on them. A paged list starts afresh
 * on every appearance, while the others load once in viewDidLoad.
 */
#include "client/QuestionBank/Review/PaperListScreen.h"

#include "client/App/Basics/LateReply.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/WeakAction.h"
#include "client/QuestionBank/Practice/TextPaperViewController.h"
#include "client/QuestionBank/Review/JieXiViewController.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// All three are scaled where they are used. The open height has to stay the sum of the other two,
// 70 + 25 = 95, or the strip would cover the next row or leave a gap.
constexpr double kRowHeight = 70;
constexpr double kOpenRowHeight = 95;
constexpr double kStripHeight = 25;

} // namespace

// Callers rely on nullptr for an index out of range. The sign is tested before the cast, since a
// negative int would become a huge std::size_t.
TureExamModelPtr PaperListScreen::paperAt(const ui::IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(m_groups.size())) return nullptr;
    const auto& rows = m_groups[static_cast<std::size_t>(indexPath.section)].rows;
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return nullptr;
    return rows[static_cast<std::size_t>(indexPath.row)];
}

void PaperListScreen::viewDidLoad() {
    ReviewScreen::viewDidLoad();
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    if (m_traits.paged) return; // a paged list builds its table on every appearance
    m_isHidden = true;
    buildTable();
    m_userID = SignInKeys::accessToken().text();
    loadFirstPage();
}

void PaperListScreen::viewWillAppear(bool animated) {
    ReviewScreen::viewWillAppear(animated);
    view()->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    // Back on the list, the paper "重新答题" opened at once has been left: the button takes taps again.
    if (!m_traits.opensOnlyOnSuccess) m_retaking = false;
    if (!m_traits.paged) return;
    // The reset comes first so that the new request captures the new generation; the user id has
    // to be set before the request, which may read it.
    reset();
    m_userID = SignInKeys::accessToken().text();
    loadFirstPage();
}

void PaperListScreen::buildTable() {
    // A new table replaces the former one: nothing of an earlier list stays behind.
    if (m_tableView) m_tableView->removeFromSuperview();
    const double top = ui::scaleHeight(64);
    m_tableView =
        std::make_shared<ui::TableView>(ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(m_tableView);
    if (!m_traits.paged) return;
    // The screen owns the table, so handlers holding the screen strongly could form a cycle that
    // keeps both alive; hence the weak pointer.
    const auto weak = weakSelf(*this);
    auto header = ui::RefreshControl::addHeader(*m_tableView, this, [weak] {
        if (auto self = weak.lock()) self->headerRereshing();
    });
    header->setPullText("下拉可以刷新了!");
    header->setReleaseText("松开马上刷新了!");
    header->setRefreshingText("正在帮你刷新中,不客气!");
    auto footer = ui::RefreshControl::addFooter(*m_tableView, this, [weak] {
        if (auto self = weak.lock()) self->footerRereshing();
    });
    footer->setPullText("上拉可以加载更多数据了!");
    footer->setReleaseText("松开马上加载更多数据了!");
    footer->setRefreshingText("正在帮你加载中,不客气!");
}

// The page goes to 2 because loadFirstPage asks for page 1 itself, so the first pull continues
// with page 2. The strip and m_isHidden are reset along with the rows, as an open strip would
// otherwise refer to a row that is gone.
void PaperListScreen::reset() {
    ++m_generation;
    m_page = 2;
    m_isHidden = true;
    m_strip = {};
    m_modelArray.clear();
    m_groups.clear();
    buildTable();
}

// Adds to the rows already there, so a pulled page extends the list. Entries that are not objects
// are skipped.
void PaperListScreen::append(const core::Value& reply) {
    for (const auto& row : reply.items()) {
        if (!row.isObject()) continue;
        auto paper = std::make_shared<TureExamModel>(row);
        m_modelArray.push_back(paper);
        // sortDownloadingItem: a year-month keeps the place where it first arrived.
        const std::string key = m_traits.grouped ? paper->TestPaperYM().text() : std::string();
        // Papers of months A, B, A give two groups, A with two rows and B with one, even when the
        // second A comes with a later page. Without grouping every key is empty, so all papers
        // share one group.
        auto group =
            std::find_if(m_groups.begin(), m_groups.end(), [&](const Group& g) { return g.key == key; });
        if (group == m_groups.end()) {
            m_groups.push_back({key, {}});
            // push_back may move the vector's storage and invalidate the iterator, so it is taken
            // anew.
            group = std::prev(m_groups.end());
        }
        group->rows.push_back(paper);
    }
}

void PaperListScreen::loadFirstPage() {
    const auto weak = weakSelf(*this);
    const unsigned generation = m_generation;
    sendList(1, true, [weak, generation](const core::Value& reply) {
        auto self = weak.lock();
        // A reply to a request from before the last reset would mix old rows into the new list.
        if (!self || generation != self->m_generation) return;
        self->append(reply);
        if (self->m_modelArray.empty())
            ui::AlertView::make("温馨提示", self->m_traits.emptyMessage, nullptr, "确定")->show();
        self->m_tableView->reloadData();
    });
}

void PaperListScreen::headerRereshing() {
    pull(ui::RefreshControl::headerOf(*m_tableView).get());
}

void PaperListScreen::footerRereshing() {
    pull(ui::RefreshControl::footerOf(*m_tableView).get());
}

// Header and footer both end up here, so either pull fetches the next page and adds it at the end.
// The page number grows only once a reply has been taken in; without a reply the next pull asks
// for the same page again.
void PaperListScreen::pull(ui::RefreshControl* control) {
    const auto weak = weakSelf(*this);
    const unsigned generation = m_generation;
    sendList(m_page, m_traits.indicatorOnPull, [weak, generation](const core::Value& reply) {
        auto self = weak.lock();
        if (!self || generation != self->m_generation) return;
        self->append(reply);
        self->m_tableView->reloadData();
        ++self->m_page;
    });
    // The control stops at once; the reply comes when it comes.
    if (control) control->endRefreshing();
}

// An ungrouped list reports its one section even before any paper has arrived;
// numberOfRowsInSection then finds no group and answers 0.
int PaperListScreen::numberOfSectionsInTableView(ui::TableView&) {
    if (!m_traits.grouped) return 1;
    return static_cast<int>(m_groups.size());
}

int PaperListScreen::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(m_groups.size())) return 0;
    return static_cast<int>(m_groups[static_cast<std::size_t>(section)].rows.size());
}

std::shared_ptr<ui::TableViewCell> PaperListScreen::cellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    auto paper = paperAt(ip);
    if (!paper) return std::make_shared<ui::TableViewCell>();
    auto cell = cellForPaper(table, *paper);
    // Only a grouped list puts the strip into a cell; in the others it hangs on the table itself,
    // so their cells need no care here.
    if (m_traits.grouped && m_strip.moreView) {
        // The strip lives in the open row's cell only, wherever that cell was used before.
        const bool open = !m_isHidden && ip == m_bigindex;
        if (open)
            cell->contentView()->addSubview(m_strip.moreView);
        else if (m_strip.moreView->superview() == cell->contentView())
            m_strip.moreView->removeFromSuperview();
    }
    return cell;
}

// At most one row is open at a time, so the rows above it keep the closed height, which the
// strip's position in an ungrouped list counts on.
double PaperListScreen::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    const bool open = !m_isHidden && ip == m_bigindex;
    return ui::scaleHeight(open ? kOpenRowHeight : kRowHeight);
}

double PaperListScreen::heightForHeaderInSection(ui::TableView&, int) {
    return m_traits.grouped ? ui::scaleHeight(32) : 0;
}

std::shared_ptr<ui::View> PaperListScreen::viewForHeaderInSection(ui::TableView&, int section) {
    if (!m_traits.grouped || section < 0 || section >= static_cast<int>(m_groups.size())) return nullptr;
    const auto& group = m_groups[static_cast<std::size_t>(section)];
    const double height = ui::scaleHeight(32);
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::width(), height));
    header->setBackgroundColor(ui::Color::rgb(244, 244, 244));
    auto label = std::make_shared<ui::Label>(
        ui::Rect(ui::scaleWidth(127), (height - 17) / 2, ui::scaleWidth(200), 17));
    label->setFont(ui::Font::system(14));
    label->setAlpha(0.5);
    if (!group.rows.empty()) label->setText(group.rows.front()->TestPaperYM().text());
    header->addSubview(label);
    return header;
}

// m_bigindex is set before the reload, because the cells and heights asked for then are compared
// with it. While a strip is open, a tap on a handed-in row, even a different one, only closes it;
// a further tap opens the new one.
void PaperListScreen::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip);
    m_bigindex = ip;
    auto paper = paperAt(ip);
    if (!paper) return;
    if (!paper->isSubmitted()) {
        openPaper(*paper);
        return;
    }
    // The container has to exist before moreViewAndBtn, since fill does nothing without one. On a
    // closing tap none is made, or hide would reach the new container instead of the visible one.
    if (m_traits.grouped && m_isHidden) {
        m_strip.moreView = PaperActionStrip::makeContainer(
            {0, ui::scaleHeight(kRowHeight), ui::Screen::width(), ui::scaleHeight(kStripHeight)});
        if (auto cell = table.cellForRowAtIndexPath(ip)) cell->contentView()->addSubview(m_strip.moreView);
    }
    moreViewAndBtn(ip);
    table.reloadData();
}

// Acts as a switch on m_isHidden: an open strip is closed and the method ends there, a closed one
// is filled and marked open.
void PaperListScreen::moreViewAndBtn(const ui::IndexPath& ip) {
    if (!m_isHidden) {
        m_strip.hide();
        m_tableView->reloadData();
        m_isHidden = true;
        return;
    }
    // The strip is placed in the table's own coordinates. With no section headers and closed rows
    // above, row 2 gives (2 + 1) times the scaled 70, the lower edge of that row's closed part.
    if (!m_traits.grouped) {
        m_strip.moreView =
            PaperActionStrip::makeContainer({0, (ip.row + 1) * ui::scaleHeight(kRowHeight),
                                             ui::Screen::width(), ui::scaleHeight(kStripHeight)});
        m_tableView->addSubview(m_strip.moreView);
    }
    const auto weak = weakSelf(*this);
    m_strip.fill(
        ip, m_traits.redPointer,
        [weak](DownloadBtn& sender) {
            if (auto self = weak.lock()) self->goToTextPaperView(sender);
        },
        [weak](DownloadBtn& sender) {
            if (auto self = weak.lock()) self->goToBaoGao(sender);
        });
    m_isHidden = false;
}

// An ungrouped list has section 0 only, so the row kept in the tag is enough to find the paper; a
// grouped one needs the section too.
TureExamModelPtr PaperListScreen::paperOf(const DownloadBtn& sender) const {
    if (m_traits.grouped) return paperAt(sender.indexPath());
    return paperAt({0, sender.tag()});
}

void PaperListScreen::goToTextPaperView(DownloadBtn& sender) {
    auto paper = paperOf(sender);
    if (!paper || m_retaking) return;
    m_retaking = true;
    if (m_traits.opensOnlyOnSuccess) {
        // The paper opens once the new attempt has been made.
        const auto weak = weakSelf(*this);
        sendNewAttempt(*paper, [weak, paper](bool succeeded) {
            auto self = weak.lock();
            if (!self) return;
            // Cleared on failure as well, otherwise one failed request would leave the button
            // without effect.
            self->m_retaking = false;
            if (succeeded) self->openPaper(*paper);
        });
        return;
    }
    // The paper opens at once; its questions wait for the new attempt.
    const std::string id = paper->TestPaPKID().text();
    // sending is true only when the entry is new. If the same paper is opened again before the
    // answer, the existing entry is found, the second screen joins its vector and no further
    // request goes out.
    auto [entry, sending] = m_waiting.try_emplace(id);
    if (sending) entry->second = std::make_shared<std::vector<std::weak_ptr<TextPaperViewController>>>();
    // The screen joins before the request is sent, so the answer finds it however soon it comes.
    entry->second->push_back(openPaper(*paper, true));
    if (!sending) return;
    const auto weak = weakSelf(*this);
    // The callback shares the vector with the map: it sees screens added later and can release
    // them even when this list is gone. Erasing the entry lets the next tap send a new attempt.
    sendNewAttempt(*paper, [weak, id, waiting = entry->second](bool succeeded) {
        if (auto self = weak.lock()) self->m_waiting.erase(id);
        for (const auto& opened : *waiting)
            if (auto screen = opened.lock()) screen->releasePaperRequest(succeeded);
    });
}

// Both handlers have to call answered; a path without that call would leave m_retaking set or the
// opened papers held.
void PaperListScreen::sendNewAttempt(const TureExamModel& paper, std::function<void(bool)> answered) {
    TKHTTPManager::sharedInstance()->SetTestPaperNewWithUserId(
        m_userID, fieldText(paper.TestPaPKID()), false,
        [answered](const net::RequestOperation&, const core::Value& reply) {
            core::log(reply["ResultState"].text());
            answered(true);
        },
        [answered](const net::RequestOperation&, const net::Error& error) {
            core::log(error.description);
            answered(false);
        });
}

void PaperListScreen::goToBaoGao(DownloadBtn& sender) {
    auto paper = paperOf(sender);
    if (!paper) return;
    auto report = std::make_shared<JieXiViewController>();
    report->setTestPPKID(paper->TestPaPKID());
    report->setTittleName(paper->TestPaName().text());
    if (auto nav = navigationController()) nav->pushViewController(report, true);
}

std::shared_ptr<TextPaperViewController> PaperListScreen::openPaper(const TureExamModel& paper, bool held) {
    auto screen = std::make_shared<TextPaperViewController>();
    // The hold is set before the push, because a screen already on display could have sent its
    // request by then.
    if (held) screen->holdPaperRequest();
    screen->setTittleName(paper.TestPaName().text());
    screen->setTestPPKID(paper.TestPaPKID());
    // A paper without a duration passes 0 as its time instead of converting a missing value.
    if (m_traits.countsDown) {
        screen->setDaoJiShi("1");
        screen->setTureExamTextTime(paper.TestPaAllLong().isNothing() ? 0
                                                                      : paper.TestPaAllLong().integerValue());
    }
    // A new attempt may be made once the student has left the list: its paper then opens nowhere.
    LateReply::push(*this, screen);
    return screen;
}
