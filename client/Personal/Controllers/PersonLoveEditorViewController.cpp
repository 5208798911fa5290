/*
 * Loads every interest area with its status, lays the areas out as a two-column grid of toggles,
 * and sends the chosen IDs back as one comma-separated string. Each appearance starts a request,
 * and its reply replaces the records before the selection, table and grid are rebuilt from them. A
 * tap changes only the local record and recomputes the selection, so nothing reaches the server
 * until the save button is pressed.
 */
#include "client/Personal/Controllers/PersonLoveEditorViewController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/PersonalHttpRequest.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Personal/View/InterestGrid.h"
#include "client/Personal/View/PersonalBar.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void PersonLoveEditorViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    // The bar is drawn once; each appearance only asks the server again.
    TitleBar::build(*view(), m_labName, weakStep(*this, &PersonLoveEditorViewController::leftbutton));
    PersonalBar::saveButton(*view(), weakStep(*this, &PersonLoveEditorViewController::rightbutton));
}

void PersonLoveEditorViewController::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    // Read again on each appearance, and before connect(), which passes it as the student ID.
    m_userID = scalarText(SignInKeys::accessToken());
    connect();
}

void PersonLoveEditorViewController::viewWillDisappear(bool animated) {
    ScreenFrames::restoreTabBar(*this);
}

void PersonLoveEditorViewController::leftbutton() {
    PersonalBar::leave(*this);
}

std::shared_ptr<ui::Button> PersonLoveEditorViewController::toggle(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_toggles.size() ? m_toggles[index] : nullptr;
}

void PersonLoveEditorViewController::connect() {
    auto self = sharedSelf(*this);
    PersonalHttpRequest::sharedInstance()->GetAllProjectWithStudentID(
        m_userID, true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            core::log("responseObject===" + reply.text());
            // The order matters: convenient() and createLovePro() read the new records, and
            // createLovePro() hangs its grid on the table that createTableView() has just made.
            self->m_tabelArray = reply["ResultData"].items();
            self->convenient();
            self->createTableView();
            self->createLovePro();
        },
        [](const net::RequestOperation&, const net::Error&) {});
}

// Rebuilds the selection from nothing, so it can't drift from the records or hold an ID twice
// after repeated taps. Records with IDs 3, 5 and 8 and statuses 1, 0 and 1 give "3" and "8".
void PersonLoveEditorViewController::convenient() {
    m_selectedArray.clear();
    for (const auto& record : m_tabelArray)
        if (record["ProStatus"].text() == "1") m_selectedArray.push_back(scalarText(record["ProID"]));
}

void PersonLoveEditorViewController::createTableView() {
    // Every reply makes a new table; without this the old one would stay underneath it.
    if (m_tableView) m_tableView->removeFromSuperview();
    m_tableView = InterestGrid::surface(sharedAs<ui::TableViewDataSource>());
    view()->addSubview(m_tableView);
}

void PersonLoveEditorViewController::createLovePro() {
    const double width = ui::Screen::width();
    const int count = static_cast<int>(m_tabelArray.size());
    // Rounds up so that an odd last area still gets a row: 5 areas need 3 rows, 4 need 2.
    m_line = (count + 1) / 2;
    // The container spans every row, so that every toggle can be tapped; as the table's header it
    // scrolls when taller than the screen.
    m_grid = std::make_shared<ui::View>(ui::Rect(0, 0, width, 40 + m_line * ui::scaleHeight(41)));
    m_grid->addSubview(InterestGrid::heading("全部兴趣领域"));
    // These belong to the previous grid. Position i must match record i again once the loop ends.
    m_toggles.clear();
    for (int i = 0; i < count; ++i) {
        // Areas fill left to right, then down: i = 3 lands in column 1 of row 1.
        const int column = i % 2;
        const int row = i / 2;
        auto item = std::make_shared<ui::View>(ui::Rect(
            0.5 + column * width / 2, 40 + row * ui::scaleHeight(41), width / 2 - 1, ui::scaleHeight(40)));
        item->setBackgroundColor(ui::Color::white());
        auto name = std::make_shared<ui::Label>(
            ui::Rect(15, 5, item->frame().width() - ui::scaleHeight(40), ui::scaleHeight(30)));
        name->setText(scalarText(m_tabelArray[i]["ProName"]));
        item->addSubview(name);
        const double side = ui::scaleHeight(15);
        // Centres the toggle in the space right of the name. At a scale of 1 that space is 25 wide
        // and starts 15 past the name's width, so a 15-wide toggle starts at 20, with 5 on either
        // side.
        auto toggle = std::make_shared<ui::Button>(ui::Rect(
            name->frame().width() + (ui::scaleHeight(25) + 15) / 2, ui::scaleHeight(12.5), side, side));
        toggle->setBackgroundImage(
            ui::Image::named(m_tabelArray[i]["ProStatus"].text() == "1" ? kChosenImage : kNotChosenImage));
        // butAction() subtracts the 1 again, so a sender tagged 0 maps to -1 and is ignored.
        toggle->setTag(i + 1);
        onTap(*toggle, this, weakAction(*this, &PersonLoveEditorViewController::butAction));
        item->addSubview(toggle);
        m_toggles.push_back(toggle);
        m_grid->addSubview(item);
    }
    m_tableView->setTableHeaderView(m_grid);
}

void PersonLoveEditorViewController::butAction(ui::Control& sender) {
    const int index = sender.tag() - 1;
    if (index < 0 || static_cast<std::size_t>(index) >= m_tabelArray.size()) return;
    core::Value record = m_tabelArray[index];
    const bool chosen = record["ProStatus"].text() == "1";
    // Any status other than "1" counts as not chosen, so the first tap on such an area turns it
    // on.
    record.set("ProStatus", chosen ? "0" : "1");
    if (auto* button = dynamic_cast<ui::Button*>(&sender))
        button->setBackgroundImage(ui::Image::named(chosen ? kNotChosenImage : kChosenImage));
    m_tabelArray[index] = std::move(record);
    // Recomputing the whole list keeps the IDs in the records' order, whatever order they were
    // tapped in.
    convenient();
}

// Joins the IDs with a comma before each one but the first, so "3" and "8" become "3,8". An empty
// selection is not sent: the user gets an alert and stays here.
void PersonLoveEditorViewController::rightbutton() {
    m_newProID.clear();
    for (const auto& id : m_selectedArray)
        m_newProID += (m_newProID.empty() ? "" : ",") + id;
    if (m_selectedArray.empty()) {
        ui::AlertView::make("温馨提示", "请选择感兴趣的项目", nullptr, "确定")->show();
        return;
    }
    auto self = sharedSelf(*this);
    PersonalHttpRequest::sharedInstance()->SetUserProjectWithStudentID(
        m_userID, m_newProID, true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            core::log("responseObject===" + reply.text());
            // The screen closes only from the success callback; after a failed request it stays
            // open with the toggles as they were.
            if (auto nav = self->navigationController()) nav->popViewController(true);
        },
        [](const net::RequestOperation&, const net::Error&) {});
}
