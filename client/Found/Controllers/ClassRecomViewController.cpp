/*
 * Shows a paged course list under a scrolling strip of categories. The first page is fetched on
 * load, its reply fetches the top-level categories, and that reply creates the table and strip.
 * m_refresh says which array the strip shows: m_allClassArray when false, m_SecondArray when true.
 * Choosing a category changes m_CTIT, which the list requests send, and resets m_top, the page
 * last asked for; m_page holds the page count announced by a first page. Request replies hold the
 * screen strongly until they have run, while view actions hold it weakly.
 */
#include "client/Found/Controllers/ClassRecomViewController.h"

#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/WeakAction.h"
#include "client/Found/Controllers/DetailRecomViewController.h"
#include "client/Found/Controllers/DropViewController.h"
#include "client/Found/Controllers/FoundViewController.h"
#include "client/Found/View/ClassRecomViewCell.h"
#include "client/ShopMall/Controllers/ShoppingController.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextMetrics.h"

namespace {

const ui::Color kHighlight = ui::Color::rgb(35, 192, 210);
const ui::Color kGrey = ui::Color::rgb(150, 150, 150);

// The rows of a reply that should be an array; anything else has none.
const core::Value& rowsOf(const core::Value& reply) {
    // Static because the function returns a reference: the empty array has to outlive the call.
    static const core::Value kNone = core::Value::array();
    return reply.isArray() ? reply : kNone;
}

double stripTextWidth(const std::string& title) {
    return ui::textSize(title, ui::Font::system(14), 150).width;
}

} // namespace

// Places the buttons from left to right, each starting where the former one left next. Text widths
// of 28 and 56 give, at the top level, x 10 width 48 and then x 68 width 56, with a content width
// of 134.
ClassRecomViewController::StripLayout
ClassRecomViewController::layoutStrip(const std::vector<std::string>& titles, bool subcategory) {
    StripLayout layout;
    double next = 0;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const double w = stripTextWidth(titles[i]);
        double x = 0;
        double width = 0;
        if (subcategory) {
            x = i == 0 ? 10 : next;
            // A subcategory gets 20 points of padding, except a text exactly 70 wide that is not
            // the first. Widths 70, 70 and 28 give frames at x 10, 130 and 230 with widths 90, 70
            // and 48, and a content width of 308.
            width = i != 0 && w == 70 ? w : w + 20;
            next = x + width + 30;
        } else {
            // A top-level text under 50 points is padded by 20 and, when first, moved in by 10; a
            // wider one keeps its own width and starts at 0 when first.
            x = i == 0 ? (w < 50 ? 10 : 0) : next;
            width = w < 50 ? w + 20 : w;
            next = x + width + 10;
        }
        layout.frames.push_back({x, 5, width, 30});
    }
    // The last gap is part of the content width, so the strip scrolls a little past its last
    // button.
    layout.contentWidth = titles.empty() ? 0 : next;
    return layout;
}

void ClassRecomViewController::viewDidLoad() {
    if (auto tabs = tabBarController()) {
        tabs->tabBar()->setHidden(true);
        tabs->tabBar()->setTranslucent(true);
    }
    view()->setBackgroundColor(ui::Color::white());
    loadFirstPage();
    getBigAllClass();
}

void ClassRecomViewController::viewWillAppear(bool) {
    inNav();
}

void ClassRecomViewController::inNav() {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    // The bar is built anew at each appearance, so the former views are removed first; on the
    // first pass they are null. Rebuilding also picks up the m_titleH of the category chosen
    // since.
    for (const auto& old : std::vector<std::shared_ptr<ui::View>>{m_bar.background, m_bar.title, m_bar.arrow,
                                                                  m_bar.back, m_dropButton})
        if (old) old->removeFromSuperview();
    auto& root = *view();
    m_bar = FoundTopBar::build(root, m_titleH.empty() ? "全部" : m_titleH,
                               weakStep(*this, &ClassRecomViewController::goBack), 100, 80, 16);
    m_bar.background->setBackgroundColor(ui::Color::rgb(0, 255, 255));
    const ui::Rect title = m_bar.title->frame();
    m_dropButton = std::make_shared<ui::Button>(ui::Rect(title.maxX(), title.origin.y, 44, 44));
    auto icon = std::make_shared<ui::ImageView>(ui::Rect(5, 4, ui::scaleWidth(14), ui::scaleWidth(10)));
    icon->setImage(ui::Image::named("drapdown_icon@2x.png"));
    m_dropButton->addSubview(icon);
    onTap(*m_dropButton, this, weakAction(*this, &ClassRecomViewController::xiaLaBtn));
    root.addSubview(m_dropButton);
}

void ClassRecomViewController::showNoCourses() {
    ui::AlertView::make("温馨提示", "暂无课程", nullptr, "确定")->show();
}

void ClassRecomViewController::appendRows(const core::Value& reply, bool firstPage) {
    // Rows are added behind those already loaded, so a caller that wants to replace the list
    // clears m_tableArray itself.
    for (const auto& row : rowsOf(reply).items()) {
        auto model = ClassLiveModel::fromRow(row, firstPage);
        // Each row of a first page carries the page count; the last row's value stands.
        if (firstPage) m_page = model->ClassMaxPage().integerValue();
        m_tableArray.push_back(std::move(model));
    }
}

void ClassRecomViewController::reloadTable() {
    // The table is created after the category reply, while connectClass can finish before that, so
    // there may be nothing to reload yet.
    if (m_tableView) m_tableView->reloadData();
}

void ClassRecomViewController::loadFirstPage() {
    // A list opened without a category asks for "0".
    if (m_CTIT.empty()) m_CTIT = "0";
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassSecondColltionTableView(
        m_CTIT, "1", true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->appendRows(reply, true);
            // The categories are requested from inside this reply because createTableView compares
            // m_top with m_page, which the rows just added have set.
            self->getAllClass();
            if (self->m_tableArray.empty()) showNoCourses();
        },
        [self](const net::RequestOperation&, const net::Error& error) {
            core::log("GetClassListArr: " + error.description);
            if (self->m_tableArray.empty()) showNoCourses();
        });
}

void ClassRecomViewController::getBigAllClass() {
    // Runs independently of the list; its rows are what xiaLaBtn hands to the drop-down screen,
    // and a reply that is not an array leaves that screen without rows.
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetBigAllClassShowHud(
        true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_bigAllClassArray = rowsOf(reply);
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetClassPeoject: " + error.description);
        });
}

void ClassRecomViewController::getAllClass() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetAllClassShowHud(
        true, "0",
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_allClassArray = rowsOf(reply);
            self->createTableView();
            // Built from m_SecondArray when m_refresh is already true, as in a list opened from
            // the drop-down. If connectClass has not been answered by then the strip is empty, and
            // its reply builds the strip again.
            self->CreateScrollView();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetPeojectLeve: " + error.description);
        });
}

// Fetches the subcategories of m_CTIT and rebuilds the strip and table from the reply. It can run
// before the screen is shown, so m_CTIT and m_refresh must be set first.
void ClassRecomViewController::connectClass() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassDetailButtonHud(
        true, m_CTIT.empty() ? core::OptText() : core::OptText(m_CTIT),
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_SecondArray = rowsOf(reply);
            self->CreateScrollView();
            self->reloadTable();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetPeojectLeve: " + error.description);
        });
}

void ClassRecomViewController::createTableView() {
    // Later calls just reload, so the table and its refresh controls are created once.
    if (m_tableView) {
        reloadTable();
        return;
    }
    // The table starts below the bar and the strip and takes the rest of the screen.
    const double y = ui::scaleHeight(64) + kStripHeight;
    m_tableView =
        std::make_shared<ui::TableView>(ui::Rect(0, y, ui::Screen::width(), ui::Screen::height() - y));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    m_tableView->registerCellClass<ClassRecomViewCell>(ClassRecomViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(m_tableView);
    // A list whose first page announced a single page (or none) never pulls.
    if (m_top >= m_page) return;
    m_header = ui::RefreshControl::addHeader(*m_tableView, this,
                                             weakStep(*this, &ClassRecomViewController::headerRereshing1));
    m_header->setPullText("下拉可以刷新了!");
    m_header->setReleaseText("松开马上刷新了!");
    m_header->setRefreshingText("正在帮你刷新中,不客气!");
    m_footer = ui::RefreshControl::addFooter(*m_tableView, this,
                                             weakStep(*this, &ClassRecomViewController::footerRereshing1));
    m_footer->setPullText("上拉可以加载更多数据了!");
    m_footer->setReleaseText("松开马上加载更多数据了!");
    m_footer->setRefreshingText("正在帮你加载中,不客气!");
}

void ClassRecomViewController::CreateScrollView() {
    if (m_scroll) m_scroll->removeFromSuperview();
    // qiehuan searches this array by tag, so buttons of the removed strip must not stay in it.
    m_classButtonArray.clear();
    m_scroll =
        std::make_shared<ui::ScrollView>(ui::Rect(0, ui::scaleHeight(64), ui::Screen::width(), kStripHeight));
    m_scroll->setBackgroundColor(ui::Color::white());
    const core::Value& rows = m_refresh ? m_SecondArray : m_allClassArray;
    std::vector<std::string> titles;
    for (const auto& row : rows.items())
        titles.push_back(row["CT_Name"].text());
    const StripLayout layout = layoutStrip(titles, m_refresh);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        auto button = std::make_shared<ui::Button>(layout.frames[i]);
        button->setTitle(titles[i]);
        button->setTitleColor(ui::Color::black());
        button->setFont(ui::Font::system(14));
        button->titleLabel().setNumberOfLines(0);
        button->setCornerRadius(3);
        button->setClipsToBounds(true);
        if (m_refresh) {
            button->setTag(static_cast<int>(i));
            onTap(*button, this, weakAction(*this, &ClassRecomViewController::qiehuan));
        } else {
            // Top-level tags are offset by a base and subcategory tags are bare indexes;
            // selectTopLevel undoes the offset according to m_refresh.
            button->setTag(kTopLevelTagBase + static_cast<int>(i));
            onTap(*button, this, weakAction(*this, &ClassRecomViewController::firstAction));
        }
        m_scroll->addSubview(button);
        m_classButtonArray.push_back(button);
    }
    // A content height of 0 leaves the strip scrolling sideways only.
    m_scroll->setContentSize({layout.contentWidth, 0});
    view()->addSubview(m_scroll);
}

void ClassRecomViewController::firstAction(ui::Control& sender) {
    selectTopLevel(sender.tag());
}

// Switches the list to a top-level category: title, id and strip mode change at once, and the
// courses follow with the reply. Called by a top-level button, and by qiehuan while the title is
// "全部".
void ClassRecomViewController::selectTopLevel(int tag) {
    endFooterRefreshing();
    m_top = 1;
    // Must be worked out before m_refresh is changed below, since the present mode tells how the
    // tag was made.
    const int index = m_refresh ? tag : tag - kTopLevelTagBase;
    if (index < 0 || static_cast<std::size_t>(index) >= m_allClassArray.size()) return;
    const core::Value& row = m_allClassArray[index];
    m_titleH = row["CT_Name"].text();
    m_CTIT = row["CT_ID"].text();
    // The bar is first built when the screen appears, so there may be no title view to update.
    if (m_bar.title) {
        m_bar.title->setText(m_titleH);
        m_bar.title->setFont(ui::Font::system(16));
        m_bar.title->setTextAlignment(ui::TextAlignment::Center);
    }
    m_refresh = true;
    // "全部" returns to top-level mode and sends no request.
    if (m_titleH == "全部") {
        m_refresh = false;
        return;
    }
    // Emptied at once so that the former category's courses are not shown under the new title
    // during the request.
    m_tableArray.clear();
    reloadTable();
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassSecondColltionTableView(
        m_CTIT, "1", true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // Cleared a second time because another reply may have added rows since the tap;
            // without it two quick selections would mix their courses.
            self->m_tableArray.clear();
            self->appendRows(reply, true);
            if (self->m_tableArray.empty()) showNoCourses();
            // Its reply swaps the strip for the subcategories and also reloads the table, which is
            // why no reload stands here.
            self->connectClass();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetClassListArr: " + error.description);
        });
}

// Handles a tap on a subcategory: marks the button, scrolls it into view and loads its courses.
// The former rows stay visible until the reply replaces them.
void ClassRecomViewController::qiehuan(ui::Control& sender) {
    endFooterRefreshing();
    m_top = 1;
    if (m_titleH == "全部") {
        selectTopLevel(sender.tag());
        return;
    }
    const int index = sender.tag();
    if (index < 0 || static_cast<std::size_t>(index) >= m_SecondArray.size()) return;
    for (const auto& button : m_classButtonArray) {
        if (button->tag() != index) {
            button->setTitleColor(ui::Color::black());
            continue;
        }
        button->setTitleColor(kHighlight);
        const ui::Rect frame = button->frame();
        const double right = frame.maxX();
        m_smallScorllContentOffsetX = right;
        const double offset = m_scroll->contentOffset().x;
        const double screen = ui::Screen::width();
        // In view means that the left edge lies right of the visible start and more than 10 points
        // remain after the right edge.
        const bool inView = frame.origin.x - offset > 0 && offset + screen - right > 10;
        // A button ending within the first screen width scrolls the strip to its start; a later
        // one is placed 10 points before the right edge. On a 320-point screen, a right edge of
        // 360 gives offset 360 - 320 + 10 = 50, so 50 to 370 is visible.
        if (!inView) m_scroll->setContentOffset({right < screen ? 0 : right - screen + 10, 0}, false);
    }
    const std::string id = m_SecondArray[index]["CT_ID"].text();
    // Tapping the category already shown repeats the marking above but sends no request.
    if (id == m_CTIT) return;
    m_CTIT = id;
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassSecondColltionTableView(
        m_CTIT, "1", true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_tableArray.clear();
            self->appendRows(reply, true);
            self->reloadTable();
            if (self->m_tableArray.empty()) showNoCourses();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetClassListArr: " + error.description);
            showNoCourses();
        });
}

// With m_page 3 and m_top 1, two pulls ask for pages 2 and 3, and the third shows the alert
// instead.
void ClassRecomViewController::footerRereshing1() {
    if (m_top >= m_page) {
        ui::AlertView::make("温馨提示", "已经是全部信息", nullptr, "确定")->show();
        endFooterRefreshing();
        return;
    }
    // Raised before the reply arrives, so a second pull during the request asks for the following
    // page and not the same one.
    ++m_top;
    // The page is copied for the failure handler. If a selection has set m_top back to 1
    // meanwhile, a failed page 3 must not turn it into 2.
    const long long page = m_top;
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassSecondColltionTableView(
        m_CTIT, std::to_string(page), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->appendRows(reply, false);
            self->reloadTable();
        },
        [self, page](const net::RequestOperation&, const net::Error&) {
            core::log("加载 错了");
            // The page did not arrive: the next pull asks for it again (unless the list moved on).
            if (self->m_top == page) self->m_top = page - 1;
        });
    // The footer closes as soon as the request is sent; the rows appear when the reply reloads the
    // table.
    endFooterRefreshing();
}

void ClassRecomViewController::headerRereshing1() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassSecondColltionTableView(
        m_CTIT, "0", true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->appendRows(reply, false);
            self->reloadTable();
        },
        [](const net::RequestOperation&, const net::Error&) { core::log("刷新 错了"); });
    endHeaderRefreshing();
}

void ClassRecomViewController::endFooterRefreshing() {
    // A list with a single page has no refresh controls, so the pointer may be null.
    if (m_footer) m_footer->endRefreshing();
}

void ClassRecomViewController::endHeaderRefreshing() {
    if (m_header) m_header->endRefreshing();
}

void ClassRecomViewController::xiaLaBtn() {
    auto drop = std::make_shared<DropViewController>();
    // Passes the categories as they are at the tap; before their reply has come there may be none.
    drop->setTableArray(m_bigAllClassArray);
    // The function captures nothing, so the drop-down screen does not keep this list alive through
    // it. It makes a separate list for the chosen row.
    drop->setScreenForRow([](const core::Value& row, int index) -> std::shared_ptr<ui::ViewController> {
        auto list = std::make_shared<ClassRecomViewController>();
        list->setTitleH(row["CT_NAME"].text());
        list->setCTIT(row["CT_ID"].text());
        list->setRefresh(true);
        list->setIndexP(index);
        // Called last because it reads the id set above, and its reply builds the strip from the
        // subcategories since refresh is true. It is sent before the new list is pushed.
        list->connectClass();
        return list;
    });
    if (auto navigation = navigationController()) navigation->pushViewController(drop, true);
}

// Returns to the first hub or cart found in the navigation stack, skipping the lists and drop-down
// screens that xiaLaBtn may have stacked in between.
void ClassRecomViewController::goBack() {
    auto navigation = navigationController();
    if (!navigation) return;
    for (const auto& screen : navigation->viewControllers()) {
        const bool hub = std::dynamic_pointer_cast<FoundViewController>(screen) != nullptr;
        if (!hub && !std::dynamic_pointer_cast<ShoppingController>(screen)) continue;
        // The tab bar hidden in viewDidLoad is shown again for the hub but left hidden for the
        // cart. It is done before the pop, while this screen still belongs to the tabs.
        if (hub) {
            if (auto tabs = tabBarController()) {
                tabs->tabBar()->setHidden(false);
                tabs->tabBar()->setTranslucent(false);
            }
        }
        navigation->popToViewController(screen, true);
        return;
    }
    // Neither the hub nor the cart lies below: back still leaves this list.
    navigation->popViewController(true);
}

double ClassRecomViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ClassRecomViewCell::kRowHeight;
}

std::shared_ptr<ui::TableViewCell>
ClassRecomViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ClassRecomViewCell>(
        table.dequeueReusableCellWithIdentifier(ClassRecomViewCell::kReuseIdentifier, indexPath));
    // A row outside the list, possible once the array has been cleared, gets a cell without
    // content instead of an invalid access.
    if (!cell || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_tableArray.size())
        return cell;
    const ClassLiveModel& record = *m_tableArray[static_cast<std::size_t>(indexPath.row)];
    // "&nbsp;" is replaced before "&amp;", so "&amp;nbsp;" ends as the literal text "&nbsp;"; the
    // other order would turn it into a space.
    cell->titleH()->setText(core::replacingOccurrences(
        core::replacingOccurrences(record.C_Name().text(), "&nbsp;", " "), "&amp;", "&"));
    cell->titleH()->setFont(ui::Font::system(17));
    cell->titleH()->setNumberOfLines(0);
    cell->teacher()->setText("讲师：" + record.Teachers().text());
    cell->teacher()->setTextColor(kGrey);
    ui::ImageLoader::setImageWithURL(*cell->classImg(), record.ClassPic().text(), "512.png");
    const core::Value& hours = record.ClassTypeStudyTime();
    // An empty text shows a bare "0", while "12" shows "12 课时".
    cell->time()->setText(hours.isString() && hours.string().empty() ? "0" : hours.text() + " 课时");
    cell->time()->setFont(ui::Font::system(13));
    cell->time()->setTextColor(kGrey);
    cell->zanImg()->setImage(ui::Image::named("30ple.png"));
    cell->peo()->setText(record.NClass_StudyPeople().text());
    cell->peo()->setFont(ui::Font::system(13));
    cell->peo()->setTextColor(kGrey);
    // Public-login mode hides prices.
    if (SignInKeys::status().text() != SignInKeys::kStatusPublicLogin) {
        cell->monney()->setText("￥: " + record.ClassTypeSalePrice().text());
        cell->monney()->setFont(ui::Font::system(12));
        cell->monney()->setTextColor(ui::Color::rgb(222, 120, 30));
    }
    cell->setBackgroundColor(ui::Color::rgb(246, 246, 246));
    return cell;
}

void ClassRecomViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    // Checked here too, because the row is used as an index into an array that replies replace.
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= m_tableArray.size()) return;
    const ClassLiveModel& record = *m_tableArray[static_cast<std::size_t>(indexPath.row)];
    auto detail = std::make_shared<DetailRecomViewController>();
    detail->setClassID(record.C_ID().text());
    detail->setClassTypeID(record.ClassTypeIDVal().text());
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}
