/*
 * Checks the order of lifecycle calls when screens are pushed, popped, presented, switched by tab
 * or replaced as root. The Screen objects of a test write into one log, so an expected list fixes
 * how the calls of two screens interleave, not just the order within one. A typical test shows a
 * root in a window, forgets the launch calls, acts and compares the whole log. Navigation and tab
 * controllers write nothing themselves, so only their effect on the screens inside them is seen.
 * Other tests check the tab bar's geometry, who keeps a screen alive, and how a picker closes.
 */
#include "UiFixture.h"

#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

// A screen that writes its lifecycle calls into a shared log.
class Screen : public ViewController {
public:
    // The log is held by reference and must outlive the screen; the fixture's log does, as the
    // screens are locals of the test body. Within this namespace the class hides ui::Screen.
    Screen(std::string name, CallLog& log) : m_name(std::move(name)), m_log(log) {}
    std::string className() const override { return m_name; }
    void viewDidLoad() override { m_log.push_back(m_name + " viewDidLoad"); }
    void viewWillAppear(bool) override { m_log.push_back(m_name + " viewWillAppear"); }
    void viewDidAppear(bool) override { m_log.push_back(m_name + " viewDidAppear"); }
    void viewWillDisappear(bool) override { m_log.push_back(m_name + " viewWillDisappear"); }
    void viewDidDisappear(bool) override { m_log.push_back(m_name + " viewDidDisappear"); }

private:
    std::string m_name;
    CallLog& m_log;
};

class ViewControllerTest : public UiFixture {
protected:
    std::shared_ptr<Screen> screen(const std::string& name) { return std::make_shared<Screen>(name, log); }
    // A window showing root, with the launch calls forgotten.
    std::shared_ptr<Window> show(const std::shared_ptr<ViewController>& root) {
        // The caller keeps the returned window for as long as its screens should count as shown.
        // Clearing the log here drops the root's load and appearance calls, so expected lists
        // start with the action under test.
        auto window = std::make_shared<Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        log.clear();
        return window;
    }
    CallLog log;
};

TEST_F(ViewControllerTest, PushAndPopFollowThePlatformOrder) {
    auto a = screen("A");
    auto nav = NavigationController::make(a);
    auto window = show(nav);
    auto b = screen("B");
    nav->pushViewController(b, true);
    // The new screen loads first, then both "will" calls run, then both "did" calls, the leaving
    // screen ahead in each pair. Nothing settles the run loop in between, so even an animated push
    // has to finish these calls before it returns.
    EXPECT_EQ(log, (CallLog{"B viewDidLoad", "A viewWillDisappear", "B viewWillAppear", "A viewDidDisappear",
                            "B viewDidAppear"}));
    EXPECT_TRUE(nav->lastTransitionAnimated());
    EXPECT_EQ(b->navigationController(), nav);
    EXPECT_EQ(window->visibleViewController(), b);

    log.clear();
    // With the test's own reference dropped, the stack is the only expected owner of B, so the
    // weak pointer expires only if the pop lets go of it.
    std::weak_ptr<Screen> weakB = b;
    b.reset();
    nav->popViewController(false);
    EXPECT_EQ(log,
              (CallLog{"B viewWillDisappear", "A viewWillAppear", "B viewDidDisappear", "A viewDidAppear"}));
    EXPECT_FALSE(nav->lastTransitionAnimated());
    EXPECT_TRUE(weakB.expired()) << "a popped screen is released";
    EXPECT_EQ(nav->popViewController(true), nullptr) << "the root stays";
}

TEST_F(ViewControllerTest, PopToSkipsTheScreensInBetween) {
    auto a = screen("A");
    auto nav = NavigationController::make(a);
    auto window = show(nav);
    auto b = screen("B");
    auto c = screen("C");
    nav->pushViewController(b, true);
    nav->pushViewController(c, true);
    log.clear();
    auto popped = nav->popToRootViewController(true);
    // B was covered by C and had already disappeared, so it gets no calls. It is still popped: the
    // returned list holds both B and C.
    EXPECT_EQ(log,
              (CallLog{"C viewWillDisappear", "A viewWillAppear", "C viewDidDisappear", "A viewDidAppear"}));
    EXPECT_EQ(popped.size(), 2u);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(b->navigationController(), nullptr) << "a popped screen finds no stack";
}

TEST_F(ViewControllerTest, ModalStackIsDismissedFromAnyScreenInItAndThePresenterHearsOfIt) {
    auto mine = screen("Mine");
    auto tabs = std::make_shared<TabBarController>();
    auto found = screen("Found");
    tabs->setViewControllers({NavigationController::make(found), NavigationController::make(mine)});
    // Puts Mine on screen rather than the first tab, so the calls around the modal must reach the
    // selected tab's screen.
    tabs->setSelectedIndex(1);
    auto window = show(tabs);

    auto signIn = screen("SignIn");
    auto modal = NavigationController::make(signIn);
    mine->presentViewController(modal, true);
    EXPECT_EQ(log, (CallLog{"SignIn viewDidLoad", "Mine viewWillDisappear", "SignIn viewWillAppear",
                            "Mine viewDidDisappear", "SignIn viewDidAppear"}));
    EXPECT_EQ(window->visibleViewController(), signIn);
    // Mine asked for the modal, but the tab controller that contains it counts as the presenter.
    // That is why the dismissal is checked on tabs further down.
    EXPECT_EQ(signIn->presentingViewController(), tabs);

    // A second screen inside the presented stack dismisses the whole stack.
    auto bind = screen("Bind");
    modal->pushViewController(bind, true);
    // SignIn disappeared when Bind was pushed over it. The dismissal therefore logs only Bind
    // leaving and Mine coming back.
    log.clear();
    bind->dismissViewController(true);
    EXPECT_EQ(log, (CallLog{"Bind viewWillDisappear", "Mine viewWillAppear", "Bind viewDidDisappear",
                            "Mine viewDidAppear"}));
    EXPECT_EQ(window->visibleViewController(), mine);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);

    // Presenting twice or from a screen outside any window is refused without harm.
    mine->presentViewController(NavigationController::make(screen("One")), false);
    // Cleared after the one presentation that is accepted, so the empty log shows that "Two" and
    // "Three" were not even loaded.
    log.clear();
    mine->presentViewController(screen("Two"), false);
    screen("Loose")->presentViewController(screen("Three"), false);
    EXPECT_EQ(log, CallLog{});
}

TEST_F(ViewControllerTest, TabSwitchesAndATabBarPushedInsideAStack) {
    auto welcome = screen("Welcome");
    auto welcomeNav = NavigationController::make(welcome);
    welcomeNav->setNavigationBarHidden(true);
    auto window = show(welcomeNav);

    auto found = screen("Found");
    auto mine = screen("Mine");
    auto tabs = std::make_shared<TabBarController>();
    auto foundNav = NavigationController::make(found);
    auto mineNav = NavigationController::make(mine);
    // This item's images are always original while the other item's keep the default mode, so the
    // checks at the end can compare an untinted button with a tinted one.
    foundNav->setTabBarItem(std::make_shared<TabBarItem>(
        "发现", Image::named("discover.png")->withRenderingMode(Image::RenderingMode::AlwaysOriginal),
        Image::named("discover_f.png")->withRenderingMode(Image::RenderingMode::AlwaysOriginal)));
    mineNav->setTabBarItem(
        std::make_shared<TabBarItem>("我的", Image::named("my.png"), Image::named("my_f.png")));
    tabs->setViewControllers({foundNav, mineNav});
    tabs->tabBar()->setTintColor(Color::rgb(41, 204, 216));
    welcomeNav->pushViewController(tabs, true);
    // The pushed tab controller passes the appearance on to its first tab only. Mine is absent
    // because a tab's screen loads when it is first selected.
    EXPECT_EQ(log, (CallLog{"Found viewDidLoad", "Welcome viewWillDisappear", "Found viewWillAppear",
                            "Welcome viewDidDisappear", "Found viewDidAppear"}));
    // The nearest stack wins: Found sits in foundNav, which itself sits in welcomeNav by way of
    // the tab controller.
    EXPECT_EQ(found->navigationController(), foundNav);
    EXPECT_EQ(found->tabBarController(), tabs);

    log.clear();
    // Goes through the bar's button as a user would, rather than setting the index, so the
    // button's action is covered too.
    ASSERT_TRUE(query::tap(query::findTappableByText(window, "我的")));
    EXPECT_EQ(log, (CallLog{"Mine viewDidLoad", "Found viewWillDisappear", "Mine viewWillAppear",
                            "Found viewDidDisappear", "Mine viewDidAppear"}));
    const auto& buttons = tabs->tabBar()->buttons();
    EXPECT_EQ(buttons[1]->titleColor(), Color::rgb(41, 204, 216));
    EXPECT_EQ(buttons[1]->displayedImage()->name(), "my_f.png");
    EXPECT_TRUE(buttons[1]->imageTint().has_value()) << "an automatic image is tinted";
    EXPECT_EQ(buttons[0]->displayedImage()->name(), "discover.png");
    EXPECT_FALSE(buttons[0]->imageTint().has_value()) << "an original image keeps its colours";
    EXPECT_EQ(buttons[0]->titleColor(), TabBar::unselectedColor());
}

TEST_F(ViewControllerTest, StretchingTheTabBarViewPushesTheBarBelowTheScreen) {
    auto mine = screen("Mine");
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({NavigationController::make(mine)});
    tabs->tabBar()->setTranslucent(false);
    auto window = show(tabs);
    // With an opaque bar the content ends where the bar begins: 568 less the bar's 49 leaves 519.
    EXPECT_EQ(mine->view()->frameInWindow().height(), 568 - 49);
    EXPECT_TRUE(query::isVisibleOnScreen(*tabs->tabBar()));
    // The bar stays at the bottom of the controller's view. A view 617 high puts it at 617 - 49 =
    // 568, just past the last visible point, and leaves the content the full 568.
    tabs->view()->setFrame({0, 0, 320, 568 + 49});
    EXPECT_EQ(tabs->tabBar()->frameInWindow().y(), 568);
    EXPECT_FALSE(query::isVisibleOnScreen(*tabs->tabBar()));
    EXPECT_EQ(mine->view()->frameInWindow().height(), 568);
}

// The tab bar pushed inside the welcome stack: a screen that stretched it on appearing keeps it below the
// screen when a modal over it goes, though the stack's view is laid out again on coming back.
TEST_F(ViewControllerTest, AStretchedTabBarInsideAStackStaysStretchedAfterAModal) {
    auto welcomeNav = NavigationController::make(screen("Welcome"));
    auto window = show(welcomeNav);
    auto found = screen("Found");
    auto tabs = std::make_shared<TabBarController>();
    tabs->setViewControllers({NavigationController::make(found)});
    tabs->tabBar()->setTranslucent(false);
    welcomeNav->pushViewController(tabs, false);
    // The push is settled before the frame is stretched, so that layout still due from the push
    // cannot undo the new height.
    settle();
    tabs->view()->setFrame({0, 0, 320, 568 + 49});
    settle();
    EXPECT_FALSE(query::isVisibleOnScreen(*tabs->tabBar()));

    found->presentViewController(NavigationController::make(screen("SignIn")), true);
    settle();
    // Asked of tabs although Found did the presenting. Coming back must leave the stretched frame
    // of tabs as it was.
    tabs->dismissViewController(true);
    settle();
    EXPECT_EQ(tabs->view()->frame().height(), 568 + 49);
    EXPECT_FALSE(query::isVisibleOnScreen(*tabs->tabBar()));
    EXPECT_EQ(found->view()->frameInWindow().height(), 568);
}

TEST_F(ViewControllerTest, ReplacingTheRootDropsTheOldScreens) {
    auto old = screen("Old");
    std::weak_ptr<ViewController> weakOld = old;
    std::weak_ptr<ViewController> weakNav;
    auto window = std::make_shared<Window>();
    {
        // The stack lives in its own block so that the window alone keeps it afterwards; a strong
        // reference left in the test would make the weakNav check fail.
        auto nav = NavigationController::make(old);
        weakNav = nav;
        window->setRootViewController(nav);
    }
    // Setting the root loads its view at once, but appearance waits for makeKeyAndVisible.
    EXPECT_EQ(log, (CallLog{"Old viewDidLoad"})) << "no appearance before the window shows";
    window->makeKeyAndVisible();
    EXPECT_EQ(log, (CallLog{"Old viewDidLoad", "Old viewWillAppear", "Old viewDidAppear"}));
    EXPECT_TRUE(window->isKeyWindow());

    log.clear();
    old.reset();
    window->setRootViewController(NavigationController::make(screen("New")));
    // The window is already visible now, so replacing the root runs a full transition in the same
    // order as a push.
    EXPECT_EQ(log, (CallLog{"New viewDidLoad", "Old viewWillDisappear", "New viewWillAppear",
                            "Old viewDidDisappear", "New viewDidAppear"}));
    EXPECT_TRUE(weakOld.expired());
    EXPECT_TRUE(weakNav.expired());
}

// The screen that opened a picker may go while the picker is open. Nobody is then left to take its
// answer or to close it, and it would stay over everything: it closes itself on its answer.
TEST_F(ViewControllerTest, APickerWithNobodyToAnswerClosesItself) {
    // Both answers do nothing, so if the picker closes, the delegate cannot be what closed it.
    struct Taker : ImagePickerControllerDelegate {
        void imagePickerControllerDidFinishPickingMedia(ImagePickerController&, const PickedMedia&) override {
        }
        void imagePickerControllerDidCancel(ImagePickerController&) override {}
    };
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "a cancel" : "a picture");
        // pick and cancel are static and name no picker, so each round starts from a reset, and
        // the one after the loop keeps the last round from reaching later tests.
        ImagePickerController::reset();
        auto home = screen("Home");
        auto nav = NavigationController::make(home);
        auto window = show(nav);
        auto picker = std::make_shared<ImagePickerController>();
        auto taker = std::make_shared<Taker>();
        picker->setDelegate(taker);
        home->presentViewController(picker, true);
        // Drops the test's only reference to the delegate while the picker is open. The case
        // depends on the picker not keeping its delegate alive.
        taker.reset();
        if (cancel)
            ImagePickerController::cancel();
        else
            ImagePickerController::pick(Image::named("photo.png"));
        settle();
        EXPECT_FALSE(nav->presentedViewController());
        EXPECT_EQ(window->visibleViewController()->className(), "Home");
    }
    ImagePickerController::reset();
}

} // namespace
