#include "LessonFixture.h"

#include "client/Video/CourseDetailsController.h"
#include "client/Video/DWOfflineViewController.h"
#include "client/Video/MyClassCell.h"
#include "client/Video/MyClassViewController.h"
#include "client/Video/SectionTableViewCell.h"
#include "client/Video/SectionViewController.h"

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

} // namespace
