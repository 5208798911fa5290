/*
 * Builds the shop's book cells and its quantity stepper directly, with no controller or server
 * behind them. Fonts are compared at three screen heights, button taps are collected by a
 * recording delegate, and the stepper is driven through its text field. The screen size is shared
 * state, so the fixture puts it back after each test.
 */
#include "client/ShopMall/View/ShopListViewCell.h"
#include "client/ShopMall/View/ShopNewBookViewCell.h"
#include "client/ShopMall/View/ShopSellingViewCell.h"
#include "client/ShopMall/View/YZCalculator.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BookRowsTest : public ::testing::Test {
protected:
    // Without the reset, a height set by one test would decide the fonts seen by the next.
    void TearDown() override { ui::Screen::reset(); }
};

// The rows choose their type by the screen's height, each with its own threshold: at exactly 667
// points the hot-seller and list rows are tall, the new-books row is not yet.
TEST_F(BookRowsTest, FontsFollowTheScreenHeight) {
    struct Case {
        double height;
        double selling;
        double list;
        double newBook;
    };
    // Cells are built anew after each size is set, so a font picked in the constructor also fits
    // this height. The 736 case shows the new-books row growing to 13 while the others stay put.
    for (const Case& c : {Case{568, 14, 14, 11}, Case{667, 15, 17, 11}, Case{736, 15, 17, 13}}) {
        ui::Screen::setSize({375, c.height});
        EXPECT_EQ(ShopSellingViewCell().titleName()->font().size, c.selling) << c.height;
        EXPECT_EQ(ShopListViewCell().titleName()->font().size, c.list) << c.height;
        EXPECT_EQ(ShopNewBookViewCell().place(0).name->font().size, c.newBook) << c.height;
    }
}

// Both buttons report the row the screen set last; the reused cell reports its new row.
TEST_F(BookRowsTest, ButtonsReportTheirRowAndNumber) {
    // One list serves both delegate interfaces, so the order of taps is checked across the two
    // cells.
    struct Recorder : ShopSellingViewCellDelegate, ShopListViewCellDelegate {
        std::vector<std::pair<long long, long long>> taps;
        void buttonActionturnrow(long long row, long long number) override { taps.emplace_back(row, number); }
        void buttonListActionrow(long long row, long long number) override { taps.emplace_back(row, number); }
    };
    auto recorder = std::make_shared<Recorder>();
    ShopSellingViewCell selling;
    selling.setDelegate(recorder);
    selling.setRow(3);
    selling.gouwu()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    selling.setRow(7);
    selling.goumai()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ShopListViewCell list;
    list.setDelegate(recorder);
    list.setRow(2);
    list.goumai()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The second number tells the buttons apart: 0 comes from gouwu, 1 from goumai in either cell.
    EXPECT_EQ(recorder->taps, (std::vector<std::pair<long long, long long>>{{3, 0}, {7, 1}, {2, 1}}));
}

TEST_F(BookRowsTest, StepperStopsAtNoneAndHasNoTop) {
    YZCalculator stepper({0, 0, 100, 25});
    stepper.count()->setText("1");
    stepper.subTheCount();
    EXPECT_EQ(stepper.count()->text(), "0");
    stepper.subTheCount();
    EXPECT_EQ(stepper.count()->text(), "0");
    stepper.count()->setText("999");
    stepper.addTheCount();
    EXPECT_EQ(stepper.count()->text(), "1000");
    stepper.count()->setText("x");
    stepper.addTheCount();
    EXPECT_EQ(stepper.count()->text(), "1") << "a count that is no number counts as none";
    // In a frame 100 wide and 25 high the button takes 25 points and the count starts at x 25.
    EXPECT_EQ(stepper.sub()->frame().size.width, 25);
    EXPECT_EQ(stepper.count()->frame().origin.x, 25);
}

} // namespace
