/*
 * Drives the book detail screen against the scripted server and checks what it shows, what it
 * sends and which screen it leads to. A test opens the screen with openDetail, taps by text, by
 * tag or through the controller, lets the run loop settle, and then reads the labels, alerts,
 * logged requests and navigation stack. Replies and faults are set before the action that sends
 * the request, because the action and its settling use them up. The cart and the request log carry
 * over from step to step within a test, so the order of the steps is part of what is checked.
 */
#include "ShopFixture.h"

#include "client/App/PersonViewController.h"
#include "client/Found/Controllers/DetailRecomViewController.h"
#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/ShopMall/Controllers/ShopMallDetailViewController.h"
#include "client/ShopMall/Model/ShopSignIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressHud.h"

namespace {

// The same path string scripts a reply, reads back a sent parameter and counts requests, so it has
// to match the client's spelling to the letter, "Shoping" included.
constexpr const char* kDetail = "BookService.asmx/GetBookDetails";
constexpr const char* kCount = "BookService.asmx/GetShopingCartBookNum";
constexpr const char* kAdd = "ClassService.asmx/AddToShoppingCart";
constexpr const char* kBuy = "ClassService.asmx/SubmitBuy";

class DetailTest : public ShopTest {
protected:
    // A plain controller goes underneath so that the detail is pushed as it is in use. The book is
    // set before the push, and callers read the loaded page as soon as this returns.
    std::shared_ptr<ShopMallDetailViewController> openDetail(const std::string& book = "20005") {
        show(std::make_shared<ui::ViewController>());
        auto detail = std::make_shared<ShopMallDetailViewController>();
        detail->setBookID(book);
        return push(detail);
    }
    // Settling is part of the tap: without it the checks that follow would read the screen before
    // the reply had arrived.
    static void tapButton(const std::shared_ptr<ui::View>& view) {
        ui::query::tap(view);
        settle();
    }
    static std::string count(ShopMallDetailViewController& detail) { return detail.YZCal()->count()->text(); }
};

// The stepper never goes below "0" nor stops at the stock; the quantity is what is sent.
TEST_F(DetailTest, StepperQuantityGoesIntoTheCartAndTheOrder) {
    auto detail = openDetail();
    ASSERT_TRUE(detail->YZCal());
    EXPECT_EQ(count(*detail), "1");
    // The first call takes "1" to "0"; the second shows that "0" is the floor and not a step
    // towards "-1".
    detail->YZCal()->subTheCount();
    EXPECT_EQ(count(*detail), "0");
    detail->YZCal()->subTheCount();
    EXPECT_EQ(count(*detail), "0");
    // From "0", two taps on the real plus button give "2", the number expected later in both
    // requests.
    for (int i = 0; i < 2; ++i)
        tapButton(detail->YZCal()->add());
    EXPECT_EQ(count(*detail), "2");
    const std::string badge = detail->payCount()->text();
    EXPECT_EQ(badge, "4") << "the copies of books in the student's cart";
    ASSERT_TRUE(tapText("加入购物车"));
    EXPECT_EQ(sent(kAdd, "ProductNum"), std::vector<std::string>{"2"});
    EXPECT_EQ(sent(kAdd, "ProductID"), std::vector<std::string>{"20005"});
    // The badge grows by one for each book added, not by its quantity: "4" becomes "5" although
    // two copies were sent.
    EXPECT_EQ(detail->payCount()->text(), std::to_string(std::stoi(badge) + 1));
    // The book is in the cart by now, so a second add gives an alert and leaves the badge at "5".
    ASSERT_TRUE(tapText("加入购物车"));
    EXPECT_EQ(alertText(), "温馨提示/已经添加到购物车");
    dismissAlert();
    EXPECT_EQ(detail->payCount()->text(), std::to_string(std::stoi(badge) + 1));
    ASSERT_TRUE(tapText("一键购买"));
    // An order carries the book and its quantity in one field, joined by a dot: book 20005 taken
    // twice is "20005.2".
    EXPECT_EQ(sent(kBuy, "ProductID"), std::vector<std::string>{"20005.2"});
    EXPECT_TRUE(topAs<ResumeOrderViewController>());
}

// The badge's type follows the count known when the bar was built, whatever the count becomes.
TEST_F(DetailTest, BadgeCountAndItsType) {
    // Each case its own student, so that each adds a book not yet in his cart.
    const std::tuple<const char*, const char*, double> cases[] = {
        {"10001", "120", 7}, {"10002", "99", 10}, {"10003", "", 10}};
    // Three digits need the small type: "120" gives size 7, while "99" and an empty count give 10.
    for (const auto& [student, reply, size] : cases) {
        SCOPED_TRACE(reply);
        signIn(student);
        auto detail = openDetail();
        // The pieces join into a whole reply; for "120" it is
        // {"ResultState":"1","ResultData":"120"}.
        const std::string answer = std::string(R"({"ResultState":"1","ResultData":")") + reply + R"("})";
        // This reply answers the request made by viewWillAppear and makes the count known before
        // the bar is built again; the bar built by openDetail came too early for it.
        answerNext(kCount, answer);
        detail->viewWillAppear(false);
        settle();
        // A recommended book builds the page and its bar again, then asks for the count.
        answerNext(kCount, answer);
        tapButton(detail->footerView()->viewWithTag(ShopMallDetailViewController::kRecommendTagBase + 1));
        EXPECT_EQ(detail->payCount()->font().size, size);
        // An empty count is shown as "0", not as a blank badge.
        EXPECT_EQ(detail->payCount()->text(), *reply ? reply : "0");
        ASSERT_TRUE(tapText("加入购物车"));
        EXPECT_EQ(detail->payCount()->font().size, size);
        // atoi turns the empty reply into 0, where stoi would throw. The "99" case is the telling
        // one: the badge reaches "100" yet keeps size 10.
        EXPECT_EQ(detail->payCount()->text(), std::to_string(std::atoi(reply) + 1));
    }
}

TEST_F(DetailTest, RecommendedBooksReloadTheSameScreen) {
    auto detail = openDetail();
    ASSERT_GE(detail->bookArray().size(), 3u);
    // Taken before the tap, because the reload replaces the array. Index 1 matches the button at
    // kRecommendTagBase + 1.
    const std::string next = detail->bookArray()[1]["RBookID"].text();
    // The quantity and the tab are both moved off their defaults, so that the checks below can
    // tell a reset from a screen that never changed.
    detail->YZCal()->addTheCount();
    tapButton(detail->tabButton(ShopMallDetailViewController::Tab::Log));
    tapButton(detail->footerView()->viewWithTag(ShopMallDetailViewController::kRecommendTagBase + 1));
    EXPECT_EQ(top(), detail);
    EXPECT_EQ(detail->bookID(), next);
    EXPECT_EQ(sent(kDetail, "BookID").back(), next);
    EXPECT_EQ(count(*detail), "1");
    EXPECT_EQ(detail->tabButton(ShopMallDetailViewController::Tab::Detail)->backgroundColor(),
              ui::Color::rgb(249, 101, 73));
    // The cast gives null for a view of another type, so this counts just the scroll views
    // directly under the screen's view.
    int scrolls = 0;
    for (const auto& view : detail->view()->subviews())
        scrolls += std::dynamic_pointer_cast<ui::ScrollView>(view) != nullptr;
    EXPECT_EQ(scrolls, 1) << "the old page is removed, not stacked";
    EXPECT_EQ(sent(kCount, "StudentID").size(), 3u) << "appearance and both detail replies";
}

TEST_F(DetailTest, FewerThanThreeRecommendedBooks) {
    // One recommended book, with prices written in two ways: "9.90" stays as it is and "12" is
    // filled out to "12.00".
    answerNext(kDetail,
               R"({"ResultState":"1","ResultData":{"BookID":"7","BookTitle":"书","BookRecommend":[)"
               R"({"RBookID":"8","RBookTitle":"另一本","RBookSalePrice":"9.90","RBookPrice":"12"}]}})");
    auto detail = openDetail("7");
    detail->scroll()->setContentOffset({0, detail->footerView()->frame().origin.y}, false);
    settle();
    EXPECT_TRUE(shows("另一本"));
    EXPECT_TRUE(shows("￥9.90"));
    EXPECT_TRUE(shows("￥12.00"));
    // One book fills the first slot, so the second slot has no view to tap.
    EXPECT_FALSE(detail->footerView()->viewWithTag(ShopMallDetailViewController::kRecommendTagBase + 1));
}

// Each tab's page is as high as its text; an empty text gives a thin page under the indicator.
TEST_F(DetailTest, TabPagesAreSizedToTheirText) {
    auto detail = openDetail("20017");
    // Reads the frame anew at each call, since every tab change resizes the web view.
    const auto webHeight = [&] { return detail->bookWeb()->frame().size.height; };
    const double detailHeight = webHeight();
    EXPECT_GT(detailHeight, 30);
    // The script returns text, which core::Value turns into a number; the page is the height of
    // the body plus 30.
    EXPECT_EQ(detailHeight, core::Value(detail->bookWeb()->stringByEvaluatingJavaScriptFromString(
                                            "document.body.offsetHeight"))
                                    .doubleValue() +
                                30);
    EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
    // Called without settling, so that the loading state can be seen: the progress text is up and
    // isLog holds until the page has loaded.
    detail->catalogeAction();
    EXPECT_EQ(ui::ProgressHud::shared().status(), "加载中...");
    EXPECT_TRUE(detail->isLog());
    settle();
    EXPECT_EQ(webHeight(), 30) << "the contents of this book are empty";
    EXPECT_FALSE(ui::ProgressHud::shared().isVisible());
    EXPECT_FALSE(detail->isLog());
    EXPECT_EQ(detail->footerView()->frame().origin.y, detail->bookWeb()->frame().maxY() + 15);
    const double W = ui::Screen::width();
    // Below the second separator come fixed parts of 180 in all and a cover row that scales with
    // the screen: at a width of 320, W / 3 * 1.37 is about 146, which makes about 326.
    EXPECT_EQ(detail->scroll()->contentSize().height,
              detail->seplineB()->frame().maxY() + 40 + 50 + 30 + W / 3 * 1.37 + 60);
    detail->authorInfoAction();
    settle();
    EXPECT_GT(webHeight(), 30);
}

TEST_F(DetailTest, SharesTheBookAndSaysHowItWent) {
    auto detail = openDetail();
    auto& social = services::SocialClient::shared();
    const std::pair<services::SocialClient::ShareState, std::string> cases[] = {
        {services::SocialClient::ShareState::Success, "温馨提示/分享成功"},
        {services::SocialClient::ShareState::Fail, "温馨提示/分享失败"},
        {services::SocialClient::ShareState::Cancel, ""}};
    for (const auto& [state, alert] : cases) {
        // Clears the alert of the case before; otherwise the cancelled share, which shows none,
        // would read the failure's text.
        ui::AlertCenter::shared().reset();
        social.scriptShareResult(state);
        detail->fenxiang();
        settle();
        EXPECT_EQ(alertText(), alert);
    }
    const auto& content = social.sharedContents().back();
    EXPECT_EQ(detail->shareTitle(), "证券从业:证券从业章节练习3000题");
    EXPECT_EQ(content.content, "Veltaro网校:" + detail->shareTitle() + "   " + detail->shareUrl());
    EXPECT_EQ(content.title, detail->shareTitle());
    EXPECT_EQ(content.url, detail->shareUrl());
    EXPECT_EQ(content.imageUrl, detail->sharePic());
    EXPECT_EQ(content.mediaType, 2);
}

// Without a student signed in himself, the three bar buttons ask for one and send nothing.
TEST_F(DetailTest, BarButtonsAskForASignedInStudent) {
    signOut();
    auto detail = openDetail();
    for (const char* button : {"加入购物车", "一键购买", "去结算"}) {
        ASSERT_TRUE(tapText(button)) << button;
        EXPECT_TRUE(presentedSignIn()) << button;
        dismissPresented();
    }
    // Counts cannot be negative, so a sum of zero means that neither request was sent.
    EXPECT_EQ(requestCount(kAdd) + requestCount(kBuy), 0);
    EXPECT_EQ(top(), detail);
    // The student signs in while the same screen is open, which shows that the button looks for
    // him when tapped and not when the screen was built.
    signIn("10001");
    ASSERT_TRUE(tapText("去结算"));
    EXPECT_TRUE(topAs<ShoppingController>());
}

// A button that makes an order and opens its review on the reply makes one order and opens one review,
// however often it is tapped while the server holds the order: 我要报班 of a course, 一键购买 of a book,
// 提交订单 of the cart.
TEST_F(DetailTest, ABuyTappedWhileItsOrderIsHeldMakesOneOrder) {
    struct Case {
        const char* button;
        const char* path;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"我要报班", "ClassService.asmx/SubmitBuy",
         [this] {
             show(std::make_shared<ui::ViewController>());
             auto detail = std::make_shared<DetailRecomViewController>();
             detail->setClassID("6012");
             detail->setClassTypeID("61201");
             push(detail);
         }},
        {"一键购买", kBuy, [this] { openDetail(); }},
        {"提交订单", "ClassService.asmx/SubmitOrders",
         [this] {
             show(std::make_shared<ui::ViewController>());
             push(std::make_shared<ShoppingController>())->bookButtonActionreturnWithSection(1, 0);
         }},
    };
    // A finger on the button, or on the text it shows.
    const auto tapButton = [this](const char* text) {
        // Looks for a tappable view first and falls back to the bare text. This lambda hides the
        // fixture's tapButton, which takes a view and reports nothing.
        auto view = ui::query::findTappableByText(m_window, text);
        if (!view) view = ui::query::findByText(m_window, text);
        const bool taken = view && ui::query::tap(view);
        settle();
        return taken;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        c.open();
        settle();
        const auto screen = top();
        // Opening the screen may send requests of its own; the counts below start from the first
        // tap.
        clearRequestLog();
        injectFault(c.path, server::Fault::of(server::Fault::Kind::Delay, true));
        for (int tap = 0; tap < 3; ++tap)
            ASSERT_TRUE(tapButton(c.button));
        // Waits until the order has reached the server, so that there is something held to
        // release.
        core::RunLoop::main().runUntil([&] { return requestCount(c.path) >= 1; }, 5);
        // The fault is lifted before the release, so that the order made at the end of the case is
        // answered at once.
        server().clearFaults();
        server().releaseDelayed();
        settle();
        EXPECT_EQ(requestCount(c.path), 1);
        // The whole stack is searched and not just its top, because a second review would lie over
        // the first.
        const auto& stack = m_nav->viewControllers();
        EXPECT_EQ(std::count_if(stack.begin(), stack.end(),
                                [](const auto& shown) {
                                    return std::dynamic_pointer_cast<ResumeOrderViewController>(shown) !=
                                           nullptr;
                                }),
                  1);
        // Once the order has been made the button makes another (of the cart: of a book ticked anew).
        m_nav->popToViewController(screen, false);
        settle();
        // The cast is null on the other two screens, so the ticking applies to the cart alone.
        if (auto cart = topAs<ShoppingController>()) cart->bookButtonActionreturnWithSection(1, 0);
        ASSERT_TRUE(tapButton(c.button));
        // The log has not been cleared since the three taps: one order from them and one from this
        // tap make two.
        EXPECT_EQ(requestCount(c.path), 2);
        EXPECT_TRUE(topAs<ResumeOrderViewController>());
    }
}

} // namespace
