/*
 * Drives the identity screen as a student would, through its rows, the wheels they open and the
 * bar's "确定" and "取消", and compares the rows shown with the requests the server received. A test
 * opens the screen, which runs a chain of loads, then taps a row and turns the wheel that appears
 * on the root screen view, where it is found by its tag. Turning changes the shown row at once,
 * while the bar decides whether the choice is kept or put back. The request log and the alerts run
 * on through a test, so they are cleared or reset where a later check must not see earlier ones.
 */
#include "PersonalTestFixture.h"

#include "client/Personal/Controllers/PersonContactChangeViewController.h"
#include "client/Personal/Controllers/PersonIDInfoViewController.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/RootScreen.h"
#include "platform/ui/TableView.h"

namespace {

// The first four paths are the loads, in the order the screen asks for them; the other three are
// the saves a wheel can cause.
const char* kProfile = "StudentWebService.asmx/GetUserMainInfo";
const char* kTypes = "StudentWebService.asmx/GetPapersTypeList";
const char* kStatuses = "StudentWebService.asmx/GetNowStatusList";
const char* kDegrees = "StudentWebService.asmx/GetEducationList";
const char* kSetStatus = "StudentWebService.asmx/SetUserNowStatus";
const char* kSetDegree = "StudentWebService.asmx/SetUserEducation";
const char* kSetBirthday = "StudentWebService.asmx/SetUserBirthday";

using Kind = IdInfoPickerKind;

class IdentityTest : public PersonalTest {
protected:
    // The push settles the loop, so the chain of loads has ended when this returns. A second call
    // replaces the stack in the window and in m_stack.
    std::shared_ptr<PersonIDInfoViewController> open() {
        auto screen = std::make_shared<PersonIDInfoViewController>();
        m_stack = push(screen);
        return screen;
    }
    // Taps a row as a finger does, through the row's own arrow.
    void tapRow(PersonIDInfoViewController& screen, int section, int row) {
        auto cell = std::dynamic_pointer_cast<PeronContactTableViewCell>(
            screen.infoTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, section)));
        // A fatal assertion leaves this helper only, and the calling test runs on, so the checks
        // after a failed tap may fail as well.
        ASSERT_TRUE(cell);
        cell->contactBtn()->tap();
        settle();
    }
    // Covers and wheels hang on the root screen view and not on the controller's own view, so they
    // are looked up by tag here. Gives null when there is no root view or nothing carries the tag.
    static std::shared_ptr<ui::View> onRoot(int tag) {
        auto root = ui::RootScreen::view();
        return root ? root->viewWithTag(tag) : nullptr;
    }
    // The kind's number is the index into the tag table. The cast gives null for a closed wheel
    // and also for the birthday's, which is a DatePicker and is fetched by its tag instead.
    static std::shared_ptr<ui::PickerView> listWheel(Kind kind) {
        return std::dynamic_pointer_cast<ui::PickerView>(
            onRoot(PersonIDInfoViewController::kWheelTags[static_cast<int>(kind)]));
    }
    // A cover left behind counts as open too, since it would go on taking the taps meant for the
    // rows.
    static bool anyWheelOpen() {
        for (int kind = 0; kind < 4; ++kind)
            if (onRoot(PersonIDInfoViewController::kCoverTags[kind]) ||
                onRoot(PersonIDInfoViewController::kWheelTags[kind]))
                return true;
        return false;
    }
    void bar(PersonIDInfoViewController& screen, const std::string& title) {
        ASSERT_TRUE(screen.pickerButtonView());
        for (const auto& view : screen.pickerButtonView()->subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view);
                button && button->currentTitle() == title) {
                // The bar is taken down by the tap on "确定", so the helper returns at once and does
                // not go on through its subviews.
                button->tap();
                settle();
                return;
            }
        FAIL() << "no " << title;
    }
    // Kept so that a test can look at the controller a row pushed and pop it again.
    std::shared_ptr<ui::NavigationController> m_stack;
};

TEST_F(IdentityTest, EveryAppearanceAsksForTheProfileAndTheThreeListsOneAfterTheOther) {
    auto screen = open();
    const auto log = requestLog();
    std::vector<std::string> paths;
    for (const auto& request : log)
        paths.push_back(request.path);
    // The whole log is compared, so an extra request, a missing one or a changed order fails
    // alike.
    EXPECT_EQ(paths, (std::vector<std::string>{kProfile, kTypes, kStatuses, kDegrees}));
    ASSERT_TRUE(screen->infoTable());
    EXPECT_EQ(screen->shownValue(0, 0), "张三");
    EXPECT_EQ(screen->shownValue(0, 1), "1998-03-15");
    EXPECT_EQ(screen->shownValue(0, 2), "身份证");
    EXPECT_EQ(screen->shownValue(1, 0), "在职人员");
    EXPECT_EQ(screen->shownValue(1, 1), "本科");
    EXPECT_TRUE(shows(screen, "生      日"));

    // A list that fails stops the chain: a first load shows the bar alone.
    injectFault(kStatuses, server::Fault::of(server::Fault::Kind::Http500));
    // Cleared so that the count for the degrees covers the second screen only. The statuses come
    // third in the chain, so their failure means the degrees are not asked for and no table is
    // built.
    clearRequestLog();
    auto failed = open();
    EXPECT_EQ(requestCount(kDegrees), 0);
    EXPECT_FALSE(failed->infoTable());
    EXPECT_TRUE(shows(failed, "身份信息"));
}

TEST_F(IdentityTest, AStatusWheelOpensOnTheCurrentEntryCoversTheScreenAndSavesWhatItShows) {
    auto screen = open();
    tapRow(*screen, 1, 0);
    auto wheel = listWheel(Kind::NowStatus);
    ASSERT_TRUE(wheel);
    // The wheel finds its row from the profile's entry: "在职人员" is row 1 and has the id "2".
    EXPECT_EQ(wheel->selectedRowInComponent(0), 1);
    EXPECT_EQ(screen->myCurrentStatusID(), "2");
    EXPECT_EQ(wheel->frame(), ui::Rect(0, ui::Screen::height() - 150, ui::Screen::width(), 150));
    // The cover takes the back arrow's taps and the rows'.
    auto root = ui::RootScreen::view();
    EXPECT_EQ(root->hitTest({20, 40}), onRoot(45180));
    EXPECT_EQ(root->hitTest({160, 100}), onRoot(45180));

    // Turning changes the shown value only; the current status keeps the saved entry until the
    // reload.
    wheel->turnTo(3);
    EXPECT_EQ(screen->shownValue(1, 0), "其他");
    EXPECT_EQ(screen->myCurrentStatus(), "在职人员");
    // From here the log holds the save and the reload alone, which is why each load is expected
    // exactly once.
    clearRequestLog();
    bar(*screen, "确定");
    EXPECT_FALSE(anyWheelOpen());
    EXPECT_FALSE(screen->pickerButtonView());
    // The list's id is sent and not the row: row 3 goes out as "4".
    EXPECT_EQ(sent(kSetStatus, "NewNowStatus"), "4");
    // The reload shows what the server now holds.
    EXPECT_EQ(requestCount(kProfile), 1);
    EXPECT_EQ(requestCount(kDegrees), 1);
    EXPECT_EQ(screen->shownValue(1, 0), "其他");

    // Opened again, the wheel starts on the new current entry; "取消" puts the row back and sends nothing.
    tapRow(*screen, 1, 1);
    listWheel(Kind::Education)->turnTo(0);
    EXPECT_EQ(screen->shownValue(1, 1), "高中及以下");
    bar(*screen, "取消");
    EXPECT_EQ(screen->shownValue(1, 1), "本科");
    EXPECT_EQ(requestCount(kSetDegree), 0);
    EXPECT_FALSE(anyWheelOpen());
}

TEST_F(IdentityTest, TheTypeWheelDecidesTheNumbersRuleAndCancelPutsEverythingBack) {
    auto screen = open();
    // The row already shows the profile's type, but no type id is held until one is confirmed on
    // the wheel, so the number cannot be edited yet.
    tapRow(*screen, 0, 3);
    EXPECT_EQ(topAlert(), "温馨提示/请先选择证件类型");
    // Without the reset the next check of the same alert would pass on this one.
    ui::AlertCenter::shared().reset();

    tapRow(*screen, 0, 2);
    auto wheel = listWheel(Kind::PapersType);
    ASSERT_TRUE(wheel);
    EXPECT_TRUE(wheel->showsSelectionIndicator());
    wheel->turnTo(1);
    EXPECT_EQ(screen->shownValue(0, 2), "护照");
    // A number belongs to its type, so turning to another type empties the number row as well.
    EXPECT_EQ(screen->shownValue(0, 3), "");
    wheel->turnTo(0);
    EXPECT_EQ(screen->shownValue(0, 3), "") << "turning back does not bring the number back";
    bar(*screen, "取消");
    EXPECT_EQ(screen->shownValue(0, 2), "身份证");
    EXPECT_EQ(screen->shownValue(0, 3), "110108199803150012");
    // Cancelling restores both rows and still leaves no type chosen, so the number row asks for
    // one again.
    EXPECT_FALSE(screen->myIdentifyTypeID());
    tapRow(*screen, 0, 3);
    EXPECT_EQ(topAlert(), "温馨提示/请先选择证件类型");
    ui::AlertCenter::shared().reset();

    // Wheel row, whether the identity card's rule applies, and the id handed to the number editor:
    // row 0 gives true and "1", row 1 gives false and "2".
    const std::vector<std::tuple<int, bool, std::string>> cases = {{0, true, "1"}, {1, false, "2"}};
    for (const auto& [row, identityCard, id] : cases) {
        tapRow(*screen, 0, 2);
        listWheel(Kind::PapersType)->turnTo(row);
        bar(*screen, "确定");
        // The last request is still the end of the load chain, so confirming the type has sent
        // nothing.
        EXPECT_EQ(requestLog().back().path, kDegrees) << "a type alone is not sent";
        tapRow(*screen, 0, 3);
        auto change =
            std::dynamic_pointer_cast<PersonContactChangeViewController>(m_stack->topViewController());
        ASSERT_TRUE(change);
        EXPECT_EQ(change->changeType(), PersonContactChangeViewController::kPapersNumber);
        EXPECT_EQ(change->isIdentify(), identityCard);
        EXPECT_EQ(change->idNum(), id);
        // Popping makes the screen appear again and so reloads it, which brings back the server's
        // type before the next case.
        m_stack->popViewController(false);
        settle();
    }
    // Back without a number saved, the row shows the server's type again, and so does the id.
    EXPECT_EQ(screen->shownValue(0, 2), "身份证");
    EXPECT_EQ(screen->myIdentifyTypeID(), "1");
}

TEST_F(IdentityTest, TheBirthdayWheelStartsOnTodayForAnEmptyBirthdayAndShowsTheTurnedDay) {
    // Signs in as another student, whose birthday is empty. This must come before the screen
    // opens, since opening loads the profile.
    SignInKeys::setAccessToken(core::Value("10003"));
    auto screen = open();
    tapRow(*screen, 0, 1);
    auto wheel = std::dynamic_pointer_cast<ui::DatePicker>(onRoot(44981));
    ASSERT_TRUE(wheel);
    EXPECT_EQ(wheel->date(), core::CivilDate::today());
    EXPECT_EQ(screen->shownValue(0, 1), "");
    bar(*screen, "确定");
    // Today is only where the wheel starts. Confirmed without a turn, the empty birthday is sent
    // as it is; had no request been made, sent() would give "(none)" and not "".
    EXPECT_EQ(sent(kSetBirthday, "NewBirthday"), "");

    tapRow(*screen, 0, 1);
    // Month and day are padded to two digits: 1999, 12, 5 becomes "1999-12-05".
    std::dynamic_pointer_cast<ui::DatePicker>(onRoot(44981))->turnTo({1999, 12, 5});
    EXPECT_EQ(screen->shownValue(0, 1), "1999-12-05");
    bar(*screen, "确定");
    EXPECT_EQ(sent(kSetBirthday, "NewBirthday"), "1999-12-05");
    EXPECT_EQ(screen->shownValue(0, 1), "1999-12-05");
    EXPECT_EQ(screen->myBirthDay(), "1999-12-05");
}

TEST_F(IdentityTest, AnEmptyOrMisshapenListOffersNothingAndSendsNothing) {
    // An empty array and an object in place of the array. Unlike a failed request, neither stops
    // the chain, so the table is there to be tapped.
    for (auto fault :
         {server::Fault::bareText("[]"), server::Fault::of(server::Fault::Kind::ObjectForArray)}) {
        injectFault(kStatuses, fault);
        auto screen = open();
        tapRow(*screen, 1, 0);
        auto wheel = listWheel(Kind::NowStatus);
        ASSERT_TRUE(wheel);
        // With no entries the wheel still opens, but on row -1, and there is no id to send; "确定"
        // then merely closes it.
        EXPECT_EQ(wheel->selectedRowInComponent(0), -1);
        EXPECT_FALSE(screen->myCurrentStatusID());
        bar(*screen, "确定");
        EXPECT_FALSE(anyWheelOpen());
        EXPECT_EQ(requestCount(kSetStatus), 0);
    }
}

} // namespace
