#include "LessonFixture.h"

#include "client/Video/CourseDetailsController.h"
#include "client/Video/DWOfflineViewController.h"
#include "client/Video/MyClassCell.h"
#include "client/Video/MyClassViewController.h"
#include "client/Video/SectionTableViewCell.h"
#include "client/Video/SectionViewController.h"
#include "platform/core/RunLoop.h"

#include <algorithm>
#include <functional>

namespace {

class LateReplyTest : public LessonTest {};

// A lesson's video id asked for, then the screen that asked left (back, or another screen opened over
// it) before the answer: no player, and no offline screen, opens over the screen the student is on.
TEST_F(LateReplyTest, AVideoIdAnsweredAfterItsScreenWasLeftOpensNothing) {
    std::shared_ptr<ui::ViewController> screen;
    // A button's handler runs once its debounce is over.
    const auto debounced = [this](ui::Button& button) {
        button.tap();
        clock().set(clock().now() + 0.25);
        settle();
    };
    const auto course = [&] {
        auto lessons = std::make_shared<SectionViewController>();
        lessons->setMyId("2001");
        lessons->setUserId("10001");
        screen = lessons;
    };
    // 我的缓存 from the list's drop-down.
    const auto cache = [&] {
        std::dynamic_pointer_cast<SectionViewController>(screen)->editBtnClick();
        ASSERT_TRUE(tapText("我的缓存"));
        ASSERT_TRUE(topAs<DWOfflineViewController>());
    };
    struct Case {
        const char* touch;
        std::function<void()> open;
        std::function<void()> tap;
        std::function<void()> cover;
    };
    const Case cases[] = {
        {"继续学习",
         [&] {
             auto classes = std::make_shared<MyClassViewController>();
             classes->setUserId("10001");
             screen = classes;
         },
         [&] {
             auto classes = std::dynamic_pointer_cast<MyClassViewController>(screen);
             auto cell =
                 std::dynamic_pointer_cast<MyClassCell>(classes->tableView()->cellForRowAtIndexPath({0, 0}));
             ASSERT_TRUE(cell);
             debounced(*cell->learnBtn);
         },
         [&] {
             std::dynamic_pointer_cast<MyClassViewController>(screen)->tableView()->tapRow({0, 1});
             settle();
             ASSERT_TRUE(topAs<CourseDetailsController>());
         }},
        {"a lesson's row", course,
         [&] {
             std::dynamic_pointer_cast<SectionViewController>(screen)->tableView()->tapRow({1, 0});
             settle();
         },
         cache},
        {"a lesson's icon area", course,
         [&] {
             auto cell = std::dynamic_pointer_cast<SectionTableViewCell>(
                 std::dynamic_pointer_cast<SectionViewController>(screen)->tableView()->cellForRowAtIndexPath(
                     {1, 0}));
             ASSERT_TRUE(cell);
             debounced(*cell->rightButton);
         },
         cache},
    };
    for (const auto& c : cases) {
        for (const bool back : {true, false}) {
            SCOPED_TRACE(std::string(c.touch) + (back ? ", back" : ", covered"));
            show(std::make_shared<ui::ViewController>());
            c.open();
            m_nav->pushViewController(screen, false);
            settle();
            holdRequests("ClassService.asmx/GetLessionIncodeUrl");
            c.tap();
            ASSERT_TRUE(waitForHeld());
            if (back) {
                ASSERT_TRUE(ui::query::tapAt(m_window, {20, 40}));
                settle();
            } else {
                c.cover();
            }
            const auto shown = m_nav->topViewController();
            ASSERT_NE(shown, screen);
            const std::size_t depth = m_nav->viewControllers().size();

            releaseHeld();
            EXPECT_EQ(m_nav->topViewController(), shown);
            EXPECT_EQ(m_nav->viewControllers().size(), depth);
        }
    }
}

// The download icons of three lessons pressed while their video ids are slow to come. The first id that
// comes opens 我的缓存 over the list; the others find the list covered and open nothing, but their lessons
// are queued all the same, shown by the 我的缓存 on top and downloaded by its queue one after the other,
// and a lesson without a video says so.
TEST_F(LateReplyTest, EveryDownloadIconPressedQueuesItsLessonThoughTheListIsCovered) {
    auto lessons = std::make_shared<SectionViewController>();
    lessons->setMyId("2001");
    lessons->setUserId("10001");
    lessons->setBigStr("证券全程班");
    lessons->setTitlestr("金融市场基础知识");
    show(lessons);
    holdRequests("ClassService.asmx/GetLessionIncodeUrl");
    for (const ui::IndexPath row : {ui::IndexPath{0, 0}, ui::IndexPath{1, 0}, ui::IndexPath{1, 1}})
        tapIcon(*lessons, row);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return server().delayedCount() >= 3; }, 5));
    releaseHeld();

    ASSERT_EQ(m_nav->viewControllers().size(), 2u) << "one screen opened over the list";
    const auto offline = topAs<DWOfflineViewController>();
    ASSERT_TRUE(offline);
    const auto& history = ui::AlertCenter::shared().history();
    EXPECT_TRUE(std::any_of(history.begin(), history.end(), [](const auto& prompt) {
        auto alert = std::dynamic_pointer_cast<ui::AlertView>(prompt);
        return alert && alert->message() == "此课程尚未更新，更多课程敬请期待！";
    }));
    const auto ids = [](const DWDownloadItems& list) {
        std::vector<std::string> out;
        for (const auto& item : *list.items())
            out.push_back(item->videoId().value_or(""));
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> both{"8F3A1C2B7D6E4F5098A1B2C3D4E5F601",
                                        "8F3A1C2B7D6E4F5098A1B2C3D4E5F603"};
    EXPECT_EQ(ids(*m_app->downloadingItems()), both);
    EXPECT_EQ(offline->sortedItemsDict().sectionCount(), 1);
    EXPECT_EQ(offline->sortedItemsDict().rowCount(0), 2) << "the screen on top shows both";
    EXPECT_EQ(ids(DWDownloadItems(DWDownloadItems::kDownloadingFileName)), both) << "both are stored";

    for (int tick = 0; tick < 60 && m_app->downloadFinishItems()->items()->size() < 2; ++tick)
        advance(1);
    EXPECT_EQ(ids(*m_app->downloadFinishItems()), both);
    EXPECT_EQ(offline->sortedItemsfinishDict().rowCount(0), 2);
}

} // namespace
