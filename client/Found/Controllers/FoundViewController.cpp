/*
 * Builds a home screen from one table: the rows are news, and the table's header carries the
 * banner carousel, the category tiles and the entry tiles. viewDidLoad starts three separate
 * requests, and the end of the banner request, good or bad, triggers buildScreen, which makes the
 * views once. The news may arrive before or after that, so its handler checks for the table.
 * Controls carry tags that their handlers turn back into a banner, a category or a screen.
 * m_isOpen decides the header's height and lower part, which moreShow rebuilds.
 */
#include "client/Found/Controllers/FoundViewController.h"

#include "client/App/Basics/ReplyText.h"
#include "client/App/Basics/SignInKeys.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/WeakAction.h"
#include "client/Found/Controllers/BannerViewController.h"
#include "client/Found/Controllers/ClassRecomViewController.h"
#include "client/Found/Controllers/FoundDetailViewController.h"
#include "client/Found/Controllers/TypeViewController.h"
#include "client/Found/View/CustomView.h"
#include "client/Found/View/ZYHomeCell.h"
#include "client/Living/Controllers/LivingMainViewController.h"
#include "client/QuestionBank/Practice/TKHomePageViewController.h"
#include "client/ShopMall/Controllers/ShopMallMainViewController.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"

#include <algorithm>
#include <cmath>

namespace {

// Ties a control to the category it opens: the control carries the tag, and button() searches for
// it and passes name and id on. The label is only what a picture tile displays, and picture is
// read only for the first seven entries. Layout code picks entries by position, so their order
// counts as much as their tags.
struct Category {
    int tag;
    const char* picture;
    const char* label;
    const char* name;
    const char* id;
};

// The seven picture tiles, then the five text buttons of the extra strip.
const Category kCategories[] = {
    {1, "cfa_btn@2x.png", "CFA", "CFA", "40"},
    {2, "frm_btn@2x.png", "FRM", "FRM", "34"},
    {3, "cpa_btn@2x.png", "CPA", "CPA", "10"},
    {4, "cma_btn@2x.png", "CMA", "CMA", "23"},
    {5, "postgraduate_btn@2x.png", "Veltaro考研", "Veltaro考研", "19"},
    // The tile reads "证劵从业"; the category it opens is "证券从业".
    {6, "security_btn@2x.png", "证劵从业", "证券从业", "14"},
    {7, "bank_btn@2x.png", "银行从业", "银行从业", "90"},
    {23, "", "RFP", "RFP", "3"},
    {24, "", "ACCA", "ACCA", "25"},
    {25, "", "CFRM", "CFRM", "8"},
    {26, "", "中级经济师", "中级经济师", "30"},
    {27, "", "会计从业", "会计从业", "31"},
};

const ui::Color kLineColor = ui::Color::rgb(235, 235, 235);

// Returns a view that is not attached yet; the caller adds it.
std::shared_ptr<ui::View> line(ui::Rect frame) {
    auto view = std::make_shared<ui::View>(frame);
    view->setBackgroundColor(kLineColor);
    return view;
}

} // namespace

// These lists are matched by position. m_moreArray and m_buttonArray give title and picture of the
// same entry tile, and m_hidViewArray follows kCategories from index 7 on: its third text, "CFRM",
// belongs to kCategories[9] with tag 25. Reordering one list alone would put a text on a button
// that opens something else.
FoundViewController::FoundViewController()
    : m_moreArray{"课程", "直播", "题库", "书籍"}, m_buttonArray{"kc_home@2x.png", "zb_home@2x.png",
                                                                 "tk_home@2x.png", "sj_home@2x.png"},
      m_hidViewArray{"RFP", "ACCA", "CFRM", "中级经济师", "会计从业"} {}

// The static lives as long as the program and is shared by all instances of this class, so a new
// screen goes on from the number the last one left. It is returned by reference because jump
// changes it in place.
int& FoundViewController::pageCounter() {
    static int counter = 0;
    return counter;
}

std::string FoundViewController::getCurrentLocalVersion() {
    return ui::Application::shared().bundleVersion();
}

// The query carries braces, quotes and colons, so the address is escaped as a whole after it has
// been joined. It asks for page 1 with a top of 10.
std::string FoundViewController::newsListAddress() {
    return net::UrlConnection::percentEscaped(
        MHBaseManager::serviceBaseAddress() +
        "NewsWebService.asmx/SetNews?News={'ClassType':'40','ComId':'843','Page':'1','Top':'10'}");
}

// The requests start before m_breakfastMenu and m_classArray are emptied, so their replies have to
// arrive after this method has returned; one delivered from within the start call would be wiped
// here.
void FoundViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::white());
    m_isOpen = false;
    m_versonTag = 0;
    getHeadImage();
    getClass();
    getRequest();
    m_breakfastMenu.clear();
    m_classArray = core::Value(core::Value::Array{});
}

// Pages opened from here hide the tab bar, FoundDetailViewController among them, so it is shown
// again on each return.
void FoundViewController::viewWillAppear(bool animated) {
    if (auto tabs = tabBarController()) tabs->tabBar()->setHidden(false);
}

// Each row adds one picture and one address, keeping both lists the same length; a banner's index
// is valid in either. The callbacks hold the screen until the request ends.
void FoundViewController::getHeadImage() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetGgHomeShowHud(
        true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            core::log("banners: " + reply.text());
            for (const auto& row : reply.isArray() ? reply.items() : core::Value::Array{}) {
                self->m_headImageArray.push_back(scalarText(row["BannerImg"]));
                self->m_headUrlArray.push_back(scalarText(row["BannerUrl"]));
            }
            self->buildScreen();
        },
        [self](const net::RequestOperation&, const net::Error&) {
            core::log("erro");
            // Without banners the categories, entries and news must stay reachable.
            self->buildScreen();
        });
}

// The reply is stored as it comes, without a check that it is an array. A failure leaves the empty
// array set in viewDidLoad.
void FoundViewController::getClass() {
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->GetClassHud(
        true, [self](const net::RequestOperation&, const core::Value& reply) { self->m_classArray = reply; },
        [](const net::RequestOperation&, const net::Error&) {});
}

void FoundViewController::getRequest() {
    m_connection = net::UrlConnection::start(newsListAddress(), sharedAs<net::UrlConnectionDelegate>());
}

// A response opens a new body, so bytes gathered for an earlier one must not stay in front of it.
void FoundViewController::didReceiveResponse(net::UrlConnection&, const net::HttpResponse&) {
    m_mutableData.clear();
}

// A chunk may end in the middle of a tag or of a multi-byte character, so the bytes are only
// collected here and parsed once the body is complete.
void FoundViewController::didReceiveData(net::UrlConnection&, std::string_view chunk) {
    core::log("didReceiveData");
    m_mutableData.append(chunk);
}

// Parsed items are appended to the menu, not put in place of it; viewDidLoad is what empties it.
void FoundViewController::connectionDidFinishLoading(net::UrlConnection&) {
    for (auto& food : ZYFood::menuFromXML(m_mutableData))
        m_breakfastMenu.push_back(std::move(food));
    m_connection.reset();
    // The table may not exist yet: the rows show when the banner reply builds it.
    if (m_tableView) m_tableView->reloadData();
}

// Bytes received so far are left unparsed, so a broken transfer adds no rows and the rest of the
// screen works without news.
void FoundViewController::didFailWithError(net::UrlConnection&, const std::string& error) {
    core::log("news list: " + error);
    m_connection.reset();
}

// The table doubles as the mark that the screen exists, so a second call neither stacks new views
// nor starts another timer. initTableView has to come first because it creates m_headerView, to
// which the next three add their parts. The header is handed to the table last, when it is
// complete.
void FoundViewController::buildScreen() {
    if (m_tableView) return;
    initTableView();
    initScrollview();
    initBtnView();
    initClss();
    m_tableView->setTableHeaderView(m_headerView);
}

// The 60 between the two heights is the extra strip, which initClss also makes 60 high while it
// lets m_bigView grow from 120 to 180. These figures have to change together, or the header would
// leave a gap or run into the news rows.
double FoundViewController::headerHeight() const {
    return ui::scaleHeight(m_isOpen ? 540 : 480);
}

// Overwrites m_timer without stopping the old one, so a caller must have invalidated any running
// timer first; otherwise two would turn the pages. The weak hold keeps a repeating timer from
// prolonging the life of the screen.
void FoundViewController::startTimer() {
    const auto weak = weakSelf(*this);
    m_timer = core::Timer::scheduled(kCarouselInterval, true, [weak](core::Timer&) {
        if (auto self = weak.lock()) self->jump();
    });
}

// The timer starts before the carousel exists, and jump uses m_control and m_scrollView untested.
// This holds because buildScreen creates both before control returns to the run loop that delivers
// the ticks.
void FoundViewController::initTableView() {
    startTimer();
    // The table's frame already begins below the bar, so an automatic inset would push its content
    // down a second time.
    setAutomaticallyAdjustsScrollViewInsets(false);
    const double width = ui::Screen::width();
    const double barHeight = ui::scaleHeight(64);
    m_tableView = std::make_shared<ui::TableView>(
        ui::Rect(0, barHeight, width, ui::Screen::height() - barHeight - ui::TabBar::kHeight));
    m_tableView->setBackgroundColor(ui::Color::white());
    m_tableView->setDataSource(sharedAs<ui::TableViewDataSource>());
    m_tableView->setDelegate(sharedAs<ui::TableViewDelegate>());
    // cellForRowAtIndexPath dequeues by this identifier, so the class is registered before the
    // table is put on screen.
    m_tableView->registerCellClass<ZYHomeCell>(ZYHomeCell::kReuseIdentifier);
    view()->addSubview(m_tableView);

    auto bar = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, barHeight));
    bar->setImage(ui::Image::named("background@2x.png"));
    view()->addSubview(bar);
    auto logo = std::make_shared<ui::ImageView>(
        ui::Rect(width / 3, ui::scaleHeight(24), width / 3, ui::scaleHeight(64 - 24)));
    logo->setImage(ui::Image::named("logo@2x.png"));
    view()->addSubview(logo);

    m_headerView = std::make_shared<ui::View>(ui::Rect(0, 0, width, headerHeight()));
}

// Lays the banners side by side, one screen width each, so page n starts at n times the width.
// With three banners at width 320 the content is 960 wide and the last page starts at 640.
void FoundViewController::initScrollview() {
    const double width = ui::Screen::width();
    const double height = ui::scaleHeight(180);
    const auto count = static_cast<int>(m_headImageArray.size());
    m_scrollView = std::make_shared<ui::ScrollView>(ui::Rect(0, 0, width, height));
    m_scrollView->setBackgroundColor(ui::Color::lightGray());
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setBounces(false);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setContentSize({count * width, height});
    // The same object is delegate of the news table and of the carousel, which is why the scroll
    // callbacks compare the address of their sender first.
    m_scrollView->setDelegate(sharedAs<ui::TableViewDelegate>());
    m_headerView->addSubview(m_scrollView);

    for (int i = 0; i < count; ++i) {
        m_imageButton = std::make_shared<ui::Button>(ui::Rect(i * width, 0, width, height));
        // The page is grey until its picture has arrived, and stays grey when it cannot be loaded.
        ui::ImageLoader::setBackgroundImageWithURL(*m_imageButton, m_headImageArray[i], "");
        // The index travels in the tag; banner() subtracts the base again to find the address.
        m_imageButton->setTag(kBannerTagBase + i);
        onTap(*m_imageButton, this, weakAction(*this, &FoundViewController::banner));
        m_scrollView->addSubview(m_imageButton);
    }
    // With no banners the content width is 0, so this single picture fills the area and cannot be
    // swiped.
    if (count == 0) {
        m_imageView = std::make_shared<ui::ImageView>(ui::Rect(0, 0, width, height));
        m_imageView->setImage(ui::Image::named("640X360_01.png"));
        m_scrollView->addSubview(m_imageView);
    }

    // Belongs to the header and not to the scroll view, so the dots stay in place while the pages
    // slide beneath them.
    m_control =
        std::make_shared<ui::PageControl>(ui::Rect(ui::scaleWidth(60), height - 20, ui::scaleWidth(200), 20));
    m_control->setNumberOfPages(count);
    m_control->setPageIndicatorTintColor(ui::Color::white());
    m_control->setCurrentPageIndicatorTintColor(ui::Color::systemBlue());
    m_control->addTarget(this, weakAction(*this, &FoundViewController::pageControlMove),
                         ui::ControlEvent::ValueChanged);
    m_headerView->addSubview(m_control);
}

// Two rows of four tiles. The tile's x repeats with i % 4, while the label has its own x and width
// for each i, because the texts differ in length. For i = 5 the tile is at 93, 93 and its label at
// 98.5, 152.5, before scaling.
void FoundViewController::initBtnView() {
    m_btnView = std::make_shared<ui::View>(
        ui::Rect(0, ui::scaleHeight(180), ui::Screen::width(), ui::scaleHeight(180)));
    m_btnView->setBackgroundColor(ui::Color::white());
    m_headerView->addSubview(m_btnView);

    static const double kTileX[] = {10, 93, 176, 259};
    static const double kLabelX[] = {22, 104.5, 187, 271, 11, 98.5, 178.5, 272};
    static const double kLabelWidth[] = {22.5, 22.5, 22.5, 22.5, 44, 44, 44, 22};
    for (int i = 0; i < 8; ++i) {
        const bool first = i < 4;
        // Width and height both use the width scale, which keeps the tile square on screens of
        // other proportions.
        auto tile = std::make_shared<ui::Button>(ui::Rect(ui::scaleWidth(kTileX[i % 4]),
                                                          ui::scaleHeight(first ? 10 : 93),
                                                          ui::scaleWidth(50), ui::scaleWidth(50)));
        auto label = std::make_shared<ui::Label>(
            ui::Rect(ui::scaleWidth(kLabelX[i]), ui::scaleHeight(first ? 66.5 : 152.5),
                     ui::scaleWidth(kLabelWidth[i]), ui::scaleWidth(11.5)));
        label->setAdjustsFontSizeToFitWidth(true);
        label->setFont(ui::Font::system(11.5));
        // The first seven tiles come from the start of kCategories; the eighth has no category and
        // opens or closes the extra strip.
        if (i < 7) {
            tile->setBackgroundImage(ui::Image::named(kCategories[i].picture));
            tile->setTag(kCategories[i].tag);
            label->setText(kCategories[i].label);
            onTap(*tile, this, weakAction(*this, &FoundViewController::button));
        } else {
            tile->setBackgroundImage(ui::Image::named("more_btn@2x.png"));
            label->setText("更多");
            onTap(*tile, this, weakAction(*this, &FoundViewController::moreShow));
        }
        m_btnView->addSubview(tile);
        m_btnView->addSubview(label);
    }
}

// On a screen 480 high the tiles shrink to a sixth of the width and are centred in their quarter:
// at width 320 a quarter is 80, the tile about 53.3, and the margin of width / 24 about 13.3 on
// either side. Elsewhere a tile fills its quarter except for 2.
void FoundViewController::addEntryTiles(ui::View& panel, double top) {
    const double width = ui::Screen::width();
    const bool small = ui::Screen::height() == 480;
    for (int i = 0; i < 4; ++i) {
        const double quarter = i * width / 4;
        const ui::Rect frame = small ? ui::Rect(quarter + width / 24, top, width / 6, width / 6)
                                     : ui::Rect(quarter, top, width / 4 - 2, width / 4);
        auto tile = CustomView::make(frame);
        tile->setBackgroundColor(ui::Color::white());
        tile->titleName()->setText(m_moreArray[i]);
        tile->titleName()->setFont(ui::Font::system(small ? 11 : 14));
        tile->imageName()->setImage(ui::Image::named(m_buttonArray[i]));
        if (small) {
            // Both parts are centred in the small tile: the picture takes 5/12 of its width and
            // leaves 7/24 on each side, the title takes half and leaves a quarter.
            const double w = frame.width();
            tile->imageName()->setFrame({7 * w / 24, w / 7, 5 * w / 12, 5 * w / 12});
            tile->titleName()->setFrame({w / 4, 3 * w / 4, w / 2, w / 4});
        }
        // The tags run on from kCourseTileTag in the order of m_moreArray, so the tag constants
        // tested in custombuttonAction must follow that order.
        tile->posiView()->setTag(kCourseTileTag + i);
        onTap(*tile->posiView(), this, weakAction(*this, &FoundViewController::custombuttonAction));
        panel.addSubview(tile);
        if (i > 0) panel.addSubview(line({quarter, top, 3, small ? width / 5 : width / 4}));
    }
}

// Builds the part below the category tiles for the present m_isOpen. It makes a new m_bigView each
// time, so on a rebuild the old one must have been removed first. top is the running upper edge: 3
// under the opening line, and further down by the strip's height when the strip is shown.
void FoundViewController::initClss() {
    const double width = ui::Screen::width();
    const bool narrow = width == 320;
    m_bigView = std::make_shared<ui::View>(
        ui::Rect(0, ui::scaleHeight(363), width, ui::scaleHeight(m_isOpen ? 180 : 120)));
    m_bigView->setBackgroundColor(ui::Color::white());
    m_headerView->addSubview(m_bigView);
    m_bigView->addSubview(line({0, 0, width, 3}));

    double top = 3;
    if (m_isOpen) {
        const double stripHeight = ui::scaleHeight(60);
        auto strip = std::make_shared<ui::View>(ui::Rect(0, top, width, stripHeight));
        strip->setBackgroundColor(kLineColor);
        m_bigView->addSubview(strip);
        // Joins the strip to the tile that opened it: its centre, 274 + 10 = 284, is also the
        // centre of the eighth tile, 259 + 25. Unscaled it starts at -6, above m_bigView's own
        // edge, and reaches 1 into the strip.
        auto pointer = std::make_shared<ui::ImageView>(ui::Rect(
            ui::scaleWidth(274), top - (ui::scaleHeight(10) - 1), ui::scaleWidth(20), ui::scaleWidth(10)));
        pointer->setImage(ui::Image::named("triangle@2x.png"));
        m_bigView->addSubview(pointer);
        for (int i = 0; i < 5; ++i) {
            const Category& category = kCategories[7 + i];
            // Each button gets a fifth of the width and uses a sixth, so width / 60 on either side
            // centres it. The tag comes from kCategories and the text from m_hidViewArray, both at
            // the same i.
            auto text = std::make_shared<ui::Button>(
                ui::Rect(width / 60 + i * width / 5, top + stripHeight / 4, width / 6, stripHeight / 2));
            text->setTitle(m_hidViewArray[i]);
            text->setTitleColor(ui::Color::rgb(153, 153, 153));
            text->setFont(ui::Font::system(10));
            text->setTag(category.tag);
            onTap(*text, this, weakAction(*this, &FoundViewController::button));
            m_bigView->addSubview(text);
        }
        top += stripHeight;
    }

    const double textHeight = ui::scaleWidth(36);
    auto brand = std::make_shared<ui::Label>(ui::Rect(11, top, narrow ? 90 : ui::scaleWidth(72), textHeight));
    brand->setText(m_isOpen ? "Veltaro考研" : "Veltaro教育");
    brand->setFont(ui::Font::boldSystem(17));
    m_bigView->addSubview(brand);
    const double sloganX = narrow ? 90 : 80;
    auto slogan = std::make_shared<ui::Label>(ui::Rect(sloganX, top, 180, textHeight));
    slogan->setText("专业来自101%的投入");
    slogan->setFont(ui::Font::system(12));
    slogan->setTextColor(ui::Color::white(0.7));
    m_bigView->addSubview(slogan);
    if (!m_isOpen) {
        // Has no title or picture, so nothing shows beside the slogan; its taps are counted by
        // versonButton. It exists only while the strip is closed.
        auto hidden = std::make_shared<ui::Button>(ui::Rect(sloganX + 180, top, 100, textHeight));
        onTap(*hidden, this, weakAction(*this, &FoundViewController::versonButton));
        m_bigView->addSubview(hidden);
    }
    m_bigView->addSubview(line({0, top + textHeight, width, 3}));
    addEntryTiles(*m_bigView, top + textHeight);
}

// Moves the carousel on by one page and wraps after the last. With three banners the counter goes
// 0, 1, 2; the next tick makes it 3, which is not below the count, so it returns to 0. With one
// banner or none, each tick ends at page 0.
void FoundViewController::jump() {
    const auto count = static_cast<int>(m_headImageArray.size());
    int& counter = pageCounter();
    ++counter;
    if (counter < count) {
        m_control->setCurrentPage(std::min(m_control->currentPage() + 1, count - 1));
    } else {
        counter = 0;
        // Going back without animation first means the animated call below has no distance left to
        // cover; otherwise the wrap would run visibly back over all the pages.
        m_scrollView->setContentOffset({0, 0}, false);
        m_control->setCurrentPage(0);
    }
    m_scrollView->setContentOffset({counter * ui::Screen::width(), 0}, true);
}

void FoundViewController::pageControlMove() {
    m_scrollView->setContentOffset({m_control->currentPage() * ui::Screen::width(), 0}, false);
}

// Stops the automatic turning so that a page does not move away under the finger. Drags of the
// news table arrive here too and leave the timer alone.
void FoundViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    if (&scrollView != m_scrollView.get() || !m_timer) return;
    m_timer->invalidate();
    m_timer.reset();
}

// The timer starts afresh at release, so a full interval passes before the next automatic turn.
// Whatever is still running is invalidated first, as startTimer requires.
void FoundViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (&scrollView != m_scrollView.get()) return;
    if (m_timer) m_timer->invalidate();
    startTimer();
}

// Once the paging has come to rest the offset is a multiple of the width, so 640 at width 320
// marks page 2.
void FoundViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (&scrollView != m_scrollView.get()) return;
    m_control->setCurrentPage(
        static_cast<int>(std::floor(scrollView.contentOffset().x / ui::Screen::width())));
}

// A tag below the base gives a negative difference, which the cast turns into a very large index,
// so the single comparison rejects both ends.
void FoundViewController::banner(ui::Control& sender) {
    const auto index = static_cast<std::size_t>(sender.tag() - kBannerTagBase);
    if (index >= m_headUrlArray.size()) return;
    auto page = std::make_shared<BannerViewController>();
    page->setStrURL(m_headUrlArray[index]);
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

// Serves the picture tiles and the strip's text buttons alike. A tag without an entry in the table
// opens nothing.
void FoundViewController::button(ui::Control& sender) {
    for (const Category& category : kCategories) {
        if (category.tag != sender.tag()) continue;
        auto page = std::make_shared<TypeViewController>();
        page->setCT_Name(category.name);
        page->setCT_ID(category.id);
        if (auto navigation = navigationController()) navigation->pushViewController(page, true);
        return;
    }
}

// The flag is switched first because headerHeight and initClss both read it. The old lower part is
// removed before initClss replaces the pointer to it. The header is then set on the table again,
// so that the table takes up its new height and moves the rows.
void FoundViewController::moreShow() {
    m_isOpen = !m_isOpen;
    m_bigView->removeFromSuperview();
    m_headerView->setFrame({0, 0, ui::Screen::width(), headerHeight()});
    initClss();
    m_tableView->setTableHeaderView(m_headerView);
    m_tableView->reloadData();
}

// Chooses the screen by tile tag. The book tile has no case of its own and is served by the
// default, so a further tile would also open the mall until it gets a case.
void FoundViewController::custombuttonAction(ui::Control& sender) {
    auto navigation = navigationController();
    std::shared_ptr<ui::ViewController> next;
    switch (sender.tag()) {
    case kCourseTileTag:
        next = std::make_shared<ClassRecomViewController>();
        break;
    case kLiveTileTag:
        next = std::make_shared<LivingMainViewController>();
        break;
    case kQuestionBankTag:
        // Only an explicit "NO" refuses; an absent value counts as signed in.
        if (SignInKeys::login() == core::Value(SignInKeys::kLoginNo)) {
            // Returns before anything is pushed, so the user stays on this screen after closing
            // the message.
            ui::AlertView::make("温馨提示", "你还没有登录", nullptr, "确定")->show();
            return;
        }
        next = std::make_shared<TKHomePageViewController>();
        break;
    default: {
        auto mall = std::make_shared<ShopMallMainViewController>();
        mall->setLabName("图书商城");
        next = mall;
    }
    }
    if (navigation) navigation->pushViewController(next, true);
}

// Shows the version only when the count reaches kVersionTapsShown and then starts over, so the
// same number of taps is needed again. The taps need not follow closely; the count is kept while
// other screens are open.
void FoundViewController::versonButton() {
    if (++m_versonTag < kVersionTapsShown) return;
    m_versonTag = 0;
    ui::AlertView::make("温馨提示", "版本号:" + getCurrentLocalVersion(), nullptr, "确定")->show();
}

int FoundViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(m_breakfastMenu.size());
}

std::shared_ptr<ui::TableViewCell>
FoundViewController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<ZYHomeCell>(
        table.dequeueReusableCellWithIdentifier(ZYHomeCell::kReuseIdentifier, indexPath));
    if (!cell) return nullptr;
    cell->setSelectionStyle(ui::CellSelectionStyle::Gray);
    // at() throws for a row outside the menu, so the table has to be reloaded whenever the menu
    // changes, as connectionDidFinishLoading does.
    cell->setFood(*m_breakfastMenu.at(static_cast<std::size_t>(indexPath.row)));
    return cell;
}

// The index path is ignored: all news rows are equally high, however long their text is.
double FoundViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    return ZYHomeCell::loadCellHeightWithDict();
}

// The view built in viewForHeaderInSection is also 30 high; the two have to agree.
double FoundViewController::heightForHeaderInSection(ui::TableView&, int) {
    return 30;
}

std::shared_ptr<ui::View> FoundViewController::viewForHeaderInSection(ui::TableView&, int) {
    auto header = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::width(), 30));
    header->setBackgroundColor(kLineColor);
    auto label = std::make_shared<ui::Label>(ui::Rect(10, 0, 200, 30));
    label->setText("最新资讯");
    label->setFont(ui::Font::system(14));
    label->setTextColor(ui::Color::rgb(153, 153, 153));
    header->addSubview(label);
    return header;
}

// Hands over what the list already knows, so that the article has its title, time and summary when
// it builds itself. The body is not part of the list; the article requests it with the PKID. The
// values are set before the push because the page starts that request as it appears.
void FoundViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= m_breakfastMenu.size()) return;
    const ZYFood& food = *m_breakfastMenu[row];
    auto article = std::make_shared<FoundDetailViewController>();
    article->setInfoContentTitle(food.InfoContentTitle);
    article->setInfoContentTime(food.InfoContentTime);
    article->setInfoContentSummary(food.InfoContentSummary);
    article->setInfoContentPKID(food.InfoContentPKID);
    article->setInfoContentImgUrl(food.InfoContentImgUrl);
    if (auto tabs = tabBarController()) tabs->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(article, false);
}
