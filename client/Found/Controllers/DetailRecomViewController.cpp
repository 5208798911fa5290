/*
 * Shows one course: a header with video, price, dates, choices and two action buttons above a list
 * of teachers. Each showing asks for the details of m_ClassTypeID; an accepted reply is stored in
 * m_tableArray, and the table and header are built anew from it. The pickers change that id,
 * directly or through an area and its first sub-area, and then ask again, so video and order
 * follow the same id. Within a header the order is fixed: buildHeaderBase makes the views,
 * layoutHeader gives them frames, and the arrows are placed from those frames.
 */
#include "client/Found/Controllers/DetailRecomViewController.h"

#include "client/App/AppConfig.h"
#include "client/App/Basics/blankString.h"
#include "client/App/Basics/LateReply.h"
#include "client/App/Basics/ShopMenu.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/HTTPRequest/ShoppingHTTPRequest.h"
#include "client/App/PersonViewController.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Found/Controllers/FoundWebViewController.h"
#include "client/Found/View/DetailRecomFirstTableViewCell.h"
#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/Order/Controllers/ShoppingCartViewController.h"
#include "client/ShopMall/Controllers/ShoppingController.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RootScreen.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapView.h"

#include <algorithm>

namespace {

const ui::Color kLightGrey = ui::Color::rgb(235, 235, 235);
const ui::Color kPriceColour = ui::Color::rgb(235, 150, 110);
const ui::Color kStandardGrey = ui::Color::rgb(200, 199, 204);

// Waits 500 ms inside the page before marking its first video for inline play, so the call returns
// at once and the attribute arrives later.
constexpr const char* kPlayInline = "setTimeout(function(){document.getElementsByTagName('video')[0]."
                                    "setAttribute('webkit-playsinline','webkit-"
                                    "playsinline');},500);";
constexpr const char* kShowControls =
    "document.getElementsByTagName('video')[0].setAttribute('controls','controls');";
constexpr const char* kPauseVideo = "document.getElementsByTagName('video')[0].pause();";

// Lets callers loop over or index a reply field without checking its type: anything but an array
// becomes one shared empty array. The result is a reference and may point into the argument, which
// then has to outlive it.
const core::Value& listOf(const core::Value& value) {
    static const core::Value kNone = core::Value::array();
    return value.isArray() ? value : kNone;
}

// The three height classes of the header's layout: shorter than 667 points, 667, taller.
struct Sizes {
    // Index of the height class: 0, 1, and any other value for the tallest.
    int k = 0;
    // All three arguments must have the same type, because T is deduced from each of them:
    // pick(12.8, 15.0, 16.0) compiles, pick(12.8, 15, 16) does not.
    template <class T> T pick(T small, T middle, T large) const {
        return k == 0 ? small : k == 1 ? middle : large;
    }
};

} // namespace

// Keeps what stands before the first space: "2020-03-01 09:00:00" gives "2020-03-01". Without a
// space find() returns npos and the whole text is kept; a value that is nothing gives an empty
// string.
std::string DetailRecomViewController::datePart(const core::Value& value) {
    if (value.isNothing()) return {};
    const std::string text = value.text();
    return text.substr(0, text.find(' '));
}

// The server answers an order request with one field that holds either the new order's id or a
// failure code. Blank, "0" and anything starting with a minus sign count as failure: "-1" is
// refused, "1024" is an id.
bool DetailRecomViewController::isOrderID(const core::Value& state) {
    if (isBlankString(state)) return false;
    const std::string text = state.text();
    return text != "0" && text[0] != '-';
}

void DetailRecomViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    if (auto tabs = tabBarController()) {
        tabs->tabBar()->setHidden(true);
        tabs->tabBar()->setTranslucent(true);
    }
}

// Runs at each showing, also on return from a pushed screen. The details have to be asked for
// again then, because viewWillDisappear has dropped the web view and the reply is what builds a
// new one.
void DetailRecomViewController::viewWillAppear(bool) {
    ScreenFrames::hideTabBar(*this);
    inNav();
    contentGetDetail();
}

void DetailRecomViewController::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
    // The menu and the pickers lie on the window, not on this screen: they go with the screen's showing.
    removeListView();
    removeClassType();
    removeClassTypeArea();
    removeClassAreaChild();
    // The video is paused while the web view can still be reached; after the reset no script could
    // be sent to it. A null m_classWeb is a normal state from here until the next header is built,
    // which is why pickerTop and webViewDidFinishLoad test for it.
    if (m_classWeb) {
        m_classWeb->stopLoading();
        m_classWeb->stringByEvaluatingJavaScriptFromString(kPauseVideo);
        m_classWeb.reset();
    }
}

void DetailRecomViewController::inNav() {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    // The bar is built at each showing, so the views of the previous one are taken off first;
    // otherwise they would pile up. On the first showing these pointers are null and are skipped.
    for (const auto& old : std::vector<std::shared_ptr<ui::View>>{m_bar.background, m_bar.title, m_bar.arrow,
                                                                  m_bar.back, m_moreButton})
        if (old) old->removeFromSuperview();
    auto& root = *view();
    m_bar = FoundTopBar::build(root, "课程详情", weakStep(*this, &DetailRecomViewController::goBack), 118, 80,
                               16);
    m_bar.background->setBackgroundColor(ui::Color::rgb(0, 255, 255));
    const double side = ui::scaleWidth(64);
    m_moreButton = std::make_shared<ui::Button>(
        ui::Rect(ui::Screen::width() - ui::scaleWidth(50), ui::scaleHeight960(20), side, side));
    m_moreButton->setImage(ui::Image::named("class_detail_moreList"));
    onTap(*m_moreButton, this, weakAction(*this, &DetailRecomViewController::createMoreList));
    root.addSubview(m_moreButton);
}

void DetailRecomViewController::contentGetDetail() {
    auto self = sharedSelf(*this);
    // A copy of the id as it is now. The reply is compared with it, since a picker may change
    // m_ClassTypeID while the request is under way: ask for "31", choose "45", and the late answer
    // for "31" is dropped.
    const std::string requested = m_ClassTypeID;
    HMHTTPManager::sharedInstance()->GetDetalRecomClassShowHud(
        true, requested,
        [self, requested](const net::RequestOperation&, const core::Value& reply) {
            // A reply for a class type that is no longer the chosen one would show one class type while
            // enrolment buys another.
            if (requested != self->m_ClassTypeID) {
                core::log("GetClassDetails: reply for " + requested + " dropped, now " + self->m_ClassTypeID);
                return;
            }
            // Checked before anything is stored, so an unusable reply leaves the rows and the
            // header on screen as they were. The object test also protects the field reads on
            // reply[0] that follow.
            if (!reply.isArray() || reply.empty() || !reply[0].isObject()) {
                core::log("解析出错了");
                return;
            }
            self->m_tableArray = reply;
            self->m_cellArray = listOf(reply[0]["ClassTypeTeachers"]);
            // The table comes first because createHeaderView hangs its finished header on
            // m_tableView.
            self->createTableView();
            self->createHeaderView();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("解析出错了");
            core::log("GetClassDetails: " + error.description);
        });
}

void DetailRecomViewController::createTableView() {
    // Each accepted reply makes a new table, so the old one must leave the screen or it would stay
    // beneath the new one.
    if (m_tableView) m_tableView->removeFromSuperview();
    const double top = ui::scaleHeight(64);
    m_tableView =
        std::make_shared<ui::TableView>(ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top));
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // Must come before rows are drawn: cellForRowAtIndexPath dequeues by this identifier.
    m_tableView->registerCellClass<DetailRecomFirstTableViewCell>(
        DetailRecomFirstTableViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(m_tableView);
}

// Makes a fresh set of header views, fills in the texts that do not depend on the choices and
// wires the taps. The labels and buttons of the panel get no frames here; layoutHeader sets them
// later. Nothing reaches the screen until the caller sets m_bigestView as the table's header. The
// previous set is simply replaced in the members, so pointers to the old buttons should not be
// kept.
void DetailRecomViewController::buildHeaderBase() {
    const double W = ui::Screen::width();
    const double h = ui::Screen::height() / ui::Screen::kDesignHeight;
    const bool short480 = ui::Screen::height() == 480;
    // The factor h scales the design's heights to this screen. A screen 480 points high gets 60
    // more design units, here and in m_bigView, since its contents do not shrink in step with h.
    m_bigestView = std::make_shared<ui::View>(ui::Rect(0, 64 * h, W, (short480 ? 540 : 480) * h));

    const ui::Rect V = view()->frame();
    m_classWeb = std::make_shared<ui::WebView>(ui::Rect(0, -10, V.width(), V.height() / 3 + 20));
    m_classWeb->setDelegate(sharedAs<ui::WebViewDelegate>());
    m_classWeb->scrollView()->setScrollEnabled(false);
    // Works together with kPlayInline: the view permits inline play, and the script marks the
    // video element for it.
    m_classWeb->setAllowsInlineMediaPlayback(true);
    m_classWeb->setMediaPlaybackRequiresUserAction(false);
    m_classWeb->setSuppressesIncrementalRendering(true);
    m_classWeb->setBackgroundColor(ui::Color::black());
    m_classWeb->setOpaque(false);
    m_classWeb->setScalesPageToFit(true);
    // Uses the id chosen at this moment. A later change of m_ClassTypeID does not touch this page;
    // the video changes when the next details reply builds another header.
    m_classWeb->loadRequest(AppConfig::siteBaseAddress() + "appvideo.html?classtypeid=" + m_ClassTypeID);
    m_bigestView->addSubview(m_classWeb);

    m_bigView = std::make_shared<ui::View>(ui::Rect(0, 180 * h + 10, W, (short480 ? 360 : 300) * h));
    m_bigView->setBackgroundColor(ui::Color::white());
    m_bigestView->addSubview(m_bigView);
    auto& panel = *m_bigView;

    const core::Value& row = row0();
    auto addLabel = [&panel](std::string text = {}) {
        auto label = ui::Label::make({}, std::move(text));
        panel.addSubview(label);
        return label;
    };
    // "&amp;" is replaced last so that text is decoded only once: "A&amp;B&nbsp;C" becomes "A&B
    // C", while "&amp;nbsp;" ends as the literal "&nbsp;" and not as a space.
    m_ClassName = addLabel(core::replacingOccurrences(
        core::replacingOccurrences(row["ClassName"].text(), "&nbsp;", " "), "&amp;", "&"));
    m_ClassTypeSalePrice = addLabel("￥" + row["ClassTypeSalePrice"].text());
    m_ClassTypeSalePrice->setTextColor(kPriceColour);
    m_ClassTypeSalePrice->setTextAlignment(ui::TextAlignment::Right);
    m_ClassTypeStudyTime = addLabel(row["ClassTypeStudyTime"].text() + " 课时");
    m_zhan = std::make_shared<ui::View>();
    m_zhan->setBackgroundColor(kStandardGrey);
    panel.addSubview(m_zhan);
    m_ClassTypeTime =
        addLabel(datePart(row["ClassTypeStartTime"]) + "至" + datePart(row["ClassTypeEndTime"]));
    m_HX = addLabel();
    m_HX->setBackgroundColor(kStandardGrey);
    m_ClassTyTName = addLabel("课程类型:");
    m_ClassTTName = std::make_shared<ui::Button>();
    m_ClassTyAName = addLabel("授课地区:");
    m_ClassTypeAreaName = std::make_shared<ui::Button>();
    m_ClassTypeAreaChildName = std::make_shared<ui::Button>();
    m_ClassTyAChdName = addLabel();
    // Pairs each choice button with the method that opens its picker. The arrows made by makeArrow
    // lead to the same methods, so a tap on either opens the same list.
    const std::pair<std::shared_ptr<ui::Button>, void (DetailRecomViewController::*)()> choices[] = {
        {m_ClassTTName, &DetailRecomViewController::selectClassTypeVal},
        {m_ClassTypeAreaName, &DetailRecomViewController::selectClassTypeArea},
        {m_ClassTypeAreaChildName, &DetailRecomViewController::selectClassTypeAreaChild}};
    for (const auto& [button, action] : choices) {
        button->setFont(ui::Font::system(15));
        onTap(*button, this, weakAction(*this, action));
        panel.addSubview(button);
    }

    // The addresses of the members, not their values: the loop creates each button and stores it
    // through the slot, and comparing the slot with &m_consult tells which of the two is being
    // made.
    const std::pair<std::shared_ptr<ui::Button>*, const char*> actions[] = {{&m_consult, "在线咨询"},
                                                                            {&m_enrol, "我要报班"}};
    for (const auto& [slot, text] : actions) {
        const bool consult = slot == &m_consult;
        auto button = std::make_shared<ui::Button>();
        button->setCornerRadius(20);
        button->setClipsToBounds(true);
        button->setBackgroundImage(
            ui::Image::named(consult ? "class_greenbackground@3x副本.png" : "resume_resumeOrder.png"));
        auto icon = std::make_shared<ui::ImageView>(ui::Rect(15, 10, 20, 20));
        icon->setImage(ui::Image::named(consult ? "class_consult.png" : "class_buyclass.png"));
        button->addSubview(icon);
        auto label = ui::Label::make({}, text, 15, ui::Color::white());
        label->setTextAlignment(ui::TextAlignment::Center);
        button->addSubview(label);
        onTap(*button, this,
              weakAction(*this, consult ? &DetailRecomViewController::consultAction
                                        : &DetailRecomViewController::gouwuche));
        panel.addSubview(button);
        *slot = button;
    }
    m_band = std::make_shared<ui::View>();
    m_band->setBackgroundColor(kLightGrey);
    panel.addSubview(m_band);
    // Added before m_staff, so that the white label lies over the line and interrupts it in the
    // middle.
    m_rule = std::make_shared<ui::View>();
    m_rule->setBackgroundColor(kLightGrey);
    panel.addSubview(m_rule);
    m_staff = addLabel("师资配备");
    m_staff->setTextAlignment(ui::TextAlignment::Center);
    m_staff->setBackgroundColor(ui::Color::white());
    m_staff->setBorderWidth(1);
    m_staff->setBorderColor(kLightGrey);
    m_staff->setCornerRadius(12);
    m_staff->setClipsToBounds(true);
    m_slogan = addLabel("十五年沉淀全国最强师资团队，打造行业第一通关率!");
    m_slogan->setBackgroundColor(kLightGrey);
    // Every header starts with the area row open. createHeaderView may collapse it afterwards, and
    // that has to happen before layoutHeader reads the flag.
    m_areaCollapsed = false;
}

// Places everything from top to bottom, each row measured from the bottom edge of one above it, so
// a changed height moves all that follows and the statements cannot be reordered freely. It needs
// the views of buildHeaderBase and the final value of m_areaCollapsed.
void DetailRecomViewController::layoutHeader() {
    const double W = ui::Screen::width();
    const double viewHeight = view()->frame().height();
    // Taken from this screen's view: 568 gives 0, exactly 667 gives 1, 736 gives 2.
    const Sizes s{viewHeight < 667 ? 0 : viewHeight == 667 ? 1 : 2};

    m_ClassName->setFrame({10, 0, W - 20, s.pick(25.0, 25.0, 35.0)});
    m_ClassName->setFont(ui::Font::system(s.pick(15, 16, 18)));
    // Right-aligned in a box that ends 10 points from the edge: on a width of 320 it runs from 250
    // to 310.
    m_ClassTypeSalePrice->setFrame({W - 10 - 60, 15, 60, 30});
    m_ClassTypeSalePrice->setFont(ui::Font::system(13));
    const double titleBottom = m_ClassName->frame().maxY();
    m_ClassTypeStudyTime->setFrame({10, titleBottom + 3, s.pick(60.0, 65.0, 70.0), s.pick(20.0, 25.0, 25.0)});
    m_ClassTypeStudyTime->setFont(ui::Font::system(s.pick(13, 15, 14)));
    m_zhan->setFrame({m_ClassTypeStudyTime->frame().maxX() + 10, titleBottom + s.pick(3, 5, 5), 1, 20});
    m_ClassTypeTime->setFrame(
        {m_zhan->frame().origin.x + s.pick(10, 15, 15), titleBottom + 3, 200, s.pick(20.0, 25.0, 25.0)});
    m_ClassTypeTime->setFont(ui::Font::system(s.pick(13, 15, 14)));
    m_HX->setFrame({0, m_ClassTypeTime->frame().maxY() + s.pick(5, 10, 10), W, 1});
    const double ruleBottom = m_HX->frame().maxY();
    m_ClassTyTName->setFrame(
        {10, ruleBottom + s.pick(5, 13, 20), s.pick(60.0, 70.0, 80.0), s.pick(20.0, 20.0, 30.0)});
    m_ClassTyTName->setFont(ui::Font::system(s.pick(13, 15, 14)));
    m_ClassTTName->setFrame({m_ClassTyTName->frame().maxX() + 10, ruleBottom + s.pick(3, 10, 20), 110, 25});
    const double typeBottom = m_ClassTyTName->frame().maxY();
    // A collapsed area row takes no space: what follows moves up by the height of "授课地区:".
    const auto sized = [this](double w, double h) {
        return m_areaCollapsed ? ui::Size{0, 0} : ui::Size{w, h};
    };
    m_ClassTyAName->setFrame({{10, typeBottom + 15}, sized(s.pick(60.0, 70.0, 70.0), 20)});
    m_ClassTyAName->setFont(ui::Font::system(s.pick(13, 15, 13)));
    m_ClassTypeAreaName->setFrame({{m_ClassTyAName->frame().maxX() + 10, typeBottom + 12}, sized(110, 25)});
    m_ClassTypeAreaChildName->setFrame(
        {{m_ClassTypeAreaName->frame().maxX() + 10, typeBottom + 12}, sized(110, 25)});
    m_ClassTyAChdName->setFrame(
        {{m_ClassTypeAreaChildName->frame().maxX() + 10, typeBottom + 12}, sized(0, 25)});

    const double actionTop = m_ClassTyAName->frame().maxY() + s.pick(20, 30, 30);
    // Two buttons of four ninths each, 15 points from the edges, leave a narrow gap: on a width of
    // 360 each is 160 wide and 10 points remain between them.
    const double actionWidth = 4 * W / 9;
    m_consult->setFrame({15, actionTop, actionWidth, 40});
    m_enrol->setFrame({W - 15 - actionWidth, actionTop, actionWidth, 40});
    for (const auto& button : {m_consult, m_enrol}) {
        // The caption is a label of our own inside the button, beside the icon. The button's
        // built-in title label may be among the subviews too and is left alone. With a button 160
        // wide the caption starts at 45, after the icon, and is 100 wide, which leaves 15 on the
        // right.
        for (const auto& part : button->subviews()) {
            if (auto label = std::dynamic_pointer_cast<ui::Label>(part);
                label && label.get() != &button->titleLabel())
                label->setFrame({15 + 20 + 10, 10, actionWidth - 15 - (15 + 20 + 10), 20});
        }
    }
    m_band->setFrame({0, m_enrol->frame().maxY() + s.pick(20, 30, 30), W, 15});
    const double bandBottom = m_band->frame().maxY();
    m_rule->setFrame({10, bandBottom + 30, W - 20, 2});
    // The middle third of the width, and at a height that spans the rule: in the smallest class it
    // covers 15 to 45 below the band, with the rule at 30.
    m_staff->setFrame({W / 3, bandBottom + s.pick(15, 20, 20), W / 3, 30});
    m_slogan->setFrame({10, m_staff->frame().maxY() + s.pick(10, 15, 20), W - 20, s.pick(20.0, 30.0, 30.0)});
    m_slogan->setFont(ui::Font::system(s.pick(12.8, 15.0, 16.0)));
}

// The frame and rounding come with the title, so a choice that has no value yet stays a bare
// button without a border.
void DetailRecomViewController::titleChoice(ui::Button& button, const std::string& title) {
    button.setTitle(title);
    button.setTitleColor(ui::Color::black());
    button.setBorderWidth(1);
    button.setBorderColor(kLightGrey);
    button.setCornerRadius(5);
    button.setClipsToBounds(true);
}

std::shared_ptr<ui::Button>
DetailRecomViewController::makeArrow(void (DetailRecomViewController::*action)()) {
    // The arrow goes into m_bigView, so buildHeaderBase must have run for the current header. It
    // is added after the choice button and therefore lies above it; its position comes later from
    // placeArrow.
    auto arrow = std::make_shared<ui::Button>();
    arrow->setBackgroundImage(ui::Image::named("class_down_dark.png"));
    onTap(*arrow, this, weakAction(*this, action));
    m_bigView->addSubview(arrow);
    return arrow;
}

void DetailRecomViewController::placeArrow(ui::Button& arrow, const ui::Button& choice) {
    // Reads the choice's final frame, so layoutHeader has to come first. A choice at x 80, y 57,
    // sized 110 by 25, puts the arrow at 175 and 64.5, centred in height and 5 points from the
    // right edge.
    const ui::Rect frame = choice.frame();
    arrow.setFrame({frame.maxX() - 15, frame.origin.y + 7.5, 10, 10});
}

// Builds the header for the stored details. In the three option lists an entry whose "Now" field
// is "1" is the current one; its name becomes the title of the matching button. Areas and
// sub-areas are looked at only for the face-to-face type; another current type collapses the area
// row.
void DetailRecomViewController::createHeaderView() {
    if (m_tableArray.empty()) return;
    buildHeaderBase();
    m_downListChild = makeArrow(&DetailRecomViewController::selectClassTypeAreaChild);
    m_downListArea = makeArrow(&DetailRecomViewController::selectClassTypeArea);
    const core::Value types = listOf(row0()["ClassTypeTypeVal"]);
    const core::Value areas = listOf(row0()["ClassTypeArea"]);
    const core::Value children = listOf(row0()["ClassTypeAreaChild"]);
    // Remembered for the sub-area picker, which reads m_areaArray and not the details, because
    // getClassTypeAreaChild can replace the list in between.
    m_areaArray = children;
    bool faceToFace = false;
    for (const auto& type : types.items()) {
        if (type["ClassTypeTypeNow"].text() != "1") continue;
        const std::string name = type["ClassTypeTypeName"].text();
        if (name != kFaceToFace) {
            m_areaCollapsed = true;
            titleChoice(*m_ClassTTName, name);
            continue;
        }
        titleChoice(*m_ClassTTName, name);
        faceToFace = true;
        for (const auto& area : areas.items()) {
            if (area["ClassTypeAreaNow"].text() != "1") continue;
            titleChoice(*m_ClassTypeAreaName, area["ClassTypeAreaName"].text());
            for (const auto& child : children.items())
                if (child["ClassTypeAreaChildNow"].text() == "1")
                    titleChoice(*m_ClassTypeAreaChildName, child["ClassTypeAreaChildName"].text());
        }
    }
    layoutHeader();
    // With a collapsed row the two area arrows are left unplaced, as there is no button for them
    // to sit on.
    if (faceToFace) {
        placeArrow(*m_downListArea, *m_ClassTypeAreaName);
        placeArrow(*m_downListChild, *m_ClassTypeAreaChildName);
    }
    m_downList = makeArrow(&DetailRecomViewController::selectClassTypeVal);
    placeArrow(*m_downList, *m_ClassTTName);
    m_tableView->setTableHeaderView(m_bigestView);
}

// Shows the face-to-face type right after it is picked, before its class type id is known. The
// areas come from the details already loaded; the first one is preselected and its sub-areas are
// requested. That reply sets the id and loads the details, which build the header once more.
// Without areas no request is made and m_ClassTypeID stays as it was.
void DetailRecomViewController::createNewHeaderView() {
    if (m_tableArray.empty() || !m_tableView) return;
    buildHeaderBase();
    m_downListChild = makeArrow(&DetailRecomViewController::selectClassTypeAreaChild);
    m_downListArea = makeArrow(&DetailRecomViewController::selectClassTypeArea);
    titleChoice(*m_ClassTTName, kFaceToFace);
    layoutHeader();
    const core::Value& areas = listOf(row0()["ClassTypeArea"]);
    const bool hasAreas = !areas.empty();
    if (hasAreas) {
        m_areaName = areas[0]["ClassTypeAreaName"].text();
        titleChoice(*m_ClassTypeAreaName, m_areaName);
    }
    placeArrow(*m_downListArea, *m_ClassTypeAreaName);
    placeArrow(*m_downListChild, *m_ClassTypeAreaChildName);
    m_downList = makeArrow(&DetailRecomViewController::selectClassTypeVal);
    placeArrow(*m_downList, *m_ClassTTName);
    m_tableView->setTableHeaderView(m_bigestView);
    // Last, because the request reads m_areaName and its reply writes to the sub-area button made
    // above.
    if (hasAreas) getClassTypeAreaChild();
}

// Turns the chosen area into a class type: the first sub-area of the reply is taken as the choice
// and its ClassTypeNewID becomes m_ClassTypeID. The details are asked for after that, so they
// belong to the new id; with an empty list the id is unchanged and the same details are loaded
// again.
void DetailRecomViewController::getClassTypeAreaChild() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetDetalRecomClassAreaShowHud(
        true, m_classID, m_areaName,
        [self](const net::RequestOperation&, const core::Value& reply) {
            self->m_areaArray = listOf(reply);
            if (!self->m_areaArray.empty()) {
                const core::Value& first = self->m_areaArray[0];
                if (self->m_ClassTypeAreaChildName)
                    self->titleChoice(*self->m_ClassTypeAreaChildName,
                                      first["ClassTypeAreaChildName"].text());
                self->m_ClassTypeID = first["ClassTypeNewID"].text();
            }
            self->contentGetDetail();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetClassTypeAreaChild: " + error.description);
        });
}

// Pickers.

double DetailRecomViewController::pickerTop(bool belowTypeLabel) const {
    // Works out where a picker opens on the window from parts of the header, less the distance
    // scrolled. On a view 480 high, unscrolled, the web view is 180 high, the type button lies at
    // 57 and the line at 53: 57 + 53 + 180 + 10 gives 300, and a scroll of 100 gives 200. Below
    // the type label it is 59 + 20 + 53 + 180 + 20, or 332. The header must exist, as its labels
    // are read unchecked; the openers make sure of that.
    const double web = m_classWeb ? m_classWeb->frame().height() : 0;
    const double offset = m_tableView ? m_tableView->contentOffset().y : 0;
    const double hx = m_HX->frame().origin.y;
    if (!belowTypeLabel) return m_ClassTTName->frame().origin.y + hx + web - offset + 10;
    const ui::Rect label = m_ClassTyTName->frame();
    return label.origin.y + label.height() + hx + web - offset + 20;
}

// Puts a dimmed overlay and the picker on the root screen. The picker view's tag is the overlay's
// plus one, and the remove methods look both up by tag, so each picker tag constant must stay one
// above its overlay constant. A tap on the overlay runs the given close method.
template <class Picker>
void DetailRecomViewController::presentPicker(const std::shared_ptr<Picker>& picker, int overlayTag, double x,
                                              double y, std::size_t count,
                                              void (DetailRecomViewController::*close)()) {
    auto root = ui::RootScreen::controller();
    if (!root) return;
    auto overlay = std::make_shared<ui::TapView>(ui::Screen::bounds());
    overlay->setBackgroundColor(ui::Color::black());
    overlay->setAlpha(0.4);
    overlay->setTag(overlayTag);
    overlay->setTapAction(weakStep(*this, close));
    picker->tableView()->reloadData();
    // The interface is deduced from what the picker's delegate() returns, so one template serves
    // all three pickers; the expression inside decltype is not executed.
    picker->setDelegate(sharedAs<typename std::remove_reference_t<decltype(*picker->delegate())>>());
    auto pickerView = picker->view();
    pickerView->setTag(overlayTag + 1);
    pickerView->setCornerRadius(5);
    pickerView->setFrame({x, y, 110, ClassOptionPicker::heightForOptions(count)});
    // The overlay is added before the picker, which keeps the picker on top and able to receive
    // taps.
    root->addChildViewController(picker);
    root->view()->addSubview(overlay);
    root->view()->addSubview(pickerView);
}

// A new picker for each opening, filled from the current details, so it never shows the options of
// an earlier reply. The member keeps it alive and lets removeClassType find it.
void DetailRecomViewController::selectClassTypeVal() {
    if (m_tableArray.empty() || !m_ClassTTName) return;
    m_classType = std::make_shared<ClassTypeTableViewController>();
    m_classType->setClassTypeArray(row0()["ClassTypeTypeVal"]);
    presentPicker(m_classType, kClassTypeOverlayTag, m_ClassTTName->frame().origin.x, pickerTop(false),
                  m_classType->classTypeArray().size(), &DetailRecomViewController::removeClassType);
}

void DetailRecomViewController::selectClassTypeArea() {
    if (m_tableArray.empty() || !m_ClassTTName) return;
    m_typeArea = std::make_shared<ClassTypeAreaTableViewController>();
    m_typeArea->setAreaArray(row0()["ClassTypeArea"]);
    presentPicker(m_typeArea, kAreaOverlayTag, m_ClassTTName->frame().origin.x, pickerTop(true),
                  m_typeArea->areaArray().size(), &DetailRecomViewController::removeClassTypeArea);
}

void DetailRecomViewController::selectClassTypeAreaChild() {
    if (m_tableArray.empty() || !m_ClassTypeAreaChildName) return;
    m_areaChild = std::make_shared<ClassTypeAreaChildTableViewController>();
    // The list of the area last chosen, which may be newer than the one in the details.
    m_areaChild->setAreaChildArray(m_areaArray);
    presentPicker(m_areaChild, kAreaChildOverlayTag, m_ClassTypeAreaChildName->frame().origin.x,
                  pickerTop(true), m_areaChild->areaChildArray().size(),
                  &DetailRecomViewController::removeClassAreaChild);
}

// Also called from viewWillDisappear, when this picker may never have been opened; hence the null
// check. The two other remove methods work alike.
void DetailRecomViewController::removeClassType() {
    if (m_classType) m_classType->removeFromParentViewController();
    ui::RootScreen::removeViewsWithTag(kClassTypeOverlayTag);
    ui::RootScreen::removeViewsWithTag(kClassTypePickerTag);
}

void DetailRecomViewController::removeClassTypeArea() {
    if (m_typeArea) m_typeArea->removeFromParentViewController();
    ui::RootScreen::removeViewsWithTag(kAreaOverlayTag);
    ui::RootScreen::removeViewsWithTag(kAreaPickerTag);
}

void DetailRecomViewController::removeClassAreaChild() {
    if (m_areaChild) m_areaChild->removeFromParentViewController();
    ui::RootScreen::removeViewsWithTag(kAreaChildOverlayTag);
    ui::RootScreen::removeViewsWithTag(kAreaChildPickerTag);
}

void DetailRecomViewController::didSelectClassTypeWithTypeID(const std::string& typeID, const std::string&) {
    // Set before the request, because contentGetDetail copies the id when it starts.
    m_ClassTypeID = typeID;
    contentGetDetail();
    removeClassType();
}

void DetailRecomViewController::didSelectClassTypeWithArea() {
    // The picker is closed first and no details are requested here: this class type has no id
    // until a sub-area is known.
    removeClassType();
    createNewHeaderView();
}

void DetailRecomViewController::didSelectClassAreaWtihAreaName(const std::string& areaName) {
    if (m_ClassTypeAreaName) m_ClassTypeAreaName->setTitle(areaName);
    // Must be stored before the call below, which sends m_areaName. The button already shows the
    // new name while the reply is awaited.
    m_areaName = areaName;
    getClassTypeAreaChild();
    removeClassTypeArea();
}

void DetailRecomViewController::didselectAreaChildWithChildName(const std::string&,
                                                                const std::string& newID) {
    // The sub-area brings its own class type id, so the details can be loaded without a further
    // question; the id has to be in place before the request copies it.
    m_ClassTypeID = newID;
    contentGetDetail();
    for (const auto& child : m_areaArray.items())
        if (child["ClassTypeAreaChildNow"].text() == "1" && m_ClassTypeAreaChildName)
            titleChoice(*m_ClassTypeAreaChildName, child["ClassTypeAreaChildName"].text());
    removeClassAreaChild();
}

// The more menu.

void DetailRecomViewController::createMoreList() {
    auto root = ui::RootScreen::view();
    if (!root) return;
    // A full-screen view under the panel: a tap anywhere beside the menu lands on it and closes
    // both.
    auto catcher = std::make_shared<ui::TapView>(ui::Screen::bounds());
    catcher->setTag(kMoreCatcherTag);
    catcher->setTapAction(weakStep(*this, &DetailRecomViewController::removeListView));
    root->addSubview(catcher);
    // The panel lies on the window and can outlast this screen, so its callback holds the screen
    // weakly and does nothing once it is gone.
    const auto weak = weakSelf(*this);
    auto panel = makeShopMenuPanel(this, kMorePanelTag, kCartButtonTag, kOrdersButtonTag, [weak](int tag) {
        auto self = weak.lock();
        if (!self) return;
        self->removeListView();
        // The cart button leads to ShoppingController; the other button of the menu leads to
        // ShoppingCartViewController.
        std::shared_ptr<ui::ViewController> next;
        if (tag == kCartButtonTag)
            next = std::make_shared<ShoppingController>();
        else
            next = std::make_shared<ShoppingCartViewController>();
        if (auto navigation = self->navigationController()) navigation->pushViewController(next, true);
    });
    root->addSubview(panel);
}

void DetailRecomViewController::removeListView() {
    ui::RootScreen::removeViewsWithTag(kMoreCatcherTag);
    ui::RootScreen::removeViewsWithTag(kMorePanelTag);
}

// Consultation, enrolment, back.

void DetailRecomViewController::consultAction() {
    // Without details there is no row to take the ClassTypeBuy address from, so the tap has no
    // effect until a reply has arrived.
    if (m_tableArray.empty()) return;
    auto page = std::make_shared<FoundWebViewController>();
    page->setStrURL(row0()["ClassTypeBuy"].text());
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

// Orders the class type chosen at the moment of the tap. The order id in the reply is kept in
// m_orderID and handed to the order screen; a refused or failed order is logged and leaves the
// user here.
void DetailRecomViewController::gouwuche() {
    // No order on a shared or stale account: who is not signed in himself signs in first.
    const core::Value student = SignInKeys::accessToken();
    if (SignInKeys::login().text() == SignInKeys::kLoginNo || isBlankString(student)) {
        gotologo();
        return;
    }
    // One order however often the button is tapped while it is being made (a slow reply outlasts the
    // tap's debounce).
    if (m_ordering) return;
    m_ordering = true;
    auto self = sharedSelf(*this);
    ShoppingHTTPRequest::sharedInstance()->GenerateOrdersStudentID(
        student.text(), m_ClassTypeID, "来自iOS", true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            // Cleared before the reply is judged, and likewise on an error, so that a refused
            // order does not block the next attempt.
            self->m_ordering = false;
            core::log("SubmitBuy: " + reply.toJson());
            const core::Value& state = reply["ResultState"];
            if (!isOrderID(state)) {
                core::log("SubmitBuy: no order made (" + state.text() + ")");
                return;
            }
            self->m_orderID = state.text();
            auto order = std::make_shared<ResumeOrderViewController>();
            order->setOrderID(self->m_orderID);
            LateReply::push(*self, order);
        },
        [self](const net::RequestOperation&, const net::Error& error) {
            self->m_ordering = false;
            core::log("SubmitBuy: " + error.description);
        });
}

void DetailRecomViewController::gotologo() {
    auto stack = ui::NavigationController::make(std::make_shared<PersonViewController>());
    presentViewController(stack, true);
}

// Returns to the screen directly above the root, skipping those in between: from root, list,
// course, detail it goes to the list. With m_shopgo set it goes back a single step instead.
void DetailRecomViewController::goBack() {
    auto navigation = navigationController();
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    const auto self = std::find(stack.begin(), stack.end(), shared_from_this());
    // Straight after the root (or alone) there is no second screen to return to: back pops this one.
    if (m_shopgo || self == stack.end() || self - stack.begin() <= 1) {
        navigation->popViewController(true);
        return;
    }
    navigation->popToViewController(stack[1], true);
}

// Table and web view.

std::shared_ptr<ui::TableViewCell>
DetailRecomViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<DetailRecomFirstTableViewCell>(
        table.dequeueReusableCellWithIdentifier(DetailRecomFirstTableViewCell::kReuseIdentifier, indexPath));
    // A null pointer here means that the dequeued cell was missing or of another class; it is
    // returned before any of its labels are touched.
    if (!cell) return cell;
    cell->setSelectionStyle(ui::CellSelectionStyle::None);
    // The rows are the teachers of the last accepted reply, in its order.
    const core::Value& teacher = m_cellArray[indexPath.row];
    cell->ClassTypeTeacherName()->setText(
        core::replacingOccurrences(teacher["ClassTypeTeacherName"].text(), "&nbsp;", " "));
    ui::ImageLoader::setImageWithURL(*cell->ClassTypeTeacherPic(), teacher["ClassTypeTeacherPic"].text(),
                                     "512.png");
    cell->ClassTypeTeacherInfo()->setText(teacher["ClassTypeTeacherInfo"].text());
    cell->ClassTypeTeacherInfo()->setFont(ui::Font::system(12));
    cell->ClassTypeTeachingCSAT()->setText(teacher["ClassTypeTeachingCSAT"].text());
    cell->ClassTypeTeachingCSAT()->setTextAlignment(ui::TextAlignment::Center);
    cell->ClassTypeTeachingCSAT()->setFont(ui::Font::system(14));
    cell->ClassTypeTeachingCSAT()->setTextColor(ui::Color::black());
    cell->ClassTypeTeachingClass()->setText(teacher["ClassTypeTeachingClass"].text());
    cell->ClassTypeTeachingClass()->setFont(ui::Font::system(11));
    return cell;
}

void DetailRecomViewController::webViewDidFinishLoad(ui::WebView&) {
    // The page may finish after viewWillDisappear has dropped the web view. When both scripts run,
    // the controls appear first, since the inline script only sets a timer.
    if (!m_classWeb) return;
    m_classWeb->stringByEvaluatingJavaScriptFromString(kPlayInline);
    m_classWeb->stringByEvaluatingJavaScriptFromString(kShowControls);
}
