/*
 * Loads one live by its id and shows it as the header of a table whose rows are the recommended
 * lives. An appearance draws the bar and requests the detail; the reply is stored first, then the
 * table, the header block and the introduction page are built from it. The footer comes last, once
 * the page has finished loading, because its position depends on the page's measured height. The
 * live's id ties the steps together: picking a row changes it and loads again, and a detail reply
 * is used only if its id is still the current one.
 */
#include "client/Living/Controllers/LiveDetailViewController.h"
#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"

#include "client/App/HTTPRequest/LivingHTTPRequest.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Living/Controllers/LiveRoutes.h"
#include "client/Living/Model/LiveStage.h"
#include "client/Living/Model/LiveText.h"
#include "client/Living/View/LiveDetailViewCell.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/TextUtil.h"
#include "platform/services/SocialClient.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cstdlib>

namespace {

using livetext::kAmp;
using livetext::kNbsp;

// Serves the title, the lecturer line and the recommended rows; the lecturer's name and
// introduction in the footer go through livetext::kAmp instead.
constexpr std::pair<const char*, const char*> kAmpBlank{"&amp;", " "};
const ui::Color kDivider = ui::Color::rgb(235, 235, 235);
constexpr double kAlertSeconds = 1.5;

// The parent keeps the label once it is added, so a caller such as heading may drop the returned
// pointer after setting the text.
std::shared_ptr<ui::Label> label(ui::View& parent, ui::Rect frame, double fontSize) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setFont(ui::Font::system(fontSize));
    parent.addSubview(made);
    return made;
}

std::shared_ptr<ui::View> divider(ui::View& parent, double y, double width) {
    auto line = std::make_shared<ui::View>(ui::Rect(0, y, width, 1));
    line->setBackgroundColor(kDivider);
    parent.addSubview(line);
    return line;
}

// A heading: an accent bar with its caption beside it, tops level. Answers the caption's bottom.
double heading(ui::View& parent, double y, const std::string& caption) {
    auto accent = std::make_shared<ui::View>(ui::Rect(10, y, 1, 15));
    accent->setBackgroundColor(ui::Color::rgb(45, 175, 195));
    parent.addSubview(accent);
    label(parent, {14, y, 60, 15}, 15)->setText(caption);
    return y + 15;
}

// A caption row: the caption and two values beside it. Answers the row's bottom.
double captionRow(ui::View& parent, double y, const std::string& caption, double firstWidth,
                  double secondWidth, std::shared_ptr<ui::Label>& first, std::shared_ptr<ui::Label>& second) {
    auto name = label(parent, {10, y, 65, 20}, 15);
    name->setText(caption);
    name->setBackgroundColor(ui::Color::white());
    first = label(parent, {80, y, firstWidth, 20}, 13);
    // The second value starts 10 after the first one ends: with a firstWidth of 80 it stands at 80
    // + 80 + 10 = 170.
    second = label(parent, {80 + firstWidth + 10, y, secondWidth, 20}, 13);
    return y + 20;
}

} // namespace

// The footer's top lies above the page's bottom in all three cases, by 40, 40 and 70, so the two
// overlap on purpose of the numbers here and must be changed together. On a screen 667 high, with
// a header block of 600 and h = 500, the page runs from 530 to 1100 and the footer starts at 1060.
LiveDetailViewController::ContentPlace
LiveDetailViewController::contentPlace(double screenHeight, double width, double headHeight, float h) {
    const auto hh = static_cast<float>(headHeight);
    if (screenHeight < 667) return {{0, headHeight, width, h + 40.0}, h + hh};
    if (screenHeight == 667) return {{0, headHeight - 70, width, h + 70.0}, h + hh - 40};
    return {{0, headHeight - 100, width, h + 100.0}, h + hh - 70};
}

// The width less 140 is that of the label in createFootView, which starts at 120 and leaves 20 on
// the right. The two must stay equal, or the measured height no longer fits the wrapped text.
double LiveDetailViewController::teacherIntroHeight(const std::string& intro, double width) {
    return std::min(200.0, ui::textSize(intro, ui::Font::system(14), width - 140).height);
}

// Both bounds are exclusive, so heights of exactly 80 and 150 give 400. As teacherIntroHeight
// stops at 200, an introduction of any length asks for 450 at most.
double LiveDetailViewController::footHeight(double introHeight) {
    if (introHeight > 150) return 450;
    if (introHeight < 80) return 350;
    return 400;
}

// The part after the first blank, blank included: five characters from its second when it is nine
// long ("14:00"), otherwise four ("9:00"); a short text gives what there is.
std::string LiveDetailViewController::clockText(const std::string& time) {
    const auto blank = time.find(' ');
    // A text without a blank has no clock part; leaving here also keeps substr from throwing on
    // npos.
    if (blank == std::string::npos) return {};
    const std::string part = time.substr(blank);
    // "2020-01-02 14:00:00" leaves " 14:00:00", nine characters, and gives "14:00"; "2020-01-02
    // 9:00:00" leaves eight and gives "9:00". The part holds at least the blank, so starting at 1
    // is within range even when nothing follows.
    return part.substr(1, part.size() == 9 ? 5 : 4);
}

// The style goes in front of the content and sets its type size, its line height and the limit on
// image widths. These rules shape the height that webViewDidFinishLoad measures, so a change here
// also moves the footer.
std::string LiveDetailViewController::reSizeImageWithHTML(const std::string& html) {
    return "<style>*{font-size:18px;line-height:26px;}p {width:ScreenWidthpx !important;}img{max-width:100% "
           "!important; height:auto !important;}</style>" +
           html;
}

void LiveDetailViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
}

void LiveDetailViewController::viewWillAppear(bool) {
    ScreenFrames::hideTabBar(*this);
    // The user is read again at each appearance, so a sign-in made on another screen counts on
    // return. It must be read before getContent, which sends it.
    m_userID = fieldText(SignInKeys::accessToken());
    initNav();
    getContent();
}

void LiveDetailViewController::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
}

// The bar is drawn again on every appearance: the one drawn before goes first.
void LiveDetailViewController::initNav() {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    for (const std::shared_ptr<ui::View>& part :
         {std::shared_ptr<ui::View>(m_bar.background), std::shared_ptr<ui::View>(m_bar.title),
          std::shared_ptr<ui::View>(m_bar.arrow), std::shared_ptr<ui::View>(m_bar.back)})
        if (part) part->removeFromSuperview();
    // The old label has left the view but m_bar still holds it, so its text can be carried into
    // the new bar and the name stays up while the live loads again. On the first appearance there
    // is no label and the title starts empty.
    const std::string title = m_bar.title ? m_bar.title->text() : std::string();
    m_bar = FoundTopBar::build(*view(), title, weakStep(*this, &LiveDetailViewController::leftbutton));
}

// Shows the tab bar before the pop begins; viewWillDisappear does its own restoring as the screen
// goes.
void LiveDetailViewController::leftbutton() {
    if (auto tabs = tabBarController()) {
        tabs->tabBar()->setHidden(false);
        tabs->tabBar()->setTranslucent(false);
    }
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void LiveDetailViewController::getContent() {
    // The callbacks hold the screen through self, so it outlives the request. The id is copied
    // because m_liveID may change while the request is under way.
    auto self = sharedAs<LiveDetailViewController>();
    const std::string liveID = m_liveID;
    LivingHTTPRequest::sharedInstance()->liveDetailStudentID(
        m_userID, m_liveID, true,
        [self, liveID](const net::RequestOperation&, const core::Value& reply) {
            // The answer for a live no longer shown is not this screen's any more.
            if (liveID != self->m_liveID) return;
            if (!reply.isObject()) {
                core::log("GetLiveDetails: a reply that is no object is left unread");
                return;
            }
            self->takeDetail(reply);
            self->createTableView();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetLiveDetails: " + error.description);
        });
}

// Reloads within the same screen after m_liveID has changed. The header block and the old detail
// go at once, while the old rows stay until the reply replaces them. If another row is picked
// meanwhile, the id check drops the earlier reply.
void LiveDetailViewController::againGetContent() {
    if (m_tableView) m_tableView->setContentOffset({0, 0}, false);
    m_bigDic = core::Value::object();
    if (m_bigView) m_bigView->removeFromSuperview();
    if (m_tableView) m_tableView->setTableHeaderView(nullptr);
    auto self = sharedAs<LiveDetailViewController>();
    const std::string liveID = m_liveID;
    LivingHTTPRequest::sharedInstance()->liveDetailStudentID(
        m_userID, m_liveID, true,
        [self, liveID](const net::RequestOperation&, const core::Value& reply) {
            if (liveID != self->m_liveID || !reply.isObject()) return;
            self->takeDetail(reply);
            // createTableView builds the header block itself, so this path returns before the call
            // below would build it a second time.
            if (!self->m_tableView) {
                self->createTableView();
                return;
            }
            self->m_tableView->reloadData();
            self->createHeadView();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetLiveDetails: " + error.description);
        });
}

// Takes over a reply that the caller has found to be an object. A lecturer that is no object and a
// recommendation list that is no array become empty ones, so the footer can read by key and the
// table then has no rows.
void LiveDetailViewController::takeDetail(const core::Value& reply) {
    core::log(reply.text());
    m_bigDic = reply;
    m_teacherDic = reply["LiveTeacher"].isObject() ? reply["LiveTeacher"] : core::Value::object();
    m_tableArray = reply["LiveRecommend"].isArray() ? reply["LiveRecommend"] : core::Value::array();
    m_LiveProName = scalarText(reply["LiveProName"]);
    // Relies on the bar being there: viewWillAppear runs initNav before it asks for the live.
    m_bar.title->setText(m_LiveProName);
    m_shareUrl = scalarText(reply["LiveShareUrl"]);
}

// Each load of an appearance shows in a new table; the table before goes.
void LiveDetailViewController::createTableView() {
    if (m_tableView) m_tableView->removeFromSuperview();
    const double top = ui::scaleHeight(64);
    m_tableView = std::make_shared<ui::TableView>(
        ui::Rect(0, top, ui::Screen::width(), ui::Screen::height() - top), ui::TableViewStyle::Plain);
    m_tableView->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    // The class has to be registered under this identifier before the table asks for a row,
    // because cellForRowAtIndexPath dequeues by it.
    m_tableView->registerCellClass<LiveDetailViewCell>(LiveDetailViewCell::kReuseIdentifier);
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(m_tableView);
    // Comes last because the header block is set on m_tableView at the end of the build.
    createHeadView();
}

// Builds the header block from m_bigDic, working downwards: each position is reckoned from the
// part above, so moving one part moves those below it. It ends by starting the introduction page;
// the footer is added only when that page has loaded.
void LiveDetailViewController::createHeadView() {
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    // A view that has no height yet falls back on the screen's height, so the picture does not
    // collapse to nothing.
    const double V = view()->bounds().height() > 0 ? view()->bounds().height() : H;
    const core::Value& live = m_bigDic;
    m_bigView = std::make_shared<ui::View>(ui::Rect(0, 0, W, H));
    m_bigView->setBackgroundColor(ui::Color::white());
    // As high as the table itself, the screen less the bar. This height is the headHeight from
    // which contentPlace reckons the page and the footer.
    m_headView = std::make_shared<ui::View>(ui::Rect(0, 0, W, H - ui::scaleHeight(64)));
    m_bigView->addSubview(m_headView);
    ui::View& head = *m_headView;

    m_LivePic = std::make_shared<ui::ImageView>(ui::Rect(0, 0, W, V / 3));
    ui::ImageLoader::setImageWithURL(*m_LivePic, scalarText(live["LivePic"]), "640X360_02.png");
    head.addSubview(m_LivePic);
    // The title is cleaned as the lecturer line under it: "&amp;" is a blank on this screen.
    const std::string title = livetext::cleaned(scalarText(live["LiveTitle"]), {kNbsp, kAmpBlank});
    m_LiveTitle = label(head, {10, V / 3 + 5, W - 20, 30}, 16);
    m_LiveTitle->setText(title);
    const double titleBottom = V / 3 + 35;
    m_LiveTeacherName = label(head, {10, titleBottom + 3, W - 90, 20}, 14);
    m_LiveTeacherName->setText(livetext::cleaned(scalarText(live["LiveTeacherName"]), {kNbsp, kAmpBlank}));
    m_shouchang = std::make_shared<ui::Button>(ui::Rect(W - 25, titleBottom + 7, 15, 15));
    m_shouchang->setBackgroundImage(ui::Image::named("collect.png"));
    m_shouchang->setHidden(true);
    head.addSubview(m_shouchang);
    // The side grows with the screen, 12 at a height of 568 and about 14 at 667. The button's
    // right edge stays at W - 35, so it grows to the left.
    const double share = 12 * H / 568;
    m_fenxiang = std::make_shared<ui::Button>(ui::Rect(W - 25 - 10 - share, titleBottom + 7, share, share));
    m_fenxiang->setBackgroundImage(ui::Image::named("shareZB.png"));
    onTap(*m_fenxiang, this, weakAction(*this, &LiveDetailViewController::fenxiang));
    head.addSubview(m_fenxiang);
    const double firstDivider = titleBottom + 3 + 20 + 20;
    divider(head, firstDivider, W);

    const std::string begin = scalarText(live["LiveBeginTime"]);
    m_BeginS = clockText(begin);
    m_EndS = clockText(scalarText(live["LiveEndTime"]));
    // captionRow answers the row's bottom and the next row starts 15 below it. With rows 20 high,
    // the three tops stand 16, 51 and 86 below firstDivider.
    double y = captionRow(head, firstDivider + 1 + 15, "直播时间", 80, 90, m_liveTime, m_periodTime);
    // Keeps the part before the first blank, the date. Without a blank, find gives npos and the
    // whole text is shown.
    m_liveTime->setText(begin.substr(0, begin.find(' ')));
    m_periodTime->setText(m_BeginS + " - " + m_EndS);
    y = captionRow(head, y + 15, "预约人数", 40, 80, m_alreadyPeople, m_RemainPeople);
    m_alreadyPeople->setText(scalarText(live["LiveAlreadyPeople"]));
    m_RemainPeople->setText("剩余:" + scalarText(live["LiveRemainPeople"]));
    y = captionRow(head, y + 15, "课程价格", 60, 100, m_livePrice, m_LiveMoney);
    m_livePrice->setText("￥" + scalarText(live["LivePrice"]));
    m_livePrice->setTextColor(ui::Color::rgb(170, 200, 160));
    m_LiveMoney->setText("原价:￥" + scalarText(live["LiveMoney"]));
    // The line is placed in the label's own coordinates, across the middle of its height of 20. It
    // starts at 30 and is 40 long whatever the price, so it does not follow the text's width.
    auto strike = std::make_shared<ui::View>(ui::Rect(30, 9.5, 40, 1));
    strike->setBackgroundColor(ui::Color::rgb(222, 222, 222));
    m_LiveMoney->addSubview(strike);

    m_playback = std::make_shared<ui::Button>(ui::Rect(W / 4, y + 30, W / 2, 30 * H / 568));
    // playback tells the stage by this button's title, so what is set here also decides what a tap
    // does.
    LiveStage::apply(LiveStage::kLiveDetail, live, core::RunLoop::main().now(), *m_playback, nullptr);
    onTap(*m_playback, this, weakAction(*this, &LiveDetailViewController::playback));
    head.addSubview(m_playback);
    const double captionBottom = heading(head, m_playback->frame().maxY() + 25, "课程介绍");
    divider(head, captionBottom + 10, W);

    // The share texts are kept while the block is built, so fenxiang uses the cleaned title as
    // shown. m_LiveProName must already be set by takeDetail: "Maths" and "Algebra" give
    // "Maths:Algebra".
    m_sharePic = scalarText(live["LivePic"]);
    m_shareTitle = m_LiveProName + ":" + title;
    createContentWeb();
}

void LiveDetailViewController::createContentWeb() {
    const double W = ui::Screen::width();
    // The height of 1000 is only provisional; webViewDidFinishLoad sets the final frame once the
    // content can be measured.
    m_contentWeb = std::make_shared<ui::WebView>(ui::Rect(0, m_headView->frame().height(), W, 1000));
    m_contentWeb->setDataDetectorTypes(~0u);
    // Set before the load starts, so that the finish which builds the footer is not missed.
    m_contentWeb->setDelegate(sharedAs<ui::WebViewDelegate>());
    // The wrapper gives the content the element id that kHeightScript looks up; without it the
    // page could not be measured.
    m_LiveContent = core::replacingOccurrences(kDivWrapper, "%@", scalarText(m_bigDic["LiveContent"]));
    m_contentWeb->loadHTMLString(reSizeImageWithHTML(m_LiveContent));
    m_contentWeb->sizeToFit();
    // The page is to be shown at full length inside the table's header, so the table does the
    // scrolling.
    m_contentWeb->scrollView()->setScrollEnabled(false);
    m_bigView->addSubview(m_contentWeb);
    // Set already now, so the upper part shows while the page loads; createFootView sets it again
    // at its final height.
    m_tableView->setTableHeaderView(m_bigView);
}

// Only the newest introduction page builds the footer: an earlier one finishing late builds nothing.
void LiveDetailViewController::webViewDidFinishLoad(ui::WebView& webView) {
    if (&webView != m_contentWeb.get()) return;
    // strtof gives 0 for text that is no number, such as an empty result, instead of throwing as
    // std::stof would. The footer is then placed as for a page without height.
    const float h =
        std::strtof(webView.stringByEvaluatingJavaScriptFromString(kHeightScript).c_str(), nullptr);
    const ContentPlace place =
        contentPlace(ui::Screen::height(), ui::Screen::width(), m_headView->frame().height(), h);
    m_contentWeb->setFrame(place.frame);
    // Must be stored before createFootView, which takes both its own top and the whole block's
    // height from it.
    m_higeh = place.higeh;
    core::log("introduction " + std::to_string(h) + ", page " + std::to_string(place.frame.height()) +
              ", footer at " + std::to_string(m_higeh));
    createFootView();
}

// Runs at each finish of the current page, so a footer built earlier is taken out first. The
// height of 400 is a start value: the final one is known only after the lecturer's introduction
// has been measured.
void LiveDetailViewController::createFootView() {
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    if (m_footView) m_footView->removeFromSuperview();
    // Clear: the page's last lines, below its element's height by the body's margins, show through.
    m_footView = std::make_shared<ui::View>(ui::Rect(0, m_higeh, W, 400));
    m_bigView->addSubview(m_footView);
    ui::View& foot = *m_footView;

    m_DownUrl = std::make_shared<ui::Button>(ui::Rect(W / 4, 20, W / 2, 30 * H / 568));
    m_DownUrl->setTitle("下载资料");
    m_DownUrl->setBackgroundColor(ui::Color::rgb(45, 175, 195));
    // Though hidden, the button keeps its frame, and the heading below is placed from its bottom
    // edge.
    m_DownUrl->setHidden(true);
    onTap(*m_DownUrl, this, weakAction(*this, &LiveDetailViewController::DownUrl));
    foot.addSubview(m_DownUrl);
    const double captionBottom = heading(foot, m_DownUrl->frame().maxY() + 20, "讲师介绍");
    const double dividerTop = captionBottom + 10;
    divider(foot, dividerTop, W);

    const core::Value& teacher = m_teacherDic;
    m_TeacherPic = std::make_shared<ui::ImageView>(ui::Rect(20, dividerTop + 40, 80, 80));
    // A radius of half the side of 80, together with the clipping, makes the picture a circle.
    m_TeacherPic->setCornerRadius(40);
    m_TeacherPic->setClipsToBounds(true);
    ui::ImageLoader::setImageWithURL(*m_TeacherPic, scalarText(teacher["TeacherPic"]), "512.png");
    foot.addSubview(m_TeacherPic);
    m_TeacherName = label(foot, {20, dividerTop + 40 + 80 + 6, 80, 20}, 14);
    m_TeacherName->setTextAlignment(ui::TextAlignment::Center);
    m_TeacherName->setText(livetext::cleaned(scalarText(teacher["TeacherName"]), {kAmp, kNbsp}));
    const double left = 20 + 80 + 20;
    // The three lines stand 42, 72 and 102 below the divider and the introduction starts at 132,
    // right of the picture that ends at 100.
    double y = dividerTop + 42;
    m_TeacherProject = label(foot, {left, y, W - left - 10, 20}, 15);
    m_TeacherProject->setText("授课领域：" + scalarText(teacher["TeacherProject"]));
    y += 30;
    m_TeacherTeachingClass = label(foot, {left, y, W - left - 10, 20}, 15);
    m_TeacherTeachingClass->setText("授课课时：" + scalarText(teacher["TeacherTeachingClass"]));
    y += 30;
    m_TeacherSatisfaction = label(foot, {left, y, W - left - 10, 20}, 15);
    m_TeacherSatisfaction->setText("学生满意度：" + scalarText(teacher["TeacherSatisfaction"]));
    y += 30;
    const std::string intro = livetext::cleaned(scalarText(teacher["TeacherIntro"]), {kNbsp, kAmp});
    const double introHeight = teacherIntroHeight(intro, W);
    m_TeacherIntro = label(foot, {left, y, W - 140, introHeight}, 13);
    m_TeacherIntro->setNumberOfLines(0);
    m_TeacherIntro->setText(intro);

    const double height = footHeight(introHeight);
    m_footView->setFrame({0, m_higeh, W, height});
    // Placed from the footer's bottom, not from the text above, so this heading stands directly
    // over the table's rows. In a footer of 400 it runs from 375 to 390, with the divider at 399.
    heading(foot, height - 10 - 15, "相关推荐");
    divider(foot, height - 1, W);
    // The block must reach the footer's bottom before it is handed to the table again, since the
    // table makes room for a header by the height it has when set. With m_higeh at 1060 and a
    // footer of 400 it becomes 1460 high.
    m_bigView->setFrame({0, 0, W, m_higeh + height});
    m_tableView->setTableHeaderView(m_bigView);
}

std::shared_ptr<ui::TableViewCell>
LiveDetailViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<LiveDetailViewCell>(
        table.dequeueReusableCellWithIdentifier(LiveDetailViewCell::kReuseIdentifier, indexPath));
    // The cast gives null for a cell of another class, and no cell is answered then.
    if (!cell) return nullptr;
    cell->LiveRecommendName()->setText(
        livetext::cleaned(scalarText(m_tableArray[indexPath.row]["LiveRecommendName"]), {kAmpBlank, kNbsp}));
    return cell;
}

void LiveDetailViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const core::Value& row = m_tableArray[indexPath.row];
    if (!row.isObject()) return;
    // The new id has to be stored before the reload, which sends it and keeps a copy to check the
    // reply against.
    m_liveID = scalarText(row["LiveRecommendID"]);
    againGetContent();
}

// Acts by the button's title, which stands for the live's stage. A title other than the three
// gated ones, or no button at all, gets the already booked message, and this comes before the
// sign-in check. The gated stages need a user.
void LiveDetailViewController::playback() {
    const std::string title = m_playback ? m_playback->currentTitle() : std::string();
    const LiveStage::Variant& stage = LiveStage::kLiveDetail;
    const bool gated =
        title == stage.ended.title || title == stage.bookable.title || title == stage.onAir.title;
    if (!gated) {
        liveroutes::tell("您已预约过该直播课程，不能重复预约");
        return;
    }
    if (!m_userID) {
        liveroutes::presentSignIn(*this);
        return;
    }
    if (title == stage.bookable.title) {
        orderTheClass();
    } else if (title == stage.onAir.title) {
        m_LiveOnUrl = scalarText(m_bigDic["LiveOnUrl"]);
        liveroutes::openPage(*this, m_LiveOnUrl, m_LiveProName);
    } else {
        // With the other two gated titles handled above, only the ended stage is left. An empty
        // replay address gets a message instead of a page.
        m_LivePastUrl = scalarText(m_bigDic["LivePastUrl"]);
        if (m_LivePastUrl.empty()) {
            liveroutes::tell("暂无回放视频");
            return;
        }
        liveroutes::openPage(*this, m_LivePastUrl, m_LiveProName);
    }
}

void LiveDetailViewController::orderTheClass() {
    auto self = sharedAs<LiveDetailViewController>();
    const std::string liveID = m_liveID;
    // insert reports false when this live's booking is already under way. Both callbacks take the
    // id out again, so a failed booking can be tried once more, and bookings of different lives do
    // not block each other.
    if (!m_booking.insert(liveID).second) return;
    LivingHTTPRequest::sharedInstance()->orderTheClassShowHud(
        true, m_userID, m_liveID,
        [self, liveID](const net::RequestOperation&, const core::Value& reply) {
            self->m_booking.erase(liveID);
            self->m_ResultState = scalarText(reply["ResultState"]);
            self->m_ResultStr = scalarText(reply["ResultStr"]);
            // Only a result of "1" changes the button, and only while the booked live is still the
            // one shown; otherwise another live would appear booked. The reply's message is shown
            // in either case.
            if (self->m_ResultState == "1" && liveID == self->m_liveID && self->m_playback) {
                // The title counts for more than looks: playback reads it on the next tap.
                self->m_playback->setTitle(LiveStage::kLiveDetail.booked.title);
                self->m_playback->setBackgroundImage(ui::Image::named(LiveStage::kLiveDetail.booked.image));
            }
            auto alert = ui::AlertView::make("提示", self->m_ResultStr, nullptr, "");
            alert->show();
            // The call holds the screen and the alert until it runs, even after the screen has gone.
            core::RunLoop::main().performAfter(kAlertSeconds, self.get(), "dismissAlert:", core::Value(),
                                               [self, alert] { self->dismissAlert(alert); });
        },
        [self, liveID](const net::RequestOperation&, const net::Error& error) {
            self->m_booking.erase(liveID);
            core::log("SetLiveBook: " + error.description);
        });
}

void LiveDetailViewController::dismissAlert(const std::shared_ptr<ui::AlertView>& alert) {
    if (alert) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex());
}

void LiveDetailViewController::DownUrl() {
    m_LiveDownUrl = scalarText(m_bigDic["LiveDownUrl"]);
}

// Shares the texts left by the last takeDetail and createHeadView, without asking the server
// again.
void LiveDetailViewController::fenxiang() {
    using services::SocialClient;
    SocialClient::ShareContent content;
    content.content = "Veltaro网校:" + m_shareTitle + "   " + m_shareUrl;
    content.image = SocialClient::imageWithUrl(m_sharePic);
    content.title = m_shareTitle;
    content.url = m_shareUrl;
    content.mediaType = 2;
    // The callback captures nothing of the screen, so it does not keep it alive. States other than
    // success and failure end without a message.
    SocialClient::shared().showShareActionSheet(
        std::move(content), [](SocialClient::ShareState state, const services::SocialError&) {
            if (state == SocialClient::ShareState::Success) liveroutes::tell("分享成功");
            if (state == SocialClient::ShareState::Fail) liveroutes::tell("分享失败");
        });
}
