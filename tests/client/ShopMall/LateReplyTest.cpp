#include "ShopFixture.h"

#include "client/Found/Controllers/DetailRecomViewController.h"
#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/ShopMall/Controllers/ShopMallDetailViewController.h"
#include "client/ShopMall/Controllers/ShopMallListViewController.h"
#include "client/ShopMall/Controllers/ShopMallMainViewController.h"

#include <functional>
#include <set>

namespace {

class LateReplyTest : public ShopTest {
protected:
    // A finger on the button, or on the text it shows.
    bool tapButton(const std::string& text) {
        auto view = ui::query::findTappableByText(m_window, text);
        if (!view) view = ui::query::findByText(m_window, text);
        const bool taken = view && ui::query::tap(view);
        settle();
        return taken;
    }
    // A course's detail, on which 我要报班 makes an order.
    std::shared_ptr<DetailRecomViewController> pushCourse() {
        auto detail = std::make_shared<DetailRecomViewController>();
        detail->setClassID("6012");
        detail->setClassTypeID("61201");
        push(detail);
        return detail;
    }
};

// The buttons that open a screen once the server has answered (the review of a new order, the cart
// a book went into) open nothing when the student has left their screen meanwhile: gone back, or on
// another screen pushed over it. He stays on the screen he chose.
TEST_F(LateReplyTest, AnAnswerForAScreenLeftOpensNothingOverTheScreenShown) {
    struct Case {
        const char* what;
        const char* path;
        std::function<void()> open;
        std::function<void()> act;
        // A tap on the same screen that pushes another over it.
        const char* cover;
    };
    std::set<std::string> inCart{"20001", "20003", "20014"};
    const Case cases[] = {
        {"我要报班", "ClassService.asmx/SubmitBuy", [this] { pushCourse(); },
         [this] { ASSERT_TRUE(tapButton("我要报班")); }, "在线咨询"},
        {"一键购买", "ClassService.asmx/SubmitBuy",
         [this] {
             auto detail = std::make_shared<ShopMallDetailViewController>();
             detail->setBookID("20005");
             push(detail);
         },
         [this] { ASSERT_TRUE(tapButton("一键购买")); }, "去结算"},
        {"提交订单", "ClassService.asmx/SubmitOrders",
         [this] { push(std::make_shared<ShoppingController>())->bookButtonActionreturnWithSection(1, 0); },
         [this] { ASSERT_TRUE(tapButton("提交订单")); }, "继续购买"},
        {"加入购物车", "ClassService.asmx/AddToShoppingCart",
         [this] {
             auto list = std::make_shared<ShopMallListViewController>();
             list->setProID("1");
             list->setProName("证券从业");
             push(list);
         },
         [this, &inCart] {
             // A book not in the cart yet: one that is there opens nothing anyway.
             auto list = topAs<ShopMallListViewController>();
             ASSERT_TRUE(list);
             for (std::size_t row = 0; row < list->tableArray().size(); ++row) {
                 if (!inCart.insert(list->tableArray()[row]["BookID"].text()).second) continue;
                 list->buttonListActionrow(static_cast<long long>(row), 0);
                 settle();
                 return;
             }
             FAIL() << "no book left to add";
         },
         nullptr},
    };
    for (const auto& c : cases) {
        for (const bool back : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (back ? ", back" : ", covered"));
            show(std::make_shared<ui::ViewController>());
            c.open();
            const auto screen = top();
            holdRequests(c.path);
            c.act();
            ASSERT_TRUE(waitForHeld());
            if (back) {
                m_nav->popViewController(true);
                settle();
            } else if (c.cover) {
                ASSERT_TRUE(tapButton(c.cover));
            } else {
                // The list's row opens its book.
                auto list = std::dynamic_pointer_cast<ShopMallListViewController>(screen);
                ASSERT_TRUE(tapButton(list->tableArray()[0]["BookTitle"].text()));
            }
            const auto shown = top();
            ASSERT_NE(shown, screen);
            const std::size_t depth = m_nav->viewControllers().size();

            releaseHeld();
            EXPECT_EQ(requestCount(c.path), 1);
            EXPECT_EQ(top(), shown);
            EXPECT_EQ(m_nav->viewControllers().size(), depth);
            ui::AlertCenter::shared().reset();
            clearRequestLog();
        }
    }
}

// An order answered while the student has opened a menu, a drop-down or a picker of the screen that
// asked: the review opens, and what lay on the window for that screen goes with it.
TEST_F(LateReplyTest, AReviewOpeningUnderAMenuTakesTheMenuAway) {
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<void()> buy;
        std::function<void()> menu;
        int tag;
    };
    std::shared_ptr<ui::ViewController> screen;
    const Case cases[] = {
        {"the course's menu", [&] { screen = pushCourse(); }, [&] { ASSERT_TRUE(tapButton("我要报班")); },
         [&] { std::dynamic_pointer_cast<DetailRecomViewController>(screen)->createMoreList(); },
         DetailRecomViewController::kMorePanelTag},
        {"the course's class type picker", [&] { screen = pushCourse(); },
         [&] { ASSERT_TRUE(tapButton("我要报班")); },
         [&] { std::dynamic_pointer_cast<DetailRecomViewController>(screen)->selectClassTypeVal(); },
         DetailRecomViewController::kClassTypeOverlayTag},
        {"the mall's menu", [&] { screen = push(std::make_shared<ShopMallMainViewController>()); },
         [&] {
             std::dynamic_pointer_cast<ShopMallMainViewController>(screen)->buttonActionturnrow(0, 1);
             settle();
         },
         [&] { std::dynamic_pointer_cast<ShopMallMainViewController>(screen)->createMoreList(); },
         ShopMallMainViewController::kMenuPanelTag},
        {"the category's drop-down",
         [&] {
             auto list = std::make_shared<ShopMallListViewController>();
             list->setProID("1");
             list->setProName("证券从业");
             screen = push(list);
         },
         [&] {
             std::dynamic_pointer_cast<ShopMallListViewController>(screen)->buttonListActionrow(0, 1);
             settle();
         },
         [&] {
             ASSERT_TRUE(
                 ui::query::tap(std::dynamic_pointer_cast<ShopMallListViewController>(screen)->proSelect()));
             settle();
         },
         ShopMallListViewController::kDimmingTag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show(std::make_shared<ui::ViewController>());
        c.open();
        holdRequests("ClassService.asmx/SubmitBuy");
        c.buy();
        ASSERT_TRUE(waitForHeld());
        c.menu();
        ASSERT_TRUE(m_window->viewWithTag(c.tag));

        releaseHeld();
        EXPECT_TRUE(topAs<ResumeOrderViewController>());
        EXPECT_FALSE(m_window->viewWithTag(c.tag));
    }
}

} // namespace
