/*
 * Shows the interest areas the user has already chosen as a two-column grid, with a button below
 * it that opens the editor. Each appearance requests the list again, and the reply rebuilds the
 * table and its header from scratch. That is also how choices saved in the editor show up here,
 * since returning from it makes this screen appear again.
 */
#include "client/Personal/Controllers/PersonLoveViewController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/PersonalHttpRequest.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Personal/Controllers/PersonLoveEditorViewController.h"
#include "client/Personal/View/InterestGrid.h"
#include "client/Personal/View/PersonalBar.h"
#include "platform/core/Log.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

void PersonLoveViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::rgb(235, 235, 235));
    // The bar is drawn once; each appearance only asks the server again.
    TitleBar::build(*view(), m_labName, weakStep(*this, &PersonLoveViewController::leftbutton));
}

void PersonLoveViewController::viewWillAppear(bool animated) {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    ScreenFrames::hideTabBar(*this);
    // Must be set before connect(), which sends it as the student ID.
    m_userID = scalarText(SignInKeys::accessToken());
    connect();
}

void PersonLoveViewController::viewWillDisappear(bool animated) {
    ScreenFrames::restoreTabBar(*this);
}

void PersonLoveViewController::leftbutton() {
    PersonalBar::leave(*this);
}

void PersonLoveViewController::connect() {
    auto self = sharedSelf(*this);
    PersonalHttpRequest::sharedInstance()->GetUserProjectWithStudentID(
        m_userID, true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            core::log("responseObject===" + reply.text());
            const core::Value& list = reply["ResultData"];
            // A reply without a list counts as an empty one, so the screen still gets its heading
            // and the edit button.
            self->m_tabelArray = list.isArray() ? list : core::Value(core::Value::Array{});
            // The table has to exist first, because createLovePro() ends by setting its header.
            self->createTableView();
            self->createLovePro();
        },
        [](const net::RequestOperation&, const net::Error&) {});
}

void PersonLoveViewController::createTableView() {
    // Takes away the table of the previous reply, which would otherwise stay beneath the new one.
    if (m_tableView) m_tableView->removeFromSuperview();
    m_tableView = InterestGrid::surface(sharedAs<ui::TableViewDataSource>());
    view()->addSubview(m_tableView);
}

void PersonLoveViewController::createLovePro() {
    const double width = ui::Screen::width();
    const int count = static_cast<int>(m_tabelArray.size());
    // Two areas to a row, rounded up, so 3 areas take 2 rows and none take 0.
    m_line = (count + 1) / 2;
    // The first 40 are left for the heading. At a scale of 1, 5 areas make 3 rows and a height of
    // 160, so the button spans 160 to 195.
    const double gridHeight = 40 + m_line * ui::scaleHeight(40);
    const double buttonHeight = ui::scaleHeight(35);
    // The grid and the button below it make the table's header, so that a long grid scrolls.
    auto surface = std::make_shared<ui::View>(ui::Rect(0, 0, width, gridHeight + buttonHeight));
    m_grid = std::make_shared<ui::View>(ui::Rect(0, 0, width, gridHeight));
    m_grid->addSubview(InterestGrid::heading("感兴趣的领域"));
    for (int i = 0; i < count; ++i) {
        const int column = i % 2;
        const int row = i / 2;
        // Leaves gaps of 10 at both edges and between the columns. On a width of 320 the items are
        // 145 wide and start at 10 and 165, ending at 155 and 310. Rows are 40 apart but 30 high
        // before scaling, which leaves a gap between them too.
        auto item = std::make_shared<ui::View>(ui::Rect(10 + column * (width - 10) / 2,
                                                        40 + row * ui::scaleHeight(40), (width - 30) / 2,
                                                        ui::scaleHeight(30)));
        item->setBackgroundColor(ui::Color::white());
        auto sign = std::make_shared<ui::Label>(
            ui::Rect(10, ui::scaleHeight(5), ui::scaleHeight(20), ui::scaleHeight(20)));
        sign->setText("#");
        sign->setFont(ui::Font::system(17));
        sign->setTextAlignment(ui::TextAlignment::Center);
        sign->setTextColor(ui::Color::rgb(40, 185, 185));
        item->addSubview(sign);
        // Starts where the sign ends. At a scale of 1 that is 30, and the width of the item less
        // 40 leaves a margin of 10 on the right.
        auto name = std::make_shared<ui::Label>(
            ui::Rect(sign->frame().maxX(), 0, item->frame().width() - 40, ui::scaleHeight(30)));
        name->setText(scalarText(m_tabelArray[i]["ProName"]));
        name->setFont(ui::Font::system(14));
        item->addSubview(name);
        m_grid->addSubview(item);
    }
    surface->addSubview(m_grid);
    // Placed right under the grid, inside the extra height that the surface was given for it.
    m_edit = std::make_shared<ui::Button>(ui::Rect(10, gridHeight, width - 20, buttonHeight));
    m_edit->setTitle("编辑");
    m_edit->setTitleColor(ui::Color::white());
    m_edit->setBackgroundColor(ui::Color::rgb(255, 165, 0));
    onTap(*m_edit, this, weakAction(*this, &PersonLoveViewController::editorButton));
    surface->addSubview(m_edit);
    m_tableView->setTableHeaderView(surface);
}

// Hands its own title on to the editor before pushing it, because the editor reads the title when
// its view loads.
void PersonLoveViewController::editorButton() {
    auto editor = std::make_shared<PersonLoveEditorViewController>();
    editor->setLabName(m_labName);
    if (auto nav = navigationController()) nav->pushViewController(editor, true);
}
