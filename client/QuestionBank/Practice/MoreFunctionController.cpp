/*
 * Shows a two-section menu and opens the screen behind the tapped row for the current project.
 * viewDidLoad fills the two entry arrays before it makes the table, and the row counts and cells
 * read them. didSelectRowAtIndexPath goes by section and row number alone, so an entry moved in an
 * array needs its branch moved as well.
 */
#include "client/QuestionBank/Practice/MoreFunctionController.h"

#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/QuestionBank/Practice/MoreFunctionViewCell.h"
#include "client/QuestionBank/Practice/PracticeBar.h"
#include "client/QuestionBank/Review/DayExamViewController.h"
#include "client/QuestionBank/Review/ErrorBrowseViewController.h"
#include "client/QuestionBank/Review/FavoritesViewController.h"
#include "client/QuestionBank/Review/MonthExamViewController.h"
#include "client/QuestionBank/Review/PracticeHistoryViewController.h"
#include "client/QuestionBank/Review/TureExamViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

// The keys must match those read by MoreFunctionViewCell::loadCellWithDict. An entry without
// CountTitle shows an empty count, just like one that holds the empty string.
core::Value menuEntry(const char* image, const char* title, bool withCount) {
    core::Value entry = core::Value::object();
    entry.set("Image", image);
    entry.set("Title", title);
    if (withCount) entry.set("CountTitle", "");
    return entry;
}

} // namespace

void MoreFunctionController::viewDidLoad() {
    m_section1Array = core::Value::array();
    m_section1Array.append(menuEntry("exam_icon@1x.png", "真题试卷", false));
    m_section1Array.append(menuEntry("day_exam_icon@1x.png", "每日一题", false));
    m_section1Array.append(menuEntry("month_exam_icon@1x.png", "每月一测", false));
    m_section1Array.append(menuEntry("error-practice_icon@1x.png", "错题练习", false));
    m_section2Array = core::Value::array();
    m_section2Array.append(menuEntry("practice_icon@1x.png", "练习历史", true));
    m_section2Array.append(menuEntry("error_browse_icon@1x.png", "错题浏览", true));
    m_section2Array.append(menuEntry("favorites_icon@1x.png", "收藏题目", true));

    auto& root = *view();
    root.setBackgroundColor(ui::Color::rgb(246, 246, 246));
    // The back button's action holds the screen weakly, so the button does not keep its own screen
    // alive.
    const auto weak = weakSelf(*this);
    PracticeBar::build(root, "更多" + m_xiangMuName, 17, [weak] {
        if (auto self = weak.lock()) self->goBack();
    });
    // The table starts where the bar's background ends and takes the rest of the height.
    const double top = ui::scaleHeight(64);
    m_tableView =
        std::make_shared<ui::TableView>(ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    root.addSubview(m_tableView);
}

void MoreFunctionController::viewWillAppear(bool) {
    // The screen draws its own bar, so the navigation controller's bar would be a second one above
    // it.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
}

void MoreFunctionController::viewWillDisappear(bool) {
    // This also runs when a menu entry is pushed on top; viewWillAppear hides the tab bar again on
    // return.
    ScreenFrames::restoreTabBar(*this);
}

void MoreFunctionController::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

int MoreFunctionController::numberOfRowsInSection(ui::TableView&, int section) {
    return static_cast<int>((section == 0 ? m_section1Array : m_section2Array).size());
}

const core::Value& MoreFunctionController::entry(const ui::IndexPath& ip) const {
    // The result refers into the member array, so it holds as long as that array is not rebuilt.
    return (ip.section == 0 ? m_section1Array : m_section2Array)[ip.row];
}

std::shared_ptr<ui::TableViewCell> MoreFunctionController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<MoreFunctionViewCell>(table.dequeueReusableCellWithIdentifier("cell"));
    // Arrow and selection style are the same for all rows and are set once per cell; the contents
    // are loaded on each use, because a reused cell still shows its former row.
    if (!cell) {
        cell = MoreFunctionViewCell::make("cell");
        cell->setAccessoryType(ui::CellAccessory::DisclosureIndicator);
        cell->setSelectionStyle(ui::CellSelectionStyle::None);
    }
    cell->loadCellWithDict(entry(ip));
    return cell;
}

double MoreFunctionController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // The cell draws its dividing line from 49 to 50 scaled points, so another height would move
    // the line off the row's lower edge.
    return ui::scaleWidth(50);
}

std::shared_ptr<ui::View> MoreFunctionController::viewForHeaderInSection(ui::TableView&, int) {
    auto header = std::make_shared<ui::View>();
    header->setBackgroundColor(ui::Color::rgb(244, 244, 244));
    return header;
}

void MoreFunctionController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // The common base type lets the project id be handed over in one place, whichever screen was
    // chosen.
    std::shared_ptr<ReviewScreen> screen;
    if (ip.section == 0 && ip.row == 0) {
        screen = std::make_shared<TureExamViewController>();
    } else if (ip.section == 0 && ip.row == 1) {
        screen = std::make_shared<DayExamViewController>();
    } else if (ip.section == 0 && ip.row == 2) {
        screen = std::make_shared<MonthExamViewController>();
    } else if (ip.section == 1 && ip.row == 0) {
        screen = std::make_shared<PracticeHistoryViewController>();
    } else if (ip.section == 1 && ip.row == 2) {
        screen = std::make_shared<FavoritesViewController>();
    } else if ((ip.section == 0 && ip.row == 3) || (ip.section == 1 && ip.row == 1)) {
        // The fourth row of the first section and the second row of the second share one screen
        // class; the text set here tells them apart.
        auto errors = std::make_shared<ErrorBrowseViewController>();
        errors->setTextStr(ip.section == 0 ? "错题练习" : "错题浏览");
        screen = errors;
    }
    // A row without a branch opens nothing.
    if (!screen) return;
    screen->setPro(m_proID);
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}
