/*
 * Shows a table of course types, filling each cell from the m_tableArray entry at the row's index,
 * and opens a further screen on a tap. Each appearance discards the old top bar and table and
 * builds new ones with this controller as data source and delegate. A tapped entry goes to
 * m_screenForRow, and the screen that returns is pushed, so both members must be set before taps
 * can lead anywhere.
 */
#include "client/Found/Controllers/DropViewController.h"

#include "client/App/WeakAction.h"
#include "client/Found/View/ClassChooseViewCell.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

namespace {

// The icon of the school's own graduate-entrance course line.
constexpr const char* kGraduateIcon = "Veltaro考研@2x";

} // namespace

// Icons are matched to rows by position, not by course name, so inserting or removing one shifts
// all that follow. Repeated names fill places of their own.
DropViewController::DropViewController()
    : m_imageArray{"全部课程@2x",   "CFA@2x",      "FRM@2x",  "CPA@2x",      "CMA@2x",
                   "证劵从业@2x",   "银行从业@2x", "CFRM@2x", kGraduateIcon, "RFP@2x",
                   "中级经济师@2x", "CFRM@2x",     "CPA@2x",  kGraduateIcon} {}

// Rows past the 14 icons start over: row 14 gets icon 0 and row 17 gets icon 3. The list must
// never be empty, as a remainder by zero is undefined.
std::string DropViewController::iconForRow(std::size_t row) const {
    return m_imageArray[row % m_imageArray.size()];
}

void DropViewController::viewDidLoad() {
    // Runs once per loaded view, so if another screen shows the tab bar again, returning here does
    // not hide it.
    if (auto tabs = tabBarController()) {
        tabs->tabBar()->setHidden(true);
        tabs->tabBar()->setTranslucent(true);
    }
    view()->setBackgroundColor(ui::Color::white());
}

void DropViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    // Bar and table are built anew on every appearance.
    for (const auto& old : std::vector<std::shared_ptr<ui::View>>{m_bar.background, m_bar.title, m_bar.arrow,
                                                                  m_bar.back, m_tableView})
        if (old) old->removeFromSuperview();
    auto& root = *view();
    // The old views must be removed before this assignment, which overwrites the pointers used to
    // find them.
    m_bar = FoundTopBar::build(root, m_titleH.empty() ? "全部" : m_titleH,
                               weakStep(*this, &DropViewController::goBack), 100, 80, 16);
    m_bar.background->setBackgroundColor(ui::Color::rgb(0, 255, 255));
    m_bar.title->setTextAlignment(ui::TextAlignment::Right);

    // The table takes what the bar leaves: with a top of 64 on a screen 667 high, it is 603 high.
    const double top = ui::scaleHeight(64);
    m_tableView =
        std::make_shared<ui::TableView>(ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setBackgroundColor(ui::Color::white());
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // Registration has to come before the first dequeue, and under the same identifier that
    // cellForRowAtIndexPath uses.
    m_tableView->registerCellClass<ClassChooseViewCell>(ClassChooseViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    root.addSubview(m_tableView);
}

void DropViewController::goBack() {
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

std::shared_ptr<ui::TableViewCell> DropViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ClassChooseViewCell>(
        table.dequeueReusableCellWithIdentifier(ClassChooseViewCell::kReuseIdentifier, indexPath));
    // A negative row must be stopped before the cast below, where -1 would turn into a huge
    // unsigned index.
    if (!cell || indexPath.row < 0) return cell;
    const core::Value& row = m_tableArray[indexPath.row];
    cell->imgViewN()->setImage(ui::Image::named(iconForRow(static_cast<std::size_t>(indexPath.row))));
    cell->label()->setText("( " + row["ClassCount"].text() + " )");
    cell->label()->setFont(ui::Font::system(13));
    cell->name()->setText(row["CT_NAME"].text());
    cell->name()->setFont(ui::Font::system(15));
    cell->setNeedsLayout();
    return cell;
}

void DropViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_tableArray.size()) return;
    if (!m_screenForRow) return;
    // The callback runs before navigation is checked, so its side effects happen even if nothing
    // is pushed. Returning null leaves the tap without a new screen.
    auto screen = m_screenForRow(m_tableArray[indexPath.row], indexPath.row);
    auto navigation = navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
}
