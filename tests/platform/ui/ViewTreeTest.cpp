/*
 * Checks which view a touch lands on, what a tap then sets off, and how the view tree and screen
 * scaling behave. The HitTest cases build on a 320 by 568 root and either ask hitTest for the
 * target or send a tap through a window, which also runs the control's action. Points given to
 * tapAt are window coordinates, and each view on the way down turns them into its own. The two
 * plain tests at the end run without the fixture, so the scaling test restores the screen size
 * itself.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

class HitTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = std::make_shared<View>(Rect(0, 0, 320, 568));
    }
    std::shared_ptr<View> root;
};

TEST_F(HitTest, TopmostVisibleInteractiveViewTakesTheTouch) {
    auto below = std::make_shared<Button>(Rect(10, 10, 100, 100));
    auto above = std::make_shared<Button>(Rect(50, 50, 100, 100));
    root->addSubview(below);
    root->addSubview(above);
    // The buttons overlap from 50 to 110 on both axes. {60, 60} lies in both, so the one added
    // last wins; {20, 20} lies only in the lower one.
    EXPECT_EQ(root->hitTest({60, 60}), above);
    EXPECT_EQ(root->hitTest({20, 20}), below);

    // Hidden or nearly transparent views let the touch through; a faint one still absorbs it.
    above->setHidden(true);
    EXPECT_EQ(root->hitTest({60, 60}), below);
    above->setHidden(false);
    // The two alphas lie on either side of the cut-off below which a view no longer takes touches.
    above->setAlpha(0.005);
    EXPECT_EQ(root->hitTest({60, 60}), below);
    above->setAlpha(0.02);
    EXPECT_EQ(root->hitTest({60, 60}), above);
}

TEST_F(HitTest, LabelOverAButtonDoesNotSwallowItsTap) {
    auto button = std::make_shared<Button>(Rect(20, 20, 120, 40));
    auto label = std::make_shared<Label>(Rect(0, 0, 120, 40));
    label->setText("点此登录");
    button->addSubview(label);
    auto image = std::make_shared<ImageView>(Rect(0, 0, 20, 20));
    button->addSubview(image);
    root->addSubview(button);
    int taps = 0;
    button->addTarget(
        this, [&](Control&) { ++taps; }, ControlEvent::TouchUpInside);

    // {30, 30} is {10, 10} inside the button, where both the label and the image lie; neither
    // takes touches, so the button is the answer.
    EXPECT_EQ(root->hitTest({30, 30}), button);
    auto window = std::make_shared<Window>();
    window->addSubview(root);
    EXPECT_TRUE(query::tapAt(window, {30, 30}));
    // Tapping the label by its text reaches the button too.
    EXPECT_TRUE(query::tap(query::findByText(window, "点此登录")));
    EXPECT_EQ(taps, 2);
}

TEST_F(HitTest, ChildOutsideItsParentCannotBeHitAndScrollOffsetsCount) {
    auto parent = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto outside = std::make_shared<Button>(Rect(120, 0, 50, 50));
    parent->addSubview(outside);
    root->addSubview(parent);
    // The point is within the child's frame but past the parent's right edge at 100. The parent is
    // passed over together with its children, and root takes the touch.
    EXPECT_EQ(root->hitTest({130, 10}), root);

    auto scroll = std::make_shared<ScrollView>(Rect(0, 200, 320, 100));
    scroll->setContentSize({960, 100});
    auto secondPage = std::make_shared<Button>(Rect(330, 10, 50, 50));
    scroll->addSubview(secondPage);
    root->addSubview(scroll);
    EXPECT_NE(root->hitTest({20, 220}), secondPage);
    // Scrolling one page makes x 20 mean 340 in the content, inside the button's 330 to 380, and y
    // 220 mean 20, inside 10 to 60.
    scroll->setContentOffset({320, 0});
    EXPECT_EQ(root->hitTest({20, 220}), secondPage);
    // The offset is subtracted on the way out: 330 - 320 = 10 across, and 10 + 200 = 210 down.
    EXPECT_EQ(secondPage->convertPointToView({0, 0}, nullptr), (Point{10, 210}));
}

TEST_F(HitTest, DisabledControlLetsTheTapThroughAndDoesNotAct) {
    auto under = std::make_shared<Button>(Rect(0, 0, 100, 100));
    auto over = std::make_shared<Button>(Rect(0, 0, 100, 100));
    root->addSubview(under);
    root->addSubview(over);
    int overTaps = 0;
    over->addTarget(
        this, [&](Control&) { ++overTaps; }, ControlEvent::TouchUpInside);
    over->setEnabled(false);
    EXPECT_EQ(root->hitTest({10, 10}), under);
    // Calling tap directly skips the hit test, so the control has to refuse by itself as well.
    EXPECT_FALSE(over->tap());
    EXPECT_EQ(overTaps, 0);
}

// A screen that notes the touches it is sent.
class TouchedScreen : public ViewController {
public:
    // Phase and points go into one list, so the order of began and ended is checked along with the
    // positions.
    void touchesBegan(const std::vector<Point>& touches) override { noted.push_back({"began", touches}); }
    void touchesEnded(const std::vector<Point>& touches) override { noted.push_back({"ended", touches}); }
    std::vector<std::pair<std::string, std::vector<Point>>> noted;
};

// A tap on no control reaches the screen under it as a touch in its view's coordinates; a tap that a
// control takes does not.
TEST_F(HitTest, ATapOnNoControlTouchesTheScreenUnderIt) {
    auto screen = std::make_shared<TouchedScreen>();
    auto window = std::make_shared<Window>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    auto button = std::make_shared<Button>(Rect(10, 110, 100, 40));
    int taps = 0;
    button->addTarget(
        this, [&](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    auto label = std::make_shared<Label>(Rect(10, 200, 100, 40));
    label->setText("说明");
    screen->view()->addSubview(button);
    screen->view()->addSubview(label);
    // The view lifted as a form lifts itself above the keyboard.
    auto frame = screen->view()->frame();
    frame.origin.y = -50;
    screen->view()->setFrame(frame);

    // With the view lifted by 50, window y 70 is 120 in the view, inside the button's 110 to 150.
    // Ignoring the lift would miss it.
    EXPECT_TRUE(query::tapAt(window, {20, 70}));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(screen->noted.empty());

    // False means that no control took the tap, yet the screen still hears of it: y 20 arrives as
    // 70, and y 160 as 210, on the label, which does not hold the touch back.
    EXPECT_FALSE(query::tapAt(window, {5, 20}));
    EXPECT_FALSE(query::tapAt(window, {20, 160}));
    using Noted = std::vector<std::pair<std::string, std::vector<Point>>>;
    EXPECT_EQ(screen->noted, (Noted{{"began", {{5, 70}}}, {"ended", {{5, 70}}}, {"began", {{20, 210}}},
                                    {"ended", {{20, 210}}}}));
    EXPECT_EQ(taps, 1);
}

// A tap on the right half of a pager's dots moves one page on, on the left half one page back, and
// only a move tells of a change.
TEST_F(HitTest, APagerTapMovesTowardsItsSide) {
    auto pager = std::make_shared<PageControl>(Rect(60, 500, 200, 20));
    pager->setNumberOfPages(3);
    pager->setCurrentPage(1);
    int changes = 0;
    pager->addTarget(
        this, [&](Control&) { ++changes; }, ControlEvent::ValueChanged);
    root->addSubview(pager);
    auto window = std::make_shared<Window>();
    window->addSubview(root);
    // The pager spans 60 to 260, so its middle is 160, and 159 and 161 test the two sides of it.
    // Starting on page 1, the second tap at 250 and the second at 70 are already at an end and
    // move nothing, which leaves four changes from six taps.
    const std::vector<std::pair<double, int>> taps = {{250, 2}, {250, 2}, {70, 1}, {159, 0}, {70, 0}, {161, 1}};
    for (const auto& [x, page] : taps) {
        EXPECT_TRUE(query::tapAt(window, {x, 510})) << x;
        EXPECT_EQ(pager->currentPage(), page) << x;
    }
    EXPECT_EQ(changes, 4);
}

TEST(ViewTree, TagsOrderAndRemoval) {
    auto root = std::make_shared<View>(Rect(0, 0, 100, 100));
    auto a = std::make_shared<View>();
    auto b = std::make_shared<View>();
    a->setTag(7);
    b->setTag(7);
    root->addSubview(a);
    root->addSubview(b);
    // The search follows the subview order, so the first of two equal tags wins; bringing a to the
    // front moves it last and makes b the match.
    EXPECT_EQ(root->viewWithTag(7), a);
    root->bringSubviewToFront(a);
    EXPECT_EQ(root->subviews().back(), a);
    EXPECT_EQ(root->viewWithTag(7), b);
    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(root->subviews().size(), 1u);
    // A view cannot become its own descendant.
    b->addSubview(a);
    // Root already holds b, which holds a, so accepting this would close a ring of parents. The
    // call is ignored and root stays without a superview.
    a->addSubview(root);
    EXPECT_EQ(root->superview(), nullptr);
}

TEST(ScreenScaling, WidthHeightAndNinesixtyBased) {
    Screen::setSize({375, 667});
    // Designs are based on 320 by 568, with a second height base of 960, so a full base length
    // gives the full screen length. Values in between are not rounded: 161 gives 188.671875.
    EXPECT_DOUBLE_EQ(scaleWidth(320), 375);
    EXPECT_DOUBLE_EQ(scaleHeight(568), 667);
    EXPECT_DOUBLE_EQ(scaleHeight960(960), 667);
    EXPECT_DOUBLE_EQ(scaleWidth(161), 161 * 375.0 / 320);
    Screen::setSize({0, 100}); // refused
    // One zero side refuses the whole size, so the valid height of 100 is not taken over either.
    EXPECT_EQ(Screen::size(), (Size{375, 667}));
    // The size is shared by the whole process; without this, later tests would run on a 375-point
    // screen.
    Screen::reset();
    EXPECT_EQ(Screen::bounds(), Rect(0, 0, 320, 568));
}

} // namespace
