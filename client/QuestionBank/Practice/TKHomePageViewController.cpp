/*
 * Runs a screen whose parts all depend on the current project id, m_proID. Loading the view reads
 * the id from SignInKeys, builds the two candidate score headers, the tree and the bar, and each
 * appearance then asks for the followed projects and, if the tree has no rows yet, its top level.
 * Picking a project in the panel changes m_proID first, then replaces tree and headers and
 * requests the data again. Replies for the score, the subjects and their children carry the
 * project they were sent for and are dropped if it is no longer current. Deeper levels are
 * requested as their parent rows are drawn, and stored in the nodes.
 */
#include "client/QuestionBank/Practice/TKHomePageViewController.h"

#include "client/App/Basics/blankString.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/QuestionBank/Practice/ETTableViewCell.h"
#include "client/QuestionBank/Practice/MoreFunctionController.h"
#include "client/QuestionBank/Practice/PracticeBar.h"
#include "client/QuestionBank/Practice/TKAllClass.h"
#include "client/QuestionBank/Practice/XLCollectionViewCell.h"
#include "client/QuestionBank/Practice/YuCeFen.h"
#include "client/QuestionBank/Practice/ZhuanXiangTextController.h"
#include "client/Video/MyProgress.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextMetrics.h"

#include <numbers>

namespace {

// The accent marks the chosen project's name in the panel and grey the others; the green is for
// figures in the score header.
const ui::Color kAccent = ui::Color::rgb(41, 204, 216);
const ui::Color kGrey = ui::Color::rgb(85, 85, 85);
const ui::Color kScoreGreen = ui::Color::rgb(95, 201, 179);

// Shared by all requests of this screen. A failure changes no state, so the rows and headers
// already shown stay as they were.
void logFailure(const net::RequestOperation&, const net::Error& error) {
    core::log(error.description);
}

} // namespace

// MARK: - Life cycle

void TKHomePageViewController::viewDidLoad() {
    // The user id and project id must be read before the init calls, which send them in their
    // requests. The headers are built before the tree, whose reply picks one of them. The subjects
    // are not requested here but in viewWillAppear.
    view()->setBackgroundColor(ui::Color::white());
    m_userId = SignInKeys::accessToken().text();
    m_userArray.clear();
    m_oneArray.clear();
    m_proID = SignInKeys::pro();
    initHeaderView(m_proID);
    initTable(m_proID);
    initNav();
    if (m_proID.isMissing()) ui::AlertView::make("温馨提示", "请先选择题目类别~", nullptr, "确定")->show();
}

// The user id is read again because the sign-in may have changed while another screen was in
// front, and both requests below send it. The followed projects are fetched on each appearance, so
// a change made in TKAllClass shows on return; SetSubjectList does nothing while the tree still
// has its rows.
void TKHomePageViewController::viewWillAppear(bool) {
    m_userId = SignInKeys::accessToken().text();
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
    if (auto tabs = tabBarController()) {
        tabs->tabBar()->setHidden(true);
        ScreenFrames::hideTabBar(*this);
        tabs->tabBar()->setTranslucent(false);
    }
    GetUserPeoject();
    SetSubjectList();
}

// Undoes the tab bar changes of viewWillAppear, so the next screen finds the bar visible and its
// frame restored.
void TKHomePageViewController::viewWillDisappear(bool) {
    if (auto tabs = tabBarController()) {
        tabs->tabBar()->setHidden(false);
        tabs->tabBar()->setTranslucent(true);
        ScreenFrames::restoreTabBar(*this);
    }
}

void TKHomePageViewController::goBack() {
    if (auto tabs = tabBarController()) {
        tabs->tabBar()->setHidden(false);
        tabs->tabBar()->setTranslucent(false);
    }
    if (auto nav = navigationController()) nav->popViewController(true);
}

// MARK: - Bar and drop-down panel

void TKHomePageViewController::initNav() {
    auto& root = *view();
    const double w = ui::Screen::width();
    const auto sw = [](double v) { return ui::scaleWidth(v); };
    const double barY = ui::scaleHeight960(55);
    // Handlers hold the controller weakly. The controller owns these buttons, directly or through
    // its view, so a strong capture would form a cycle and neither would be freed.
    const auto weak = weakSelf(*this);
    // Turns a member function into a button handler: the pointer to the method is captured along
    // with the weak reference, and a tap after the controller is gone does nothing.
    auto step = [weak](void (TKHomePageViewController::*method)()) {
        return [weak, method](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*method)();
        };
    };

    PracticeBar::build(root, "", 18, [weak] {
        if (auto self = weak.lock()) self->goBack();
    });

    m_lab = ui::Label::make({sw(100), barY, sw(80), sw(18)}, "", 18, ui::Color::white());
    m_lab->setTextAlignment(ui::TextAlignment::Center);
    root.addSubview(m_lab);

    m_arrowButton = std::make_shared<ui::Button>(ui::Rect(m_lab->frame().maxX(), barY, 44, 44));
    m_img = std::make_shared<ui::ImageView>(ui::Rect(5, 4, sw(14), sw(10)));
    m_img->setImage(ui::Image::named("drapdown_icon@2x.png"));
    m_arrowButton->addSubview(m_img);
    m_arrowButton->addTarget(this, step(&TKHomePageViewController::xiaLaBtn),
                             ui::ControlEvent::TouchUpInside);
    root.addSubview(m_arrowButton);

    m_editBtn = std::make_shared<ui::Button>(ui::Rect(sw(285), barY, sw(30), sw(25)));
    auto more = std::make_shared<ui::ImageView>(ui::Rect(0, 0, 20, 20));
    more->setImage(ui::Image::named("more_items_icon@2x.png"));
    m_editBtn->addSubview(more);
    m_editBtn->addTarget(this, step(&TKHomePageViewController::editBtnClick),
                         ui::ControlEvent::TouchUpInside);
    root.addSubview(m_editBtn);

    // The title comes from the stored name, which didSelectItemAtIndexPath saves, and not from the
    // project id. Without a name the label shows a prompt in a smaller font and the "more" button
    // stays hidden until a project is picked.
    const core::Value name = SignInKeys::textName();
    if (isBlankString(name)) {
        m_lab->setText("选择类别");
        m_lab->setFont(ui::Font::system(16));
        m_editBtn->setHidden(true);
    } else {
        m_lab->setText(name.text());
        m_lab->setFont(ui::Font::system(18));
        m_editBtn->setHidden(false);
    }

    // The panel starts at 64 and is 226.5 high, so it ends at 290.5. xiaLaBtn starts the shade at
    // that same 290.5; change these numbers together, or a gap or an overlap appears.
    const double panelHeight = ui::scaleHeight(226.5);
    m_xiaLaView = std::make_shared<ui::View>(ui::Rect(0, ui::scaleHeight(64), w, panelHeight));
    ui::FlowLayout layout;
    layout.itemSize = ui::scaleRect(0, 0, 90, 45).size;
    layout.sectionInset = {ui::scaleHeight(20), sw(15), 105, 15};
    layout.minimumLineSpacing = 25;
    m_xiaLaCollectionView = std::make_shared<ui::CollectionView>(ui::Rect(0, 0, w, panelHeight), layout);
    m_xiaLaCollectionView->setBackgroundColor(ui::Color::white());
    m_xiaLaCollectionView->registerCellClass<XLCollectionViewCell>("KcellIdentifierCell");
    m_xiaLaCollectionView->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    m_xiaLaCollectionView->setDelegate(sharedAs<ui::CollectionViewDelegate>());
    m_xiaLaView->addSubview(m_xiaLaCollectionView);
    // The image sits on the panel's bottom edge: 215.5 + 11 = 226.5. It is only a picture; the
    // larger button added after it lies on top and takes the tap that closes the panel.
    auto drop = std::make_shared<ui::ImageView>(ui::scaleRect(119.5, 215.5, 75, 11));
    drop->setImage(ui::Image::named("drop_icon@2x.png"));
    m_xiaLaView->addSubview(drop);
    auto collapse = std::make_shared<ui::Button>(ui::Rect(sw(119.5), ui::scaleHeight(200), sw(75), 44));
    collapse->addTarget(this, step(&TKHomePageViewController::sqBtnClicket), ui::ControlEvent::TouchUpInside);
    m_xiaLaView->addSubview(collapse);

    // The shade takes the taps below the panel, so the tree cannot be touched while it is open.
    m_yinYingView = std::make_shared<ui::View>();
    // The colour itself is opaque; the see-through effect comes from the view's alpha of 0.3.
    m_yinYingView->setBackgroundColor(ui::Color::black().withAlpha(1));
    m_yinYingView->setAlpha(0.3);
}

// One toggle for opening and closing, used by the arrow, the collapse button and the choice of a
// project. Before initNav has built the panel it does nothing. Panel and shade are added last, so
// they cover the tree and whatever else lies there.
void TKHomePageViewController::xiaLaBtn() {
    if (!m_xiaLaView) return;
    if (!m_isOpen) {
        const double top = ui::scaleHeight(290.5);
        m_yinYingView->setFrame({0, top, ui::Screen::width(), ui::Screen::height() - top});
        view()->addSubview(m_xiaLaView);
        view()->addSubview(m_yinYingView);
        // Half a turn points the arrow the other way; the full turn in the other branch equals no
        // rotation, so the arrow is back as it was drawn.
        m_img->setTransform(ui::Transform::rotation(std::numbers::pi));
    } else {
        m_img->setTransform(ui::Transform::rotation(2 * std::numbers::pi));
        m_xiaLaView->removeFromSuperview();
        m_yinYingView->removeFromSuperview();
    }
    m_isOpen = !m_isOpen;
}

void TKHomePageViewController::GetUserPeoject() {
    // This callback holds the controller strongly, unlike the other requests here, so the
    // controller lives at least as long as the callback does.
    auto self = sharedSelf(*this);
    TKHTTPManager::sharedInstance()->GetUserPeojectWithUserID(
        m_userId, false,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // The list is emptied when the reply arrives and not when the request is sent. The
            // panel thus keeps its old tiles while waiting, and repeated appearances don't add the
            // same projects twice.
            self->m_userArray.clear();
            for (const auto& row : reply.items())
                self->m_userArray.push_back(UserPeoject::make(row));
            if (self->m_xiaLaCollectionView) self->m_xiaLaCollectionView->reloadData();
        },
        logFailure);
}

// The extra tile is the "add" button, placed after the last project. Three projects give four
// tiles, with index 3 as the button; with no projects the button is the single tile.
int TKHomePageViewController::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(m_userArray.size()) + 1;
}

std::shared_ptr<ui::CollectionViewCell>
TKHomePageViewController::cellForItemAtIndexPath(ui::CollectionView& collection, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<XLCollectionViewCell>(
        collection.dequeueReusableCellWithReuseIdentifier("KcellIdentifierCell", ip));
    if (!cell) return cell;
    // Cells are reused, so the handler of an earlier use is removed first. Otherwise handlers
    // could pile up and one tap would open the chooser several times. For the same reason both
    // branches set the hidden state of all three subviews.
    cell->tjBtn()->removeTarget(this);
    if (ip.row < 0 || ip.row >= static_cast<int>(m_userArray.size())) {
        cell->oneLabel()->setHidden(true);
        cell->twoLabel()->setHidden(true);
        cell->tjBtn()->setHidden(false);
        const auto weak = weakSelf(*this);
        cell->tjBtn()->addTarget(
            this,
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->addBtnClicket();
            },
            ui::ControlEvent::TouchUpInside);
        cell->setBackgroundView(nullptr);
        return cell;
    }
    const auto& project = *m_userArray[static_cast<std::size_t>(ip.row)];
    cell->tjBtn()->setHidden(true);
    cell->oneLabel()->setHidden(false);
    cell->twoLabel()->setHidden(false);
    // The labels are centred by their origin: each starts half its text's width left of the
    // middle. With a cell 90 wide and a text 30 wide, x = 45 - 15 = 30. A project name wider than
    // the scaled 90 gets a fixed frame from x = 10 instead, since centring would push its start
    // out to the left.
    const double a = cell->bounds().width();
    const std::string category = shownText(project.CT_PName());
    const std::string name = shownText(project.CT_Name());
    cell->oneLabel()->setText(category);
    cell->twoLabel()->setText(name);
    cell->twoLabel()->setTextColor(kGrey);
    const double w1 = ui::textSize(category, ui::Font::system(10), 1e9, 1).width;
    const double w2 = ui::textSize(name, ui::Font::system(15), 1e9, 1).width;
    cell->oneLabel()->setFrame({a / 2 - w1 / 2, 2, a, 20});
    if (w2 > ui::scaleWidth(90))
        cell->twoLabel()->setFrame({10, 20, 90, 20});
    else
        cell->twoLabel()->setFrame({a / 2 - w2 / 2, 20, a, 20});
    auto background = std::make_shared<ui::ImageView>();
    background->setImage(ui::Image::named("l_ rectangle@2x.png"));
    cell->setBackgroundView(background);
    return cell;
}

// Touches the text colour alone. A null cell, or one of another class, is ignored, which lets
// callers pass the result of a cell lookup unchecked.
void TKHomePageViewController::updateCollectionViewCellStatus(
    const std::shared_ptr<ui::CollectionViewCell>& cell, bool selected) {
    auto tile = std::dynamic_pointer_cast<XLCollectionViewCell>(cell);
    if (!tile) return;
    tile->twoLabel()->setTextColor(selected ? kAccent : kGrey);
}

// Switches the whole screen to the tapped project. The "add" tile has an index equal to the list's
// size and is turned away by the range check; its own button handles the tap.
void TKHomePageViewController::didSelectItemAtIndexPath(ui::CollectionView& collection,
                                                        const ui::IndexPath& ip) {
    if (ip.row < 0 || ip.row >= static_cast<int>(m_userArray.size())) return;
    // SetSubjectList at the end returns early if the list has rows, so without this the new tree
    // would be filled with the former project's subjects.
    m_oneArray.clear();
    // Tiles are on screen while the panel is open, so the toggle closes it here.
    xiaLaBtn();
    if (m_lastIndexPath)
        updateCollectionViewCellStatus(collection.cellForItemAtIndexPath(*m_lastIndexPath), false);
    m_lastIndexPath = ip;
    const auto project = m_userArray[static_cast<std::size_t>(ip.row)];
    // This has to precede the requests below, whose replies are compared with m_proID. From here
    // on, late replies for the former project are ignored.
    m_proID = project->CT_ID();
    m_lab->setText(shownText(project->CT_Name()));
    // Saved so that initNav can show the name the next time this screen loads; initHeaderView
    // stores the matching id.
    SignInKeys::setTextName(project->CT_Name());
    SignInKeys::synchronize();
    initTable(project->CT_ID());
    initHeaderView(project->CT_ID());
    m_editBtn->setHidden(false);
    m_lab->setFont(ui::Font::system(18));
    const double nameWidth = ui::textSize(m_lab->text(), ui::Font::system(18), 1e9, 1).width;
    const ui::Rect old = m_lab->frame();
    // The position is worked out from the fixed 100 and not from the old x, so repeated switches
    // don't make the label drift. At scale 1, a name 80 wide gives x = 100 - 20 = 80.
    m_lab->setFrame({ui::scaleWidth(100) - nameWidth / 4, old.y(), ui::scaleWidth(120), old.height()});
    updateCollectionViewCellStatus(collection.cellForItemAtIndexPath(ip), true);
    SetSubjectList();
}

void TKHomePageViewController::addBtnClicket() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<TKAllClass>(), true);
}

void TKHomePageViewController::editBtnClick() {
    auto menu = std::make_shared<MoreFunctionController>();
    menu->setProID(m_proID);
    menu->setXiangMuName(m_lab ? m_lab->text() : "");
    if (auto nav = navigationController()) nav->pushViewController(menu, true);
}

// MARK: - Headers

void TKHomePageViewController::initHeaderView(const core::Value& proId) {
    SignInKeys::setPro(proId);
    SignInKeys::synchronize();
    const double w = ui::Screen::width();
    const auto s = [](double x, double y, double wd, double h) { return ui::scaleRect(x, y, wd, h); };

    m_ycView = std::make_shared<ui::View>(ui::Rect(0, 0, w, ui::scaleHeight(100)));
    m_ycView->setBackgroundColor(ui::Color::rgb(248, 248, 248));
    auto hint = ui::Label::make(s(119, 35.5, 33, 10.5), "预测分:", 17, ui::Color::rgb(170, 170, 170));
    hint->setAdjustsFontSizeToFitWidth(true);
    m_ycView->addSubview(hint);
    // Two dashes stand where the score would be: the first runs from 159 to 176.5 and the second
    // starts at 181.5, leaving a gap of 5.
    for (double x : {159.0, 181.5}) {
        auto bar = std::make_shared<ui::View>(
            ui::Rect(ui::scaleWidth(x), ui::scaleHeight(41), ui::scaleWidth(17.5), 2));
        bar->setBackgroundColor(ui::Color::rgb(54, 202, 211));
        m_ycView->addSubview(bar);
    }
    auto note = ui::Label::make(s(16, 60, 288, 15),
                                "根据你的做题情况，系统会给出一个预测分数，做题越多，预测越准哦～", 17,
                                ui::Color::rgb(170, 170, 170));
    note->setAdjustsFontSizeToFitWidth(true);
    m_ycView->addSubview(note);

    m_yuCeFenView = std::make_shared<ui::View>(ui::Rect(0, 0, w, ui::scaleHeight(180)));
    m_yuCeFenView->setBackgroundColor(ui::Color::white());

    // The project is kept as text at sending time. If the user switches before the reply comes,
    // the texts differ and the figures are not drawn into the new project's header.
    const std::string project = fieldText(proId).value_or("(null)");
    const auto weak = weakSelf(*this);
    TKHTTPManager::sharedInstance()->GetPredictionScoreWithUserID(
        m_userId, fieldText(proId), false,
        [weak, project](const net::RequestOperation&, const core::Value& reply) {
            auto self = weak.lock();
            if (self && self->isCurrentProject(project)) self->fillScoreHeader(reply);
        },
        logFailure);
}

// Adds the figures to m_yuCeFenView and removes nothing, so it relies on initHeaderView having
// made a fresh view. A reply without rows leaves that view blank.
void TKHomePageViewController::fillScoreHeader(const core::Value& reply) {
    const auto sw = [](double v) { return ui::scaleWidth(v); };
    const double w = ui::Screen::width();
    for (const auto& row : reply.items()) {
        YuCeFen figures(row);
        auto ring = std::make_shared<MyProgress>(ui::Rect(sw(110), sw(14), sw(100), sw(100)));
        ring->setArcFinishColor(ui::Color::rgb(98, 213, 219));
        ring->setArcUnfinishColor(ui::Color::rgb(98, 213, 219));
        ring->setArcBackColor(ui::Color::rgb(238, 238, 238));
        // A floating division: 87 is 0.87 of a turn; above 100 nothing is coloured.
        ring->setPercent(static_cast<float>(figures.UQPredictionScore().integerValue()) / 100.0f);
        ring->setWidth(5);
        m_yuCeFenView->addSubview(ring);

        const std::string score = shownText(figures.UQPredictionScore());
        // The ring is 100 wide before scaling, so its middle is at 50 and the score starts half
        // its own width before that: a score 40 wide starts at 30 at scale 1.
        const double scoreWidth = ui::textSize(score, ui::Font::system(38), 1e9, 1).width;
        ring->addSubview(
            ui::Label::make({sw(50) - scoreWidth / 2, sw(22), sw(50), sw(38.5)}, score, 38, kScoreGreen));
        ring->addSubview(
            ui::Label::make({sw(36), sw(58), sw(40), sw(15)}, "预测分", 10, ui::Color::rgb(154, 154, 154)));

        // The value is held by reference, so a Box must not outlive the figures of the row it was
        // made from; the array is used within the same pass of the loop.
        struct Box {
            const core::Value& value;
            double valueX, valueWidth;
            ui::Color color, background;
            const char* caption;
            double captionWidth;
        };
        const Box boxes[] = {
            {figures.UQAllCount(), 37, 45, kScoreGreen, ui::Color::rgb(242, 242, 242), "做题数", 35},
            {figures.UQRightPercent(), 37, 60, ui::Color::red(), ui::Color::rgb(249, 249, 249), "正确率", 35},
            {figures.UTDayCount(), 44, 35, kScoreGreen, ui::Color::rgb(242, 242, 242), "练习天数", 60},
        };
        // Each box takes a third of the width, so on a screen 300 wide they start at 0, 100 and
        // 200.
        for (int i = 0; i < 3; ++i) {
            const Box& b = boxes[i];
            auto box = std::make_shared<ui::View>(
                ui::Rect(w / 3 * i, ui::scaleHeight(128.5), w / 3, ui::scaleHeight(40)));
            box->setBackgroundColor(b.background);
            box->addSubview(ui::Label::make(ui::scaleRect(b.valueX, 6, b.valueWidth, 17), shownText(b.value),
                                            14, b.color));
            box->addSubview(ui::Label::make(ui::scaleRect(37, 23, b.captionWidth, 17), b.caption, 10,
                                            ui::Color::rgb(154, 154, 154)));
            m_yuCeFenView->addSubview(box);
        }
    }
}

// MARK: - Subject tree

void TKHomePageViewController::initTable(const core::Value& proId) {
    const double top = ui::scaleHeight(64);
    auto tree =
        std::make_shared<ui::TreeView>(ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top));
    tree->setBackgroundColor(ui::Color::white());
    tree->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    tree->setDataSource(sharedAs<ui::TreeViewDataSource>());
    tree->setDelegate(sharedAs<ui::TreeViewDelegate>());
    // The new tree takes the old one's place in the stacking order before the old one is removed.
    // The first tree goes to index 0, the very back. Either way the bar stays on top and can be
    // tapped.
    if (auto old = m_treeView.lock()) {
        view()->insertSubviewAbove(tree, old);
        old->removeFromSuperview();
    } else {
        view()->insertSubview(tree, 0);
    }
    // The member is weak, so the tree has to be in the view before the local pointer goes; the
    // view then keeps it alive.
    m_treeView = tree;
    tree->registerCellClass<ETTableViewCell>(ETTableViewCell::kReuseIdentifier);

    const std::string project = fieldText(proId).value_or("(null)");
    const auto weak = weakSelf(*this);
    std::weak_ptr<ui::TreeView> weakTree = tree;
    // The same request as in initHeaderView, sent for another purpose: here the reply only decides
    // which header to show. The two replies may come in either order, because figures added later
    // still appear in the header already set.
    TKHTTPManager::sharedInstance()->GetPredictionScoreWithUserID(
        m_userId, fieldText(proId), false,
        [weak, weakTree, project](const net::RequestOperation&, const core::Value& reply) {
            auto self = weak.lock();
            auto shown = weakTree.lock();
            if (!self || !shown || !self->isCurrentProject(project)) return;
            // The header members are read when the reply runs, so the tree gets the views of the
            // latest initHeaderView even though a project switch calls initTable first. A count of
            // "0" picks the hint, "12" the figures; with several rows the last one decides, with
            // none no header is set.
            for (const auto& row : reply.items())
                shown->setTreeHeaderView(YuCeFen(row).UQAllCount().text() == "0" ? self->m_ycView
                                                                                 : self->m_yuCeFenView);
        },
        logFailure);
}

void TKHomePageViewController::SetSubjectList() {
    // Rows already loaded are kept, so coming back from another screen sends no request and the
    // nodes keep their open state and children. To force a reload, empty m_oneArray first.
    if (!m_oneArray.empty()) return;
    m_oneArray.clear();
    const std::string project = fieldText(m_proID).value_or("(null)");
    const auto weak = weakSelf(*this);
    TKHTTPManager::sharedInstance()->SetSubjectListWithUserID(
        m_userId, fieldText(m_proID), false,
        [weak, project](const net::RequestOperation&, const core::Value& reply) {
            auto self = weak.lock();
            if (!self || !self->isCurrentProject(project)) return;
            // Two requests can be under way if the screen appears twice before the first reply.
            // Clearing here makes the second reply replace the first one's rows and not double
            // them.
            self->m_oneArray.clear();
            for (const auto& row : reply.items())
                self->m_oneArray.push_back(TKhomeModer::make(row));
            if (auto tree = self->m_treeView.lock()) tree->reloadData();
        },
        logFailure);
}

void TKHomePageViewController::SetChaptersList(const TKhomeModerPtr& node) {
    loadChildren(node, 0);
}

void TKHomePageViewController::SetChaptersCBelongList(const TKhomeModerPtr& node) {
    loadChildren(node, 1);
}

void TKHomePageViewController::SetKeyPoingList(const TKhomeModerPtr& node) {
    loadChildren(node, 2);
}

// Fills one node's children, with the level choosing the request: 0, 1 and 2 ask for the level
// below, and any other value sends nothing. Children once loaded are kept. An empty or failed
// reply leaves the node childless, so the next drawing of its row asks again.
void TKHomePageViewController::loadChildren(const TKhomeModerPtr& node, int level) {
    if (!node || !node->children().empty()) return;
    const std::string project = fieldText(m_proID).value_or("(null)");
    const auto weak = weakSelf(*this);
    // The node is captured strongly, so it still exists when the reply comes even if m_oneArray
    // has been cleared in between.
    auto success = [weak, node, project](const net::RequestOperation&, const core::Value& reply) {
        auto self = weak.lock();
        if (!self || !self->isCurrentProject(project)) return;
        std::vector<TKhomeModerPtr> children;
        for (const auto& row : reply.items())
            children.push_back(TKhomeModer::make(row));
        // The tree isn't told of the new children; numberOfChildrenOfItem reports them the next
        // time the tree asks.
        node->setChildren(std::move(children));
    };
    auto manager = TKHTTPManager::sharedInstance();
    const core::OptText id = fieldText(node->SubJectPKID());
    if (level == 0)
        manager->SetChaptersListWithUserID(m_userId, id, true, success, logFailure);
    else if (level == 1)
        manager->SetChaptersCBelongListWithUserID(m_userId, id, true, success, logFailure);
    else if (level == 2)
        manager->SetKeyPoingListWithUserID(m_userId, id, true, success, logFailure);
}

// A null item stands for the root, whose children are the subjects. The cast is unchecked: it
// holds because childOfItem hands the tree nothing but TKhomeModer nodes.
int TKHomePageViewController::numberOfChildrenOfItem(ui::TreeView&, const ui::TreeItem& item) {
    if (!item) return static_cast<int>(m_oneArray.size());
    return static_cast<int>(std::static_pointer_cast<TKhomeModer>(item)->children().size());
}

ui::TreeItem TKHomePageViewController::childOfItem(ui::TreeView&, int index, const ui::TreeItem& item) {
    const auto& list = item ? std::static_pointer_cast<TKhomeModer>(item)->children() : m_oneArray;
    // An index outside the list gives null instead of reading past the end, for instance when the
    // list was cleared after the tree had asked for its size.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

// One height for all levels. cellForItem lays out its separator and labels with the same 53, so
// the two must change together.
double TKHomePageViewController::heightForRowForItem(ui::TreeView&, const ui::TreeItem&) {
    return ui::scaleHeight(53);
}

std::shared_ptr<ui::TableViewCell> TKHomePageViewController::cellForItem(ui::TreeView& tree,
                                                                         const ui::TreeItem& item) {
    auto node = std::static_pointer_cast<TKhomeModer>(item);
    // Every row gets a new cell, so a row that comes back starts from its node's state.
    auto cell =
        std::make_shared<ETTableViewCell>(ui::TableViewCellStyle::Default, ETTableViewCell::kReuseIdentifier);
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clear());
    // A negative level is treated as 0, so such a row is drawn as a top row.
    const int level = std::max(0, tree.levelForItem(item));
    const double rowHeight = ui::scaleHeight(53);
    if (level == 0) {
        auto separator = std::make_shared<ui::View>(ui::Rect(0, rowHeight - 0.5, ui::Screen::width(), 0.5));
        separator->setBackgroundColor(ui::Color::rgb(204, 204, 204));
        cell->contentView()->addSubview(separator);
    }
    // Level 3 is the deepest and has nothing to open, so it shows the minus whatever its state.
    // The other levels show the minus when open and the plus when closed.
    const bool open = level < 3 && node->isSected();
    cell->iconView()->setImage(
        ui::Image::named(level == 3 || open ? "minus_icon@3x.png" : "plus_icon@3x.png"));
    // Drawing a row requests its children ahead of time, so that they can be there when the user
    // opens it. Rows drawn again cost no request once the children have arrived.
    if (level == 0) SetChaptersList(node);
    if (level == 1) SetChaptersCBelongList(node);
    if (level == 2) SetKeyPoingList(node);

    // Each level moves the row 20 points to the right, not scaled: level 2 adds 40 to the scaled
    // offsets.
    const double indent = 20.0 * level;
    cell->contextLabel()->setFrame(
        {indent + ui::scaleWidth(29), 0, ui::scaleWidth(160), ui::scaleHeight(53)});
    cell->iconView()->setFrame(
        {indent + ui::scaleWidth(7.5), ui::scaleHeight(18), ui::scaleWidth(14), ui::scaleWidth(14)});
    const std::string name = shownText(node->SubJectSName());
    cell->contextLabel()->setText(name);
    // The count label follows the name at a distance of 14. The measured width is capped at the
    // name label's own width, so a long name can't push the count further right.
    const double nameWidth =
        std::min(ui::textSize(name, ui::Font::system(16), 1e9, 1).width, ui::scaleWidth(160));
    cell->tiLabel()->setFrame({cell->contextLabel()->frame().x() + 14 + nameWidth, ui::scaleHeight(20),
                               ui::scaleWidth(40), ui::scaleHeight(11)});
    cell->tiLabel()->setText(node->SubUserQuestionCount().text() + "/" + node->SubQuestionCount().text());

    auto& button = *cell->rightButton();
    // The button carries all that BtnClick needs, so the handler doesn't have to find the node
    // again.
    button.setBtnLevel(std::to_string(level));
    button.setLabName(node->SubJectSName());
    button.setItemID(node->SubJectPKID());
    // Without questions the row gets another icon and no handler, so a tap on its button starts
    // nothing.
    if (node->SubQuestionCount().text() == "0") {
        cell->rightImageView()->setImage(ui::Image::named("undo_exercise_icon@2x.png"));
    } else {
        const auto weak = weakSelf(*this);
        button.addTarget(
            this,
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->BtnClick(static_cast<DownloadBtn&>(sender));
            },
            ui::ControlEvent::TouchUpInside);
    }
    return cell;
}

// Flips the open state in the node, and in the cell if there is one. The node counts in the end,
// because a row drawn again takes its icon from it.
void TKHomePageViewController::didSelectRowForItem(ui::TreeView& tree, const ui::TreeItem& item) {
    auto node = std::static_pointer_cast<TKhomeModer>(item);
    auto cell = std::dynamic_pointer_cast<ETTableViewCell>(tree.cellForItem(item));
    const int level = tree.levelForItem(item);
    if (!cell) {
        // The row is off screen: its node still follows the tap.
        node->setIsSected(level == 3 ? true : !node->isSected());
        return;
    }
    // The cell is first set to the state before the tap, from which the icon is chosen, and then
    // flipped. A closed node gives false, so the minus is shown and the state becomes true. Level
    // 3 starts from false each time and so always ends as true with the minus.
    if (level == 3)
        cell->setIsSelected(false);
    else
        cell->setIsSelected(node->isSected());
    cell->iconView()->setImage(
        ui::Image::named(cell->isSelected() ? "plus_icon@3x.png" : "minus_icon@3x.png"));
    cell->setIsSelected(!cell->isSelected());
    node->setIsSected(cell->isSelected());
}

// The new screen gets the project from m_proID and the level, name and id from the button, so the
// level arrives as text such as "2".
void TKHomePageViewController::BtnClick(DownloadBtn& button) {
    auto practice = std::make_shared<ZhuanXiangTextController>();
    practice->setPro(m_proID);
    practice->setTittleName(shownText(button.labName()));
    practice->setLever(button.btnLevel());
    practice->setItemID(button.itemID());
    if (auto nav = navigationController()) nav->pushViewController(practice, true);
}
