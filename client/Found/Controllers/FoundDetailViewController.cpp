/*
 * Loads one news article and lays it out as a stack inside a scroll view, with heights that become
 * known step by step. Each appearance runs getConnect, whose reply fills the body and address and
 * calls create; create places time, title and summary and loads the HTML. When the web view
 * finishes, its measured height fixes m_higeh, the lower edge of the body, and the related news is
 * requested. createButton then hangs the share bar and the related rows below that edge. m_build
 * numbers the builds, so that an answer for an earlier layout cannot alter the present one.
 */
#include "client/Found/Controllers/FoundDetailViewController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/ShareSheet.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Found/Controllers/FoundWebViewController.h"
#include "client/Found/View/CustomFenXiangView.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/TextUtil.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cstdlib>

// The centre knows this observer by its raw address, so the entry has to go before the object
// does.
FoundDetailViewController::~FoundDetailViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

// Only the style goes through the replacements; the article is appended afterwards, so percent
// signs in its text stay as they came. For example "max-width:100%% !important" turns into
// "max-width:100% !important", and the "%@" at the end of the style disappears.
std::string FoundDetailViewController::reSizeImageWithHTML(const std::string& html) {
    // The style is a format: its doubled percent sign stands for one.
    return core::replacingOccurrences(core::replacingOccurrences(kBodyStyle, "%%", "%"), "%@", "") + html;
}

// Sets up only what outlasts a single article: the background, the empty related list and the top
// bar. The article waits for viewWillAppear. The bar's action holds the page weakly, because the
// bar is itself a member of the page and a strong hold could keep both alive.
void FoundDetailViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    m_moreArray = core::Value(core::Value::Array{});
    const auto weak = weakSelf(*this);
    m_bar = FoundTopBar::build(*view(), "资讯详情", [weak] {
        if (auto self = weak.lock()) self->leftbutton();
    });
}

// Runs on the first showing and again when a page pushed from here is popped, so returning from a
// link also requests the article again.
void FoundDetailViewController::viewWillAppear(bool) {
    // Observed once for the page's life, however often it appears.
    if (!m_observing) {
        m_observing = true;
        const auto weak = weakSelf(*this);
        // A strong capture would keep the page alive for as long as it is registered, and since
        // the registration ends only in the destructor, that destructor would not run.
        core::NotificationCenter::defaultCenter().addObserver(this, FoundWebViewController::kLeftNotification,
                                                              [weak](const core::Notification&) {
                                                                  if (auto self = weak.lock())
                                                                      self->tongzhi();
                                                              });
    }
    ScreenFrames::hideTabBar(*this);
    if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(true);
    getConnect();
}

// Counterpart of the hideTabBar call in viewWillAppear. It also runs when a link's page covers
// this one, so the pair has to stay balanced over repeated appearances.
void FoundDetailViewController::viewWillDisappear(bool) {
    ScreenFrames::restoreTabBar(*this);
}

// viewWillAppear set the bar's own hidden flag besides calling ScreenFrames, and this is where
// that flag is taken back, before the pop brings up the screen beneath.
void FoundDetailViewController::leftbutton() {
    if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(false);
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Only detaches the view; m_ScrollView keeps pointing at it until create makes a new one. Code
// that tests the pointer therefore learns that an article was built once, not that it is on
// display.
void FoundDetailViewController::tongzhi() {
    core::log("－－－－－接收到通知------");
    if (m_ScrollView) m_ScrollView->removeFromSuperview();
}

// The callbacks hold the page strongly, so it lives until the request ends even if the user has
// gone back. If the reply has several rows the last one wins. An empty or non-array reply leaves
// body and address as they were and still builds the page; a failed request builds nothing.
void FoundDetailViewController::getConnect() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetMoreShowHud(
        true, m_InfoContentPKID,
        [self](const net::RequestOperation&, const core::Value& reply) {
            for (const auto& row : reply.isArray() ? reply.items() : core::Value::Array{}) {
                self->m_InfoContentContent = scalarText(row["InfoContentContent"]);
                self->m_InfoContentUrl = scalarText(row["InfoContentUrl"]);
            }
            self->create();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetNewsContent failed: " + error.description);
        });
}

// Both pointers are null before the first build, hence the tests. The share bar is dropped as
// well, so shareBar() gives null until createButton has made one for the new article.
void FoundDetailViewController::removeArticle() {
    if (m_headView) m_headView->removeFromSuperview();
    if (m_ScrollView) m_ScrollView->removeFromSuperview();
    m_shareBar.reset();
}

// Rebuilds from the stored texts, top to bottom, since each part's position depends on the height
// of the one above it. The number goes up before the HTML is loaded: the first build is 1 while
// m_moreAskedFor is still 0, which marks its related news as not yet requested.
void FoundDetailViewController::create() {
    removeArticle();
    ++m_build;
    const double width = ui::Screen::width();
    const double top = ui::scaleHeight(64);
    m_ScrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, top, width, ui::Screen::height() - top));
    view()->addSubview(m_ScrollView);
    m_headView = std::make_shared<ui::View>(ui::Rect(0, 0, width, ui::Screen::height() - top));
    m_ScrollView->addSubview(m_headView);

    auto time = std::make_shared<ui::Label>(ui::Rect(10, 3, width / 2, 20));
    time->setText(m_InfoContentTime);
    time->setFont(ui::Font::system(13));
    m_ScrollView->addSubview(time);

    // A quarter of the width, ending 10 from the right edge, split one third to two thirds between
    // its labels. At width 320 it starts at 230 and is 80 wide, with the second label starting
    // about 26.7 inside it.
    m_defineView = std::make_shared<ui::View>(ui::Rect(3 * width / 4 - 10, 3, width / 4, 20));
    m_defineView->setBackgroundColor(ui::Color::white());
    m_headView->addSubview(m_defineView);
    auto from = std::make_shared<ui::Label>(ui::Rect(0, 0, width / 12, 20));
    from->setText("来自:");
    from->setFont(ui::Font::system(11));
    from->setTextColor(ui::Color::gray());
    from->setTextAlignment(ui::TextAlignment::Center);
    m_defineView->addSubview(from);
    auto school = std::make_shared<ui::Label>(ui::Rect(width / 12, 0, width / 6, 20));
    school->setText("Veltaro教育");
    school->setFont(ui::Font::system(12));
    school->setTextAlignment(ui::TextAlignment::Center);
    m_defineView->addSubview(school);

    const std::string title = core::decodingHtmlEntities(m_InfoContentTitle);
    // The wrapped height of the title decides where the summary begins: a title 40 high starts at
    // 30 and puts the summary at 30 + 40 + 10 = 80.
    const double titleHeight = ui::textSize(title, ui::Font::system(17), width - 20).height;
    auto titleLabel = std::make_shared<ui::Label>(ui::Rect(10, 30, width - 20, titleHeight));
    titleLabel->setText(title);
    titleLabel->setBackgroundColor(ui::Color::white());
    titleLabel->setFont(ui::Font::boldSystem(17));
    titleLabel->setNumberOfLines(0);
    m_headView->addSubview(titleLabel);

    // Despite its name this holds the cleaned summary, which is both shown here and handed to the
    // share sheet. Both entities become a space, so "A&amp;B" reads "A B".
    m_shareTitle = core::replacingOccurrences(core::replacingOccurrences(m_InfoContentSummary, "&nbsp;", " "),
                                              "&amp;", " ");
    const double summaryHeight = ui::textSize(m_shareTitle, ui::Font::system(15), width - 20).height;
    m_titleS = std::make_shared<ui::Label>(ui::Rect(10, 30 + titleHeight + 10, width - 20, summaryHeight));
    m_titleS->setText(m_shareTitle);
    m_titleS->setBackgroundColor(ui::Color::white(0.9));
    m_titleS->setFont(ui::Font::system(14));
    m_titleS->setNumberOfLines(0);
    m_headView->addSubview(m_titleS);

    // The full-screen frame is provisional; webViewDidFinishLoad replaces it once the body can be
    // measured.
    m_webView = std::make_shared<ui::WebView>(view()->bounds());
    m_webView->setDataDetectorTypes(ui::WebView::kDetectAll);
    m_webView->setBackgroundColor(ui::Color::white());
    m_webView->setDelegate(sharedAs<ui::WebViewDelegate>());
    // The web view is stretched to its whole content later, so the outer scroll view does all the
    // scrolling and the body must not take the drag for itself.
    m_webView->scrollView()->setScrollEnabled(false);
    m_headView->addSubview(m_webView);
    // Comes last because the finish callback needs the delegate, m_webView and m_titleS in place.
    m_webView->loadHTMLString(reSizeImageWithHTML(m_InfoContentContent));
}

bool FoundDetailViewController::shouldStartLoadWithRequest(ui::WebView&, const std::string& url,
                                                           ui::WebNavigationType type) {
    // Loading the article's own HTML also passes through here, and refusing it would leave the
    // body blank; only a tapped link is diverted.
    if (type != ui::WebNavigationType::LinkClicked) return true;
    auto page = std::make_shared<FoundWebViewController>();
    page->setStrURL(url);
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
    // The link opens in its own page; the article stays as it is.
    return false;
}

// Places the body 5 below the summary and records where it ends. With a summary at 80 that is 40
// high and a body of 900, top is 125 and m_higeh 1025. A finish from a web view that create has
// since replaced is ignored, as its height belongs to another article.
void FoundDetailViewController::webViewDidFinishLoad(ui::WebView& webView) {
    if (&webView != m_webView.get()) return;
    const double body =
        std::atof(webView.stringByEvaluatingJavaScriptFromString("document.body.scrollHeight").c_str());
    const ui::Rect summary = m_titleS->frame();
    const double top = summary.y() + summary.height() + 5;
    webView.setFrame({0, top, view()->bounds().width(), body});
    m_higeh = top + body;
    // The body may reach past the screen: the view holding it grows with it, or taps on the lower
    // part (its links) would fall outside and reach nothing, whatever becomes of the related news.
    const ui::Rect head = m_headView->frame();
    m_headView->setFrame({head.x(), head.y(), head.width(), std::max(head.height(), m_higeh)});
    // A page of several frames finishes more than once; the related news is asked for once a build.
    if (m_moreAskedFor == m_build) return;
    m_moreAskedFor = m_build;
    getConnectMore(m_build);
}

// A correction to the scroll length for particular screen heights, shared by the success and
// failure paths of the related news so that both end the page alike. It may be negative, so it is
// to be added to a length and not used as one.
double FoundDetailViewController::bottomAllowance() const {
    const double height = ui::Screen::height();
    if (height == 667 || height == 736) return 15;
    if (height == 480) return -10;
    return 0;
}

// The build number is captured by value, so the reply can tell whether create has run in the
// meantime. If it has, m_higeh and the views belong to a newer layout and the reply is discarded.
// A reply that is not an array counts as no related news, and the share bar still appears.
void FoundDetailViewController::getConnectMore(unsigned build) {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetMoreHud(
        true, m_InfoContentPKID,
        [self, build](const net::RequestOperation&, const core::Value& reply) {
            if (build != self->m_build) return;
            self->m_moreArray = reply.isArray() ? reply : core::Value(core::Value::Array{});
            self->createButton();
        },
        [self, build](const net::RequestOperation&, const net::Error& error) {
            core::log("GetNewsMore failed: " + error.description);
            if (build != self->m_build || !self->m_ScrollView) return;
            // Without related news the article must still scroll to its end.
            self->m_ScrollView->setContentSize({0, self->m_higeh + 90 + self->bottomAllowance()});
        });
}

// Everything hangs from m_higeh: 80 for the share bar, then 60 a row. With m_higeh 1000 and three
// rows, the rows start at 1080, 1140 and 1200 and end at 1260, which is also the least height of
// the head view. The scroll length is 1000 + 90 + 180 = 1270 plus the allowance.
void FoundDetailViewController::createButton() {
    const double width = ui::Screen::width();
    m_shareBar = CustomFxHeadView::make({10, m_higeh, view()->bounds().width() - 20, 80});
    m_shareBar->setBackgroundColor(ui::Color::white());
    onTap(*m_shareBar->wxButton(), this, weakAction(*this, &FoundDetailViewController::fenxiang));

    const auto count = m_moreArray.size();
    for (std::size_t i = 0; i < count; ++i) {
        const core::Value& item = m_moreArray[i];
        auto row =
            CustomFenXiangView::make({10, m_higeh + 80 + 60.0 * static_cast<double>(i), width - 20, 60});
        row->setBackgroundColor(ui::Color::rgb(255, 255, 0));
        row->labelTitle()->setText(core::decodingHtmlEntities(scalarText(item["InfoContentTitle"])));
        row->labelTime()->setText(scalarText(item["InfoContentReliseTime"]));
        // The tag is the row's index in m_moreArray, which buttonAction uses to find the article
        // again; the array must not be reordered while these rows are shown.
        row->button()->setTag(static_cast<int>(i));
        onTap(*row->button(), this, weakAction(*this, &FoundDetailViewController::buttonAction));
        m_headView->addSubview(row);
    }
    const double rows = 60.0 * static_cast<double>(count);
    const ui::Rect head = m_headView->frame();
    m_headView->setFrame({head.x(), head.y(), head.width(), std::max(head.height(), m_higeh + 80 + rows)});
    // A content width of 0 leaves nothing to scroll sideways.
    m_ScrollView->setContentSize({0, m_higeh + 90 + rows + bottomAllowance()});
    m_headView->addSubview(m_shareBar);
}

void FoundDetailViewController::fenxiang(ui::Control&) {
    shareSchoolPage(m_shareTitle, m_InfoContentUrl, m_InfoContentImgUrl);
}

// Shows the related article in this same page instead of pushing another, so the back button
// leaves to the screen beneath and not to the previous article. The tag is tested for being
// negative as well as too large, because the cast would turn a negative one into a huge index.
void FoundDetailViewController::buttonAction(ui::Control& sender) {
    const auto index = static_cast<std::size_t>(sender.tag());
    if (sender.tag() < 0 || index >= m_moreArray.size()) return;
    const core::Value& item = m_moreArray[index];
    m_InfoContentPKID = scalarText(item["InfoContentPKID"]);
    // The related article shows its own texts, not those of the article it was listed under.
    m_InfoContentTitle = scalarText(item["InfoContentTitle"]);
    m_InfoContentTime = scalarText(item["InfoContentReliseTime"]);
    m_InfoContentSummary = scalarText(item["InfoContentSummary"]);
    // Nor its body: a reply without the related article's row leaves the body empty.
    m_InfoContentContent.clear();
    m_InfoContentUrl.clear();
    // The old article goes before the request starts, so it is not left standing under the new
    // article's data while the reply is awaited.
    removeArticle();
    getConnect();
}
