/*
 * Shows one book: its details, three switchable HTML texts, other recommended books and a bar for
 * cart, purchase and checkout. A detail reply fills m_bookDic and its companions, and buildPage
 * then makes the views from top to bottom, as the lower parts take their position from those
 * above. Choosing a tab loads a new web view; when it has finished, its real height fixes the
 * footer's place and the scroll range. Tapping a recommended book changes m_bookID and runs the
 * same path again on this screen.
 */
#include "client/ShopMall/Controllers/ShopMallDetailViewController.h"

#include "client/ShopMall/Controllers/ShopScreens.h"

#include "client/App/Basics/blankString.h"
#include "client/App/Basics/ShareSheet.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/HTTPRequest/ShopMallHTTPRequest.h"
#include "client/App/WeakAction.h"
#include "client/ShopMall/Controllers/ShoppingController.h"
#include "client/ShopMall/Model/ShopFormat.h"
#include "client/ShopMall/Model/ShopPurchase.h"
#include "client/ShopMall/Model/ShopSignIn.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace {

const ui::Color kGrey153 = ui::Color::rgb(153, 153, 153);
const ui::Color kPriceRed = ui::Color::rgb(249, 101, 73);

struct TabLook {
    const char* title;
    ui::Color colour;
};
// Indexed by the number of a Tab, so the order must match that enumeration as well as the button
// and action arrays in createTabs.
const TabLook kTabs[] = {{"编辑推荐", ui::Color::rgb(249, 101, 73)},
                         {"作者简介", ui::Color::rgb(49, 204, 170)},
                         {"图书目录", ui::Color::rgb(112, 139, 191)}};

std::shared_ptr<ui::Label> label(ui::Rect frame, const std::string& text, double size,
                                 ui::Color colour = ui::Color::black()) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setText(text);
    made->setFont(ui::Font::system(size));
    made->setTextColor(colour);
    return made;
}

// A struck list price: the label with a line of its own colour over its left part.
std::shared_ptr<ui::Label> struckPrice(ui::Rect frame, const std::string& text, double size, ui::Color colour,
                                       ui::Rect strike) {
    auto price = label(frame, text, size, colour);
    auto line = std::make_shared<ui::View>(strike);
    line->setBackgroundColor(colour);
    // The line is a child of the label, so the strike rectangle counts from the label's own corner
    // and moves with it.
    price->addSubview(line);
    return price;
}

bool isTall() {
    // Screens of 667 and up use slightly lower positions for the price and quantity rows of the
    // header.
    return ui::Screen::height() >= 667;
}

} // namespace

const std::shared_ptr<ui::Button>& ShopMallDetailViewController::tabButton(Tab tab) const {
    // Any tab other than Detail and Author falls through to the catalogue button; tabKey follows
    // the same rule.
    return tab == Tab::Detail ? m_recommend : tab == Tab::Author ? m_authorInfo : m_cataloge;
}

const char* ShopMallDetailViewController::tabKey(Tab tab) const {
    // These are keys into m_bookDic. The same key serves to load a text and, after loading, to
    // tell whether it was empty.
    return tab == Tab::Detail ? "BookDetail" : tab == Tab::Author ? "BookAuthorSummary" : "BookCataLog";
}

void ShopMallDetailViewController::viewDidLoad() {
    m_isDetail = m_isAuthor = m_isLog = false;
    view()->setBackgroundColor(ui::Color::rgb(247, 248, 249));
    // The bar comes before the request, so the user can go back while the details are loading or
    // when they fail.
    m_bar = TitleBar::build(*view(), "图书详情", weakStep(*this, &ShopMallDetailViewController::goBack));
    getConnect();
}

void ShopMallDetailViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    ShopScreens::hideTabBar(*this);
    // Read anew at each appearance, since the user may have signed in meanwhile. It must precede
    // getBookNum, which sends it.
    m_userID = ShopSignIn::studentID();
    getBookNum();
}

void ShopMallDetailViewController::viewWillDisappear(bool) {
    ShopScreens::showTabBar(*this);
}

void ShopMallDetailViewController::goBack() {
    // Brings the tab bar back before the pop begins.
    viewWillDisappear(true);
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

// Requests.

void ShopMallDetailViewController::getConnect() {
    // The callbacks hold the screen strongly, so it stays alive while they are kept for a reply.
    auto self = sharedSelf(*this);
    HMHTTPManager::sharedInstance()->getBookDetailsWithShowHud(
        true, m_bookID,
        [self](const net::RequestOperation&, const core::Value& reply) {
            const core::Value& data = reply["ResultData"];
            // Without a book object nothing is changed: a page already built stays as it is, and a
            // first load leaves just the title bar.
            if (!data.isObject()) {
                core::log("GetBookDetails: no book: " + reply.toJson());
                return;
            }
            // These members must be filled before buildPage, because the views read their texts,
            // prices and pictures from them.
            self->m_bookDic = data;
            // A missing or malformed list becomes an empty array, so the footer can rely on its
            // size and shows no books.
            self->m_bookArray =
                data["BookRecommend"].isArray() ? data["BookRecommend"] : core::Value::array();
            self->m_shareUrl = data["BookShareUrl"].text();
            self->m_sharePic = data["BookPic"].text();
            self->buildPage();
            // Asked again after building, so that the new badge gets a current count.
            self->getBookNum();
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetBookDetails: " + error.description);
        });
}

void ShopMallDetailViewController::getBookNum() {
    auto self = sharedSelf(*this);
    ShopMallHTTPRequest::sharedInstance()->getBookNumWithUserID(
        m_userID.text(), true,
        [self](const net::RequestOperation&, const core::Value& reply) {
            const core::Value& count = reply["ResultData"];
            // A blank count becomes "0". The value is stored as well as shown: if the reply
            // arrives before the page, createMallPay takes it from m_bookNum.
            self->m_bookNum = isBlankString(count) ? "0" : count.text();
            if (self->m_payCount) self->m_payCount->setText(self->m_bookNum);
        },
        [](const net::RequestOperation&, const net::Error& error) {
            core::log("GetShopingCartBookNum: " + error.description);
        });
}

// The page, built anew for every detail reply.

void ShopMallDetailViewController::buildPage() {
    // Both are null on the first build. The other page parts hang below these two and leave the
    // screen with them.
    for (const auto& old : {std::shared_ptr<ui::View>(m_scroll), m_payView})
        if (old) old->removeFromSuperview();
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    // The heights are shares of a screen 568 high: there the scroll view starts at 64 and is 455
    // high, leaving 49 at the bottom for the pay bar.
    m_scroll = std::make_shared<ui::ScrollView>(ui::Rect(0, H * 64 / 568, W, H - H * 113 / 568));
    view()->addSubview(m_scroll);
    // The order matters: the header sets m_seplineA, the facts start from it and set m_seplineB,
    // and the tabs and footer start from that.
    createHeader();
    createFacts();
    createTabs();
    createBookFooter();
    createMallPay();
}

void ShopMallDetailViewController::createHeader() {
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    const bool tall = isTall();
    // The cover is 100 by 137 on a screen 768 high and shrinks in proportion; at 667 it is about
    // 87 by 119.
    const double coverWidth = H * 100 / 768;
    const double coverHeight = H * 137 / 768;
    // The 40 covers the 15 above the cover and 25 below it. Screens lower than 568 get 60 more, as
    // the text rows there have fixed positions while the cover shrinks.
    const double headerHeight = coverHeight + 40 + (H < 568 ? 60 : 0);
    m_itemView = std::make_shared<ui::View>(ui::Rect(0, 0, W, headerHeight));
    m_itemView->setBackgroundColor(ui::Color::white());
    m_scroll->addSubview(m_itemView);
    auto cover = std::make_shared<ui::ImageView>(ui::Rect(20, 15, coverWidth, coverHeight));
    cover->setBorderWidth(0.5);
    cover->setBorderColor(ui::Color::rgb(180, 180, 180));
    ui::ImageLoader::setImageWithURL(*cover, m_bookDic["BookPic"].text(), "");
    m_itemView->addSubview(cover);
    const double x0 = cover->frame().maxX() + 20;
    const std::string category = ShopFormat::plain(m_bookDic["BookProName"]);
    const std::string title = ShopFormat::plain(m_bookDic["BookTitle"]);
    // Kept for fenxiang, which reads it when the share button is tapped.
    m_shareTitle = category + ":" + title;
    m_itemView->addSubview(label({x0, 15, 200, 20}, category, 14));
    auto titleLabel = label({x0, 35, W - 10 - x0, 60}, title, 14);
    // Zero lets the title wrap to as many lines as it needs within its frame.
    titleLabel->setNumberOfLines(0);
    m_itemView->addSubview(titleLabel);
    m_itemView->addSubview(label({x0, tall ? 90.0 : 85.0, 80, 20},
                                 ShopFormat::bookPrice(m_bookDic["BookSalePrice"]), 14, kPriceRed));
    // The strike lies at 10, half the height of the 20-high label.
    m_itemView->addSubview(struckPrice({x0 + 65, tall ? 91.0 : 86.0, 60, 20},
                                       ShopFormat::bookPrice(m_bookDic["BookPrice"]), 11,
                                       ui::Color::rgb(144, 145, 146), {0, 10, 40, 0.5}));
    auto share = std::make_shared<ui::Button>(ui::Rect(W - 50, 90, H * 12 / 568, H * 12 / 568));
    share->setImage(ui::Image::named("shareZB.png"));
    // The button's action refers to the screen weakly, as the screen owns the button.
    onTap(*share, this, weakAction(*this, &ShopMallDetailViewController::fenxiang));
    m_itemView->addSubview(share);
    m_itemView->addSubview(
        label({x0, tall ? 123.0 : 111.0, 40, 20}, "我要买", 11, ui::Color::rgb(100, 100, 100)));
    m_YZCal = std::make_shared<YZCalculator>(ui::Rect(x0 + 40, tall ? 120 : 110, coverWidth, H * 25 / 768));
    // A new page starts with one copy. The text of this field is later passed on as the quantity
    // when the book is put in the cart or bought.
    m_YZCal->count()->setText("1");
    m_YZCal->count()->setFont(ui::Font::system(12));
    m_itemView->addSubview(m_YZCal);
    m_itemView->addSubview(label({x0 + 45 + coverWidth, tall ? 123.0 : 111.0, 80, 20},
                                 "库 存" + m_bookDic["BookNum"].text() + "件", 12,
                                 ui::Color::rgb(100, 100, 100)));
    // Marks the lower edge of the header; createFacts places its block 15 below it.
    m_seplineA = std::make_shared<ui::View>(ui::Rect(0, headerHeight, W, 0.5));
    m_seplineA->setBackgroundColor(ui::Color::rgb(176, 176, 176, 0.5));
    m_scroll->addSubview(m_seplineA);
}

void ShopMallDetailViewController::createFacts() {
    const double W = ui::Screen::width();
    const bool roomy = ui::Screen::height() > 568;
    m_infoView = std::make_shared<ui::View>(ui::Rect(0, m_seplineA->frame().maxY() + 15, W, 140));
    m_infoView->setBackgroundColor(ui::Color::rgb(238, 244, 244));
    m_scroll->addSubview(m_infoView);
    // One cell of the facts table: its caption, the key of its value, whether the value is set in
    // the smaller type, and a text put after the value.
    struct Fact {
        const char* label;
        const char* key;
        bool small;
        const char* suffix;
    };
    const Fact rows[5][2] = {
        {{" 作     者:", "BookAuthor", false, "  著"}, {"版   次:", "BookPrintNum", false, ""}},
        {{" 出 版 社:", "BookPress", false, ""}, {"页   数:", "BookPages", false, ""}},
        {{"出版时间:", "BookPressDate", true, ""}, {"开   本:", "BookFormat", false, ""}},
        {{"印刷时间:", "BookPrintDate", true, ""}, {"纸   张:", "BookPaper", false, ""}},
        {{" I S B N :", "BookISBN", true, ""}, {"包   装:", "BookPack", false, ""}}};
    // The right column is measured from the right edge. On a roomy screen 375 wide the captions
    // start at 20 and 185 and the values at 80 and 245.
    const double labelX[2] = {roomy ? 20.0 : 10.0, roomy ? W - 190 : W - 150};
    const double valueX[2] = {roomy ? 80.0 : 70.0, roomy ? W - 130 : W - 100};
    for (int r = 0; r < 5; ++r) {
        // Rows start at 10, 35, 60, 85 and 110, so the last one ends at 130 inside the block's
        // 140.
        const double y = 10 + 25 * r;
        for (int side = 0; side < 2; ++side) {
            const Fact& fact = rows[r][side];
            // The suffix is added even when the book has no value under the key.
            const std::string value = ShopFormat::plain(m_bookDic[fact.key]) + fact.suffix;
            m_infoView->addSubview(label({labelX[side], y, valueX[side] - labelX[side], 20}, fact.label, 13));
            // A value ends 5 before the next caption or the screen edge; with the numbers above
            // that is 100 on the left and 125 on the right.
            const double width = side == 0 ? labelX[1] - valueX[0] - 5 : W - valueX[1] - 5;
            m_infoView->addSubview(label({valueX[side], y, width, 20}, value, fact.small ? 11 : 13));
        }
    }
    const double corner = roomy ? 80 : 60;
    auto picture = std::make_shared<ui::ImageView>(ui::Rect(W - corner, 0, corner, corner));
    picture->setImage(ui::Image::named("shop_details"));
    // Added after the texts, so it lies over them in the top right corner.
    m_infoView->addSubview(picture);
    m_seplineB = std::make_shared<ui::View>(ui::Rect(0, m_infoView->frame().maxY() + 15, W, 0.5));
    m_seplineB->setBackgroundColor(ui::Color::rgb(176, 176, 176, 0.5));
    m_scroll->addSubview(m_seplineB);
}

void ShopMallDetailViewController::createTabs() {
    const double W = ui::Screen::width();
    m_otherView = std::make_shared<ui::View>(ui::Rect(0, m_seplineB->frame().maxY(), W, 50));
    m_otherView->setBackgroundColor(ui::Color::white());
    m_scroll->addSubview(m_otherView);
    // Actions and buttons are paired by index; both lists follow the order of kTabs.
    void (ShopMallDetailViewController::*actions[])() = {&ShopMallDetailViewController::recommendAction,
                                                         &ShopMallDetailViewController::authorInfoAction,
                                                         &ShopMallDetailViewController::catalogeAction};
    std::shared_ptr<ui::Button>* buttons[] = {&m_recommend, &m_authorInfo, &m_cataloge};
    for (int i = 0; i < 3; ++i) {
        // Each tab takes a third of the width and a ninth of it in height, 125 by about 42 on a
        // screen 375 wide.
        auto button = std::make_shared<ui::Button>(ui::Rect(W / 3 * i, 0, W / 3, W / 9));
        button->setTitle(kTabs[i].title);
        button->setFont(ui::Font::system(13));
        // Connects a button to its member function through a weak reference to the screen.
        onTap(*button, this, weakAction(*this, actions[i]));
        m_otherView->addSubview(button);
        auto line = std::make_shared<ui::View>(ui::Rect(W / 3 * i, W / 9, W / 3, 1));
        line->setBackgroundColor(kTabs[i].colour);
        m_otherView->addSubview(line);
        *buttons[i] = button;
    }
    for (double x : {W / 3, W * 2 / 3}) {
        auto divider = std::make_shared<ui::View>(ui::Rect(x, 0, 0.5, W / 9));
        divider->setBackgroundColor(kGrey153);
        m_otherView->addSubview(divider);
    }
    // Comes last because showTab colours all three buttons. No indicator is shown, as the user has
    // not asked for a tab here.
    showTab(Tab::Detail, false);
}

void ShopMallDetailViewController::recommendAction() {
    showTab(Tab::Detail, true);
}

void ShopMallDetailViewController::authorInfoAction() {
    showTab(Tab::Author, true);
}

void ShopMallDetailViewController::catalogeAction() {
    showTab(Tab::Log, true);
}

void ShopMallDetailViewController::showTab(Tab tab, bool withIndicator) {
    // There is nothing to show until the first page is built.
    if (!m_scroll) return;
    // Taken down again in webViewDidFinishLoad.
    if (withIndicator) ui::ProgressHud::shared().showWithStatus("加载中...");
    // A new web view replaces the old one on each change, so a late finish of the old one can be
    // told apart by its address.
    if (m_bookWeb) m_bookWeb->removeFromSuperview();
    // Remembered for webViewDidFinishLoad, which has to know whose text was loaded.
    m_tab = tab;
    // The flags mark the tab being loaded and are all cleared when loading ends.
    m_isDetail = tab == Tab::Detail;
    m_isAuthor = tab == Tab::Author;
    m_isLog = tab == Tab::Log;
    for (int i = 0; i < 3; ++i) {
        const auto& button = tabButton(static_cast<Tab>(i));
        const bool chosen = static_cast<Tab>(i) == tab;
        button->setBackgroundColor(chosen ? kTabs[i].colour : ui::Color::white());
        button->setTitleColor(chosen ? ui::Color::white() : ui::Color::rgb(53, 53, 53));
    }
    const double W = ui::Screen::width();
    const std::string text = m_bookDic[tabKey(tab)].text();
    // The text starts 50 below the separator, under the tab strip. The height of 200 holds until
    // the content has been measured.
    m_bookWeb = std::make_shared<ui::WebView>(ui::Rect(0, m_seplineB->frame().maxY() + 50, W, 200));
    m_bookWeb->setOpaque(false);
    m_bookWeb->setBackgroundColor(ui::Color::white());
    // The outer scroll view does the scrolling; the web view is later made as high as its content
    // instead.
    m_bookWeb->scrollView()->setScrollEnabled(false);
    // Set before loading starts, so that the finish is reported to this screen.
    m_bookWeb->setDelegate(sharedAs<ui::WebViewDelegate>());
    m_bookWeb->loadHTMLString(text);
    // A first estimate that measures the raw string, markup included, in 18-point type. It keeps
    // the page scrollable until the real height replaces it.
    const double provisional =
        ui::textSize(text, ui::Font::system(18), W).height + m_seplineB->frame().origin.y + W / 9 + 100;
    m_scroll->setContentSize({0, provisional});
    m_scroll->addSubview(m_bookWeb);
}

void ShopMallDetailViewController::webViewDidFinishLoad(ui::WebView& web) {
    // Ignores a web view that has been replaced by another tab or page; its height would be
    // applied to the wrong text.
    if (&web != m_bookWeb.get() || !m_scroll) return;
    const double W = ui::Screen::width();
    // The room needed apart from the text itself. On a screen 375 wide this is the separator's
    // lower edge plus 180 and 171.25, the latter being a third of the width times 1.37.
    const double below = m_seplineB->frame().maxY() + 40 + 50 + 30 + (W / 3) * 1.37 + 60;
    const ui::Rect frame = m_bookWeb->frame();
    if (m_bookDic[tabKey(m_tab)].text().empty()) {
        // The frame must be set before createBookFooter, which takes the web view's lower edge as
        // its start. An empty text keeps a strip of 30.
        m_bookWeb->setFrame({frame.x(), frame.y(), frame.width(), 30});
        createBookFooter();
        m_scroll->setContentSize({0, below});
    } else {
        // The script's answer is a string, turned into a number and kept from going below zero. An
        // answer of "500" gives a web view 530 high.
        const double h = std::max(
            0.0, core::Value(web.stringByEvaluatingJavaScriptFromString("document.body.offsetHeight"))
                     .doubleValue());
        m_bookWeb->setFrame({frame.x(), frame.y(), frame.width(), h + 30});
        createBookFooter();
        m_scroll->setContentSize({0, h + below});
    }
    // Loading is over for both the empty and the filled text, so the flags and the indicator are
    // cleared on either path.
    m_isDetail = m_isAuthor = m_isLog = false;
    ui::ProgressHud::shared().dismiss();
}

// Other books.

void ShopMallDetailViewController::createBookFooter() {
    if (!m_scroll) return;
    // The footer is rebuilt rather than moved whenever the height above it changes.
    if (m_footerView) m_footerView->removeFromSuperview();
    const double W = ui::Screen::width();
    const double column = W / 3;
    // With 20 free on either side, a screen 375 wide gives columns of 125 and covers 85 wide and
    // about 116 high.
    const double coverWidth = column - 40;
    // Without a web view the footer starts where one would: 50 for the tab strip plus a gap of 15.
    const double top = m_bookWeb ? m_bookWeb->frame().maxY() + 15 : m_seplineB->frame().maxY() + 65;
    m_footerView = std::make_shared<ui::View>(ui::Rect(0, top, W, coverWidth * 1.37 + 130));
    m_footerView->setBackgroundColor(ui::Color::white());
    auto heading = std::make_shared<ui::Label>(ui::Rect(15, 5, 120, 20));
    heading->setText("其它推荐");
    heading->setFont(ui::Font::named("Helvetica-Bold", 15));
    m_footerView->addSubview(heading);
    auto line = std::make_shared<ui::View>(ui::Rect(0, 30, W, 1));
    line->setBackgroundColor(ui::Color::rgb(213, 213, 213));
    m_footerView->addSubview(line);
    auto mark = std::make_shared<ui::View>(ui::Rect(15, 30, 70, 1));
    mark->setBackgroundColor(ui::Color::rgb(0, 169, 210));
    m_footerView->addSubview(mark);
    // Fewer than three books leave their columns empty.
    const int shown = static_cast<int>(std::min<std::size_t>(kRecommendedShown, m_bookArray.size()));
    for (int i = 0; i < shown; ++i) {
        const core::Value& book = m_bookArray[i];
        const double x = column * i;
        auto cover = std::make_shared<ui::ImageView>(ui::Rect(x + 20, 50, coverWidth, coverWidth * 1.37));
        cover->setBorderWidth(0.5);
        cover->setBorderColor(ui::Color::rgb(180, 180, 180));
        ui::ImageLoader::setImageWithURL(*cover, book["RBookPic"].text(), "");
        m_footerView->addSubview(cover);
        auto title = label({x + 10, cover->frame().maxY(), column - 20, 40},
                           ShopFormat::plain(book["RBookTitle"]), 13);
        // The title's frame is 40 high whether one line or two are filled, which keeps the prices
        // of the columns level.
        title->setNumberOfLines(2);
        m_footerView->addSubview(title);
        const double priceY = title->frame().maxY();
        m_footerView->addSubview(label({x + 10, priceY, 55, 20},
                                       ShopFormat::bookPrice(book["RBookSalePrice"]), 13,
                                       ui::Color::rgb(243, 54, 24)));
        m_footerView->addSubview(struckPrice({x + 65, priceY, column - 65, 20},
                                             ShopFormat::bookPrice(book["RBookPrice"]), 10, kGrey153,
                                             {0, 10, 30, 1}));
        // Covers the whole column below the heading line and is added after the cover and texts,
        // so a tap anywhere on the book reaches it.
        auto button =
            std::make_shared<ui::Button>(ui::Rect(x, 31, column, m_footerView->frame().size.height - 31));
        // The tag carries the book's position: the third book gets the base plus 2, and bookSelect
        // subtracts the base again.
        button->setTag(kRecommendTagBase + i);
        onTap(*button, this, weakAction(*this, &ShopMallDetailViewController::bookSelect));
        m_footerView->addSubview(button);
    }
    m_scroll->addSubview(m_footerView);
}

void ShopMallDetailViewController::bookSelect(ui::Control& sender) {
    const core::Value& book = m_bookArray[sender.tag() - kRecommendTagBase];
    // An entry that is not an object is drawn like the others, but a tap on it does nothing.
    if (!book.isObject()) return;
    // The book is replaced in place, without pushing a screen, so going back leaves the details
    // altogether instead of returning to the earlier book.
    m_bookID = book["RBookID"].text();
    getConnect();
}

// The bottom bar.

void ShopMallDetailViewController::createMallPay() {
    const double W = ui::Screen::width();
    const double H = ui::Screen::height();
    const double h = H * 49 / 568;
    m_payView = std::make_shared<ui::View>(ui::Rect(0, H - h, W, h));
    // Added to the page's view and not to the scroll view, so the bar stays put while the details
    // scroll.
    view()->addSubview(m_payView);
    struct Entry {
        const char* picture;
        const char* title;
        double width;
        ui::Color colour;
        void (ShopMallDetailViewController::*action)();
    };
    // The widths are 3, 2.6 and 2.4 eighths and so fill the bar exactly: 120, 104 and 96 on a
    // screen 320 wide. A change to one needs a matching change to the others.
    const Entry entries[] = {{"shop_addwhite.png", "加入购物车", W * 3 / 8, ui::Color::rgb(237, 171, 41),
                              &ShopMallDetailViewController::addShopCart},
                             {"shop_buywhite", "一键购买", W * 2.6 / 8, ui::Color::rgb(69, 207, 200),
                              &ShopMallDetailViewController::gotoBuy},
                             {"shop_addwhite.png", "去结算", W * 2.4 / 8, ui::Color::rgb(251, 105, 103),
                              &ShopMallDetailViewController::payTheShop}};
    double x = 0;
    std::shared_ptr<ui::Button> cart;
    for (const Entry& entry : entries) {
        auto button = std::make_shared<ui::Button>(ui::Rect(x, 0, entry.width, h));
        button->setBackgroundColor(entry.colour);
        button->setImage(ui::Image::named(entry.picture));
        button->setTitle(entry.title);
        button->setTitleColor(ui::Color::white());
        button->setFont(ui::Font::system(H == 568 ? 14 : 15));
        onTap(*button, this, weakAction(*this, entry.action));
        m_payView->addSubview(button);
        // Overwritten on each pass, so after the loop it is the last button, the one for checkout,
        // and the badge is put on that.
        cart = button;
        x += entry.width;
    }
    // The badge's type is chosen for the count known when the bar is built.
    const double badge = H * 13 / 568;
    m_payCount = std::make_shared<ui::Label>(ui::Rect(H * 23 / 568, H * 13 / 568, badge, badge));
    m_payCount->setBackgroundColor(ui::Color::rgb(192, 34, 34));
    // Half the side length makes the square badge a circle; clipping keeps the background inside
    // it.
    m_payCount->setCornerRadius(badge / 2);
    m_payCount->setClipsToBounds(true);
    m_payCount->setTextColor(ui::Color::white());
    m_payCount->setTextAlignment(ui::TextAlignment::Center);
    m_payCount->setFont(ui::Font::system(core::Value(m_bookNum).integerValue() > 99 ? 7 : 10));
    // Shows the last known count at once; the request that follows buildPage replaces it.
    m_payCount->setText(m_bookNum);
    cart->addSubview(m_payCount);
}

bool ShopMallDetailViewController::signedInOrAsk() {
    if (ShopSignIn::isSignedIn()) {
        // Taken again here because the sign-in may have happened after the screen appeared.
        m_userID = ShopSignIn::studentID();
        return true;
    }
    // The tapped action is dropped, not resumed: callers return on false, and the user has to tap
    // again once signed in.
    ShopSignIn::present(*this);
    return false;
}

void ShopMallDetailViewController::addShopCart() {
    // Sign-in is checked first, so a signed-out user is asked even before the page exists. The
    // quantity field is null until then.
    if (!signedInOrAsk() || !m_YZCal) return;
    const auto weak = weakSelf(*this);
    ShopPurchase::addToCart(
        shared_from_this(), m_bookDic["BookID"].text(), m_YZCal->count()->text(), "已经添加到购物车",
        [weak] {
            auto self = weak.lock();
            if (!self || !self->m_payCount) return;
            // Counts on from the number shown, so "4" becomes "5" without a request. m_bookNum
            // keeps its old value until getBookNum next replies.
            const long long shown = core::Value(self->m_payCount->text()).integerValue();
            self->m_payCount->setText(std::to_string(shown + 1));
        },
        // Nothing was added: the badge stays, and the server's count is the truth.
        [weak] {
            if (auto self = weak.lock()) self->getBookNum();
        });
}

void ShopMallDetailViewController::gotoBuy() {
    if (!signedInOrAsk() || !m_YZCal) return;
    const auto weak = weakSelf(*this);
    // The purchase runs outside this class; the order's number is stored when it reports one,
    // provided the screen is still there.
    ShopPurchase::buyNow(shared_from_this(), m_bookDic["BookID"].text(), m_YZCal->count()->text(),
                         [weak](const std::string& orderID) {
                             if (auto self = weak.lock()) self->m_orderID = orderID;
                         });
}

void ShopMallDetailViewController::payTheShop() {
    // Needs no loaded book, unlike the other two actions, since it just opens the cart.
    if (!signedInOrAsk()) return;
    if (auto navigation = navigationController())
        navigation->pushViewController(std::make_shared<ShoppingController>(), true);
}

void ShopMallDetailViewController::fenxiang() {
    // The address and picture come from the detail reply and the title from createHeader; the
    // button that leads here exists once both have run.
    shareSchoolPage(m_shareTitle, m_shareUrl, m_sharePic);
}
