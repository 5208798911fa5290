#include "tests/client/ShopMall/ShopFixture.h"

#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/Order/Controllers/SubmitOrderViewController.h"

namespace {

// The bars of an order's review and confirmation grow with the screen's height (64 points of the
// 568-point design), and the table starts under them.
class OrderBarTest : public ShopTest {
protected:
    template <class Screen> std::shared_ptr<Screen> open() {
        if (!m_nav) show(std::make_shared<ui::ViewController>());
        auto screen = std::make_shared<Screen>();
        screen->setOrderID("50002");
        return push(screen);
    }
};

TEST_F(OrderBarTest, TheBarIsTheScreensHeightTimes64Over568) {
    signIn("10001");
    ui::Screen::setSize({375, 667});
    const auto check = [](OrderDetailScreen& screen) {
        const ui::Rect bar = screen.titleBar().background->frame();
        EXPECT_NEAR(bar.height(), 75.2, 0.05) << screen.className();
        EXPECT_EQ(bar.width(), 375);
        EXPECT_EQ(screen.tableView()->frame().y(), bar.maxY()) << screen.className();
        // The title and the arrow keep to the middle of the bar below the status bar.
        EXPECT_EQ(screen.titleBar().title->frame().maxY(), bar.maxY());
        EXPECT_NEAR(screen.titleBar().arrow->frame().midY(), (20 + bar.maxY()) / 2, 1e-9);
        EXPECT_EQ(screen.titleBar().back->frame().height(), bar.height());
    };
    check(*open<ResumeOrderViewController>());
    check(*open<SubmitOrderViewController>());
}

} // namespace
