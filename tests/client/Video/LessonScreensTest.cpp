/*
 * Drives the class list, course and lesson list screens by taps and delegate calls against a test
 * server, and checks what they show, which requests they send and which screen ends on top. Each
 * test puts a screen on the navigation stack, moves the clock past a button's wait where needed,
 * settles, and then reads cells, the request log or the stack. Screens share the application's
 * downloading and finished lists, so a lesson's icon and the way it opens follow records that a
 * test plants or a download moves. Faults have to be injected before the action whose request they
 * are to answer.
 */
#include "LessonFixture.h"

#include "client/Video/CollectionViewCell.h"
#include "client/Video/CourseDetailsController.h"
#include "client/Video/DWCustomPlayerViewController.h"
#include "client/Video/DWOfflineViewController.h"
#include "client/Video/MyClassCell.h"
#include "client/Video/MyClassViewController.h"
#include "client/Video/SectionTableViewCell.h"
#include "client/Video/SectionViewController.h"
#include "platform/core/FileUtil.h"
#include "platform/core/RunLoop.h"
#include "server/SchoolServer.h"

#include <algorithm>
#include <functional>

namespace {

// Serves both as the key for injected faults and as the filter for counting requests, so a fault
// and the count that checks it always concern the same call.
constexpr const char* kVideoUrl = "ClassService.asmx/GetLessionIncodeUrl";

// The text is rounded to a whole percent (2 of 3 gives "67%") while the ratio keeps its precision.
// Neither is capped, so 6 of 4 gives "150%" and 1.5. A total of zero or a missing count gives "0%"
// and 0.
TEST(MyClassModel, ProgressIsTheCountsRatioAndNeverNaN) {
    struct Case {
        core::Value studied, total;
        const char* text;
        float ratio;
    } cases[] = {{"3", "4", "75%", 0.75f}, {"2", "3", "67%", 2.0f / 3}, {"6", "4", "150%", 1.5f},
                 {"5", "0", "0%", 0},      {"5", {}, "0%", 0},          {{}, "7", "0%", 0}};
    for (const auto& c : cases) {
        auto entry = core::Value::object();
        entry.set("TKCount", c.studied);
        entry.set("ZJSCount", c.total);
        MyClassModel model(entry);
        EXPECT_EQ(model.percentText(), c.text) << c.studied.text() << "/" << c.total.text();
        // Dividing 5 by 0 as floats would give infinity, and 0 by 0 NaN; both fail this comparison
        // with 0, so the guard against an empty total is tested here too.
        EXPECT_FLOAT_EQ(model.progressRatio(), c.ratio);
        EXPECT_TRUE(model.LessonArray().empty());
    }
}

class MyClassScreenTest : public LessonTest {
protected:
    // The user id is set before the screen is shown, because showing it already sends the request
    // for the classes.
    std::shared_ptr<MyClassViewController> showClasses() {
        auto screen = std::make_shared<MyClassViewController>();
        screen->setUserId("10001");
        show(screen);
        return screen;
    }
    // Asks the table for the cell anew at each call, so the result reflects the current rows. It
    // is null when the cell is missing or of another type.
    std::shared_ptr<MyClassCell> row(const MyClassViewController& screen, int index) {
        return std::dynamic_pointer_cast<MyClassCell>(screen.tableView()->cellForRowAtIndexPath({0, index}));
    }
};

TEST_F(MyClassScreenTest, RowsShowProgressAndTheRoadOfTheirButton) {
    auto screen = showClasses();
    ASSERT_EQ(screen->classList().size(), 3u);
    struct Expected {
        const char* name;
        const char* percent;
        float bar;
        const char* button;
    } rows[] = {{"2024年证券从业资格考试全程班", "18%", 2.0f / 11, "继续学习"},
                {"2024年初级会计职称精讲班", "0%", 0, "开始学习"},
                {"2024年基金从业 考前直播答疑班", "0%", 0, "开始学习"}};
    for (int i = 0; i < 3; ++i) {
        auto cell = row(*screen, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titlleLab->text(), rows[i].name);
        EXPECT_EQ(cell->digitalLab->text(), rows[i].percent);
        // The percentage shows whole in its square beside the bar, drawn smaller when it must be.
        cell->layoutIfNeeded();
        // Measured after the layout pass above, since the label's width and the text size fitted
        // to it depend on its final frame.
        const auto shown = cell->digitalLab->textLayout();
        EXPECT_FALSE(shown.isTruncated()) << rows[i].percent;
        EXPECT_LE(shown.size().width, cell->digitalLab->bounds().width()) << rows[i].percent;
        EXPECT_EQ(cell->digitalLab->frame().width(), ui::scaleWidth(20));
        // The bar takes the unrounded ratio: 2 of 11 lessons is about 0.1818 here, while the label
        // beside it reads "18%".
        EXPECT_FLOAT_EQ(cell->jinDu->progress(), rows[i].bar);
        EXPECT_EQ(cell->learnBtn->currentTitle(), rows[i].button);
    }
    EXPECT_EQ(row(*screen, 0)->contentLab->text(), "当前进度: 第二节 全球金融体系");

    // Starting a class opens its courses as a row does, with "0%" for a class without lessons.
    row(*screen, 2)->learnBtn->tap();
    // A button's handler runs only after a short debounce, so the clock has to move before the
    // pushed screen can be expected.
    advance(0.2);
    settle();
    auto courses = topAs<CourseDetailsController>();
    ASSERT_TRUE(courses);
    EXPECT_EQ(courses->floatStr(), "0%");
    EXPECT_EQ(courses->str2(), "") << "a class not started has no last lesson, and shows none";
    EXPECT_EQ(courses->myId(), "1004");
    EXPECT_FALSE(ui::query::findAllContaining(courses->view(), "2024年基金从业 考前直播答疑班").empty())
        << "the bar shows the class's name with its entities read";
    // Going back makes the class list appear again, which accounts for the second request: one for
    // the first showing, one for this return.
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(requestCount("ClassService.asmx/GetMyClass"), 2)
        << "the classes are asked for at every appearance";

    // Continuing: two quick taps ask once, and the last lesson plays.
    clearRequestLog();
    row(*screen, 0)->learnBtn->tap();
    advance(0.1);
    // Comes 0.1 s after the first tap, and the log was cleared before both, so the count below
    // covers the pair.
    row(*screen, 0)->learnBtn->tap();
    advance(0.2);
    settle();
    // Asserted rather than expected, because the next line indexes the first request and would
    // read past the end of an empty list.
    ASSERT_EQ(requestCount(kVideoUrl), 1);
    const auto sent = requestsTo(kVideoUrl)[0];
    // The three ids are joined so that one comparison checks them all and a failure prints them
    // together.
    EXPECT_EQ(param(sent, "ClassID") + "/" + param(sent, "CourseID") + "/" + param(sent, "LessionID"),
              "1001/2001/4002");
    auto player = topAs<DWCustomPlayerViewController>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->videoId(), "8F3A1C2B7D6E4F5098A1B2C3D4E5F602");
    EXPECT_EQ(player->titleStr(), "第二节 全球金融体系");
}

// The two alert texts differ only in the closing "！": the codes -1 and -2 give the one without it,
// while an empty list, or a list holding an entry with an empty VID, gives the one with it. In the
// fourth case the usable "AB12" is not played either. The code -3 shows no alert at all.
TEST_F(MyClassScreenTest, ContinueAnswersWithoutAVideoShowTheAlertAndPlayNothing) {
    auto screen = showClasses();
    struct Case {
        const char* reply;
        const char* alert;
    } cases[] = {{"-1", "温馨提示/此课程尚未更新，更多课程敬请期待"},
                 {"-2", "温馨提示/此课程尚未更新，更多课程敬请期待"},
                 {"[]", "温馨提示/此课程尚未更新，更多课程敬请期待！"},
                 {R"([{"VID":"AB12"},{"VID":""}])", "温馨提示/此课程尚未更新，更多课程敬请期待！"},
                 {"-3", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Clears the alert of the previous case. Without this the last case, which expects an
        // empty text, would read the alert left by the one before it.
        ui::AlertCenter::shared().reset();
        injectFault(kVideoUrl, server::Fault::bareText(c.reply));
        row(*screen, 0)->learnBtn->tap();
        advance(0.2);
        settle();
        EXPECT_EQ(alertText(), c.alert);
        // One controller on the stack is the class list itself, so no player was pushed.
        EXPECT_EQ(m_nav->viewControllers().size(), 1u);
    }
}

class CourseScreenTest : public LessonTest {};

TEST_F(CourseScreenTest, ThePieReadsThePercentTextAndTheTilesRepeatTheirPictures) {
    auto screen = std::make_shared<CourseDetailsController>();
    screen->setTitlestr("2024年证券从业资格考试全程班");
    screen->setMyId("1001");
    // The share reaches this screen as text, as the class list passes it on; the pie has to turn
    // "67%" back into 0.67.
    screen->setFloatStr("67%");
    screen->setRsPercent("35%");
    // Builds a JSON array by hand: ids 2001 to 2007 with names 课程1 to 课程7, a comma before each
    // entry but the first. The closing bracket is added where the reply is injected.
    std::string seven = "[";
    for (int i = 0; i < 7; ++i)
        seven += std::string(i ? "," : "") + R"({"C_ID":")" + std::to_string(2001 + i) +
                 R"(","C_Name":"课程)" + std::to_string(i + 1) + "\"}";
    // Has to come before the screen is shown: the courses are requested once, at that point, and a
    // later fault would leave the server's usual courses in place.
    injectFault("ClassService.asmx/GetMyClassCourse", server::Fault::bareText(seven + "]"));
    show(screen);
    EXPECT_FLOAT_EQ(screen->pie()->percent(), 0.67f);
    EXPECT_TRUE(shows("学习进度超过全班35%的学员"));
    ASSERT_EQ(screen->courses().size(), 7u);
    auto seventh = std::dynamic_pointer_cast<CollectionViewCell>(
        screen->collectionView()->cellForItemAtIndexPath({0, 6}));
    ASSERT_TRUE(seventh);
    // Index 6 is the seventh tile; it still has to get a picture, however few different ones the
    // tiles take turns with.
    EXPECT_EQ(seventh->imgView->image()->name(), "foundation_course@2x.png");
    EXPECT_EQ(seventh->titleLabel->text(), "课程7");

    // Item 1 is the second course, hence id 2002 and the name 课程2 below. The class title travels
    // along as the first of the three strings.
    screen->didSelectItemAtIndexPath(*screen->collectionView(), {0, 1});
    settle();
    auto lessons = topAs<SectionViewController>();
    ASSERT_TRUE(lessons);
    EXPECT_EQ(lessons->BigStr() + "|" + lessons->titlestr() + "|" + lessons->myId(),
              "2024年证券从业资格考试全程班|课程2|2002");
    m_nav->popViewController(false);
    settle();
    // Unlike the class list, this screen does not ask again when it reappears, so coming back from
    // the lessons leaves the count at 1.
    EXPECT_EQ(requestCount("ClassService.asmx/GetMyClassCourse"), 1) << "the courses are asked for once";
}

class LessonListTest : public LessonTest {
protected:
    // The two titles matter beyond the display: joined with a hyphen they become the section text
    // of the records queued from this screen, "证券全程班-金融市场基础知识".
    std::shared_ptr<SectionViewController> showCourse(const std::string& course) {
        auto screen = std::make_shared<SectionViewController>();
        screen->setMyId(course);
        screen->setUserId("10001");
        screen->setBigStr("证券全程班");
        screen->setTitlestr("金融市场基础知识");
        show(screen);
        return screen;
    }
    // Returns a text instead of failing when there is no such cell, so the caller's comparison
    // reports it. The cell's image must be set, as it is read without a check.
    std::string icon(const SectionViewController& screen, int section, int row) {
        auto cell = std::dynamic_pointer_cast<SectionTableViewCell>(
            screen.tableView()->cellForRowAtIndexPath({section, row}));
        return cell ? cell->rightImageView->image()->name() : "no cell";
    }
};

TEST_F(LessonListTest, IconsFollowTheListsByTheTitleTheRecordsWereMadeWith) {
    // Records carry the title with "&nbsp;" as spaces, as the download button stores it.
    m_app->downloadFinishItems()->items()->push_back(record("第一节 金融市场概述", "/docs/a.pcm"));
    // This lesson is put in both lists, here and on the next line, so that the order in which the
    // lists are consulted decides its icon.
    m_app->downloadFinishItems()->items()->push_back(record("第二节 全球金融体系", "/docs/b.pcm"));
    m_app->downloadingItems()->items()->push_back(record("第二节 全球金融体系"));
    auto screen = showCourse("2001");
    ASSERT_EQ(screen->sectionsArray().size(), 3u);
    EXPECT_EQ(icon(*screen, 0, 0), "player_icon@2x.png");
    EXPECT_EQ(icon(*screen, 0, 1), "ongoing_icon@2x.png") << "downloading wins over finished";
    // In neither list, the lesson offers the download.
    EXPECT_EQ(icon(*screen, 1, 0), "download_icon@2x.png");
    const auto header = screen->viewForHeaderInSection(*screen->tableView(), 0);
    ASSERT_TRUE(header);
    EXPECT_FALSE(ui::query::findAllContaining(header, "第一章 金融市场体系").empty())
        << "a chapter's name shows with its entities read";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(2), 0) << "an empty chapter";

    // A downloaded lesson plays its file without asking the server.
    screen->didSelectRowAtIndexPath(*screen->tableView(), {0, 0});
    settle();
    auto player = topAs<DWCustomPlayerViewController>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->videoLocalPath(), "/docs/a.pcm");
    EXPECT_EQ(player->titleStr(), "第一节 金融市场概述");
    // Checked before the next lesson is opened, which also makes the first logged request further
    // down belong to that lesson.
    EXPECT_EQ(requestCount(kVideoUrl), 0);
    m_nav->popViewController(false);
    settle();

    // Another lesson plays online, asking for its id with the chapter, course and lesson.
    screen->didSelectRowAtIndexPath(*screen->tableView(), {1, 0});
    settle();
    player = topAs<DWCustomPlayerViewController>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->videoId(), "8F3A1C2B7D6E4F5098A1B2C3D4E5F603");
    // From the lesson list ClassID carries the chapter's id, 3002 here, whereas the continue
    // button of the class list sends the class's own id, 1001.
    EXPECT_EQ(param(requestsTo(kVideoUrl)[0], "ClassID"), "3002");
}

TEST_F(LessonListTest, TheIconAreaQueuesEachEntryAndAFailedReloadKeepsTheRows) {
    auto screen = showCourse("2001");
    auto cell =
        std::dynamic_pointer_cast<SectionTableViewCell>(screen->tableView()->cellForRowAtIndexPath({1, 2}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->leftContentLB->text(), "第三节 资本市场习题精讲");
    // The first recording downloads for about a second, so that the hand-off is seen before it ends.
    const std::string first = "8F3A1C2B7D6E4F5098A1B2C3D4E5F604", second = "8F3A1C2B7D6E4F5098A1B2C3D4E5F605";
    // Set before the tap, because the transfer starts as soon as the offline screen loads. At full
    // speed it could be finished before the status is checked.
    ASSERT_TRUE(server().setVideoKnob(first, "rate=500000"));
    cell->rightButton->tap();
    advance(0.2);
    settle();
    // A lesson of two recordings runs the steps for each: two offline screens, each queueing its
    // recording as it loads; the first, alone in the queue, starts at once.
    ASSERT_EQ(m_nav->viewControllers().size(), 3u);
    // Index 0 is the lesson list, 1 the screen of the first recording and 2 that of the second.
    // The lower one is kept to check later that it catches up with moves made by the upper one.
    const auto lower = std::dynamic_pointer_cast<DWOfflineViewController>(m_nav->viewControllers()[1]);
    ASSERT_TRUE(lower);
    ASSERT_TRUE(topAs<DWOfflineViewController>());
    // Besides collecting the ids in list order, this checks the section and title of each record,
    // so both recordings must carry the same texts.
    auto ids = [](const DWDownloadItems& list) {
        std::vector<std::string> out;
        for (const auto& item : *list.items()) {
            EXPECT_EQ(item->sectionStr().value_or(""), "证券全程班-金融市场基础知识");
            EXPECT_EQ(item->titleStr().value_or(""), "第三节 资本市场习题精讲");
            out.push_back(item->videoId().value_or(""));
        }
        return out;
    };
    EXPECT_EQ(ids(*m_app->downloadingItems()), (std::vector<std::string>{first, second}));
    EXPECT_EQ(m_app->downloadingItems()->items()->front()->videoDownloadStatus(), kVideoDownloadDownloading);
    // The top screen's queue starts the second once the first has finished; both end downloaded.
    for (int tick = 0; tick < 60 && m_app->downloadFinishItems()->items()->size() < 2; ++tick)
        advance(1);
    // The finished list runs newest first: the first recording is entered when it ends, then the
    // second goes in ahead of it. The queue above ran in the order of adding.
    EXPECT_EQ(ids(*m_app->downloadFinishItems()), (std::vector<std::string>{second, first}));
    EXPECT_TRUE(m_app->downloadingItems()->items()->empty());
    // Back on the lower screen, whose rows the top one moved: it shows both downloaded, none downloading.
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(lower->sortedItemsDict().sectionCount(), 0);
    ASSERT_EQ(lower->sortedItemsfinishDict().sectionCount(), 1);
    // Two rows in a single section, since rows are grouped by section text and both recordings
    // share it.
    EXPECT_EQ(lower->sortedItemsfinishDict().rowCount(0), 2);
    m_nav->popToRootViewController(false);

    injectFault("ClassService.asmx/GetMyCourseAndLesson", server::Fault::of(server::Fault::Kind::Http500));
    // Calls the appearance step directly to make the screen request its lessons again, this time
    // meeting the error.
    screen->viewWillAppear(false);
    settle();
    EXPECT_EQ(alertText(), "温馨提示/此课程尚未更新，更多课程敬请期待！");
    EXPECT_EQ(screen->sectionsArray().size(), 3u) << "the rows of the previous answer stay";
}

// A video host that answers with a page (a campus network's sign-in) fails the download. The failure
// outlasts a restart: the lesson is not taken as downloaded, and its download button queues it again,
// to the end once the host sends the video.
TEST_F(LessonListTest, ADownloadAnsweredWithAPageStaysFailedAfterARestartAndIsQueuedAgain) {
    // The fault is set to last, so it has to be cleared explicitly before the second attempt can
    // succeed.
    injectFault("video/download", server::Fault::of(server::Fault::Kind::NonJson, true));
    auto screen = showCourse("2001");
    // A failed assertion inside a lambda leaves only the lambda, not the test, so callers check
    // the resulting list state themselves.
    auto tapDownload = [&] {
        auto cell = std::dynamic_pointer_cast<SectionTableViewCell>(
            screen->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->leftContentLB->text(), "第一节 金融市场概述");
        cell->rightButton->tap();
        advance(0.2);
        settle();
        ASSERT_TRUE(topAs<DWOfflineViewController>());
    };
    tapDownload();
    ASSERT_EQ(m_app->downloadingItems()->items()->size(), 1u);
    // Holds the record itself, so its status can be followed whatever happens to the list in the
    // meantime.
    const auto record = m_app->downloadingItems()->items()->front();
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return record->videoDownloadStatus() == kVideoDownloadFailed; }, 20));
    const std::string file = record->videoPath().value_or("");
    // The page was written to the video's own path, so the existence of a file there does not show
    // that the lesson was downloaded.
    EXPECT_EQ(core::FileSizes().of(file), 44) << "the page";

    // The next start of the application over the same home.
    m_app->willResignActive(ui::Application::shared());
    m_app->setDownloadingItems(nullptr);
    m_app->setDownloadFinishItems(nullptr);
    m_app->didBecomeActive(ui::Application::shared());
    EXPECT_TRUE(m_app->downloadFinishItems()->items()->empty());
    ASSERT_EQ(m_app->downloadingItems()->items()->size(), 1u);
    EXPECT_EQ(m_app->downloadingItems()->items()->front()->videoDownloadStatus(), kVideoDownloadFailed);
    m_nav->popToRootViewController(false);
    settle();
    // A failed record stays in the downloading list, and the icon follows the list rather than the
    // status, so it is the same one as for a running download.
    EXPECT_EQ(icon(*screen, 0, 0), "ongoing_icon@2x.png");

    server().clearFault("video/download");
    tapDownload();
    ASSERT_TRUE(
        core::RunLoop::main().runUntil([&] { return m_app->downloadingItems()->items()->empty(); }, 20));
    ASSERT_EQ(m_app->downloadFinishItems()->items()->size(), 1u);
    // The retry writes to the same path, and the full size below shows that the 44 bytes of the
    // page were replaced and not counted into the video.
    EXPECT_EQ(m_app->downloadFinishItems()->items()->front()->videoPath().value_or(""), file);
    EXPECT_EQ(core::FileSizes().of(file), 912192);
    m_nav->popToRootViewController(false);
    settle();
    EXPECT_EQ(icon(*screen, 0, 0), "player_icon@2x.png");
}

// A touch that asks for a lesson's video id and opens a screen on the answer asks once and opens one
// screen however often it is repeated while the server holds the question; once answered, it asks again.
TEST_F(LessonListTest, TouchesWhileAVideoIdIsAskedForAskOnce) {
    const auto isPlayer = [](const std::shared_ptr<ui::ViewController>& shown) {
        return std::dynamic_pointer_cast<DWCustomPlayerViewController>(shown) != nullptr;
    };
    const auto isOffline = [](const std::shared_ptr<ui::ViewController>& shown) {
        return std::dynamic_pointer_cast<DWOfflineViewController>(shown) != nullptr;
    };
    // The button's handler runs once its debounce is over. (advance() would wait for the held request.)
    const auto debounced = [this](const std::shared_ptr<ui::Button>& button) {
        ASSERT_TRUE(button);
        button->tap();
        // A quarter of a second is past the debounce, so each repeated tap really reaches the
        // handler. What then keeps the requests at one is the guard on the lesson's question, not
        // the button's own wait.
        clock().set(clock().now() + 0.25);
        settle();
    };
    // Set by a case's open step and read by its tap step through the captured reference, so open
    // has to run first.
    std::shared_ptr<ui::ViewController> screen;
    struct Case {
        const char* touch;
        std::function<void()> open;
        std::function<void()> tap;
        std::function<bool(const std::shared_ptr<ui::ViewController>&)> opened;
    };
    const Case cases[] = {
        {"继续学习",
         [&] {
             auto classes = std::make_shared<MyClassViewController>();
             classes->setUserId("10001");
             screen = show(classes);
         },
         [&] {
             auto classes = std::dynamic_pointer_cast<MyClassViewController>(screen);
             auto cell =
                 std::dynamic_pointer_cast<MyClassCell>(classes->tableView()->cellForRowAtIndexPath({0, 0}));
             ASSERT_TRUE(cell);
             debounced(cell->learnBtn);
         },
         isPlayer},
        {"a lesson's row", [&] { screen = showCourse("2001"); },
         [&] {
             // A row has no debounce, so the clock is not moved here.
             std::dynamic_pointer_cast<SectionViewController>(screen)->tableView()->tapRow({1, 0});
             settle();
         },
         isPlayer},
        // Last: the offline screen it opens starts a download.
        {"a lesson's icon area", [&] { screen = showCourse("2001"); },
         [&] {
             auto lessons = std::dynamic_pointer_cast<SectionViewController>(screen);
             auto cell = std::dynamic_pointer_cast<SectionTableViewCell>(
                 lessons->tableView()->cellForRowAtIndexPath({1, 0}));
             ASSERT_TRUE(cell);
             debounced(cell->rightButton);
         },
         isOffline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.touch);
        c.open();
        clearRequestLog();
        // Holds the answers back so that the second and third touches arrive while the first
        // question is still open.
        injectFault(kVideoUrl, server::Fault::of(server::Fault::Kind::Delay, true));
        for (int tap = 0; tap < 3; ++tap)
            c.tap();
        core::RunLoop::main().runUntil([&] { return requestCount(kVideoUrl) >= 1; }, 5);
        // Cleared before the release, so that the request sent after the answer is served at once
        // instead of being held as well.
        server().clearFaults();
        server().releaseDelayed();
        settle();
        // Still one after the answer has come: the extra touches were dropped, not kept to be sent
        // later.
        EXPECT_EQ(requestCount(kVideoUrl), 1);
        const auto& stack = m_nav->viewControllers();
        // Counts over the whole stack, since a second screen pushed on top of the first would not
        // show from the top controller alone.
        EXPECT_EQ(std::count_if(stack.begin(), stack.end(), c.opened), 1);
        m_nav->popToRootViewController(false);
        settle();
        c.tap();
        // The first question plus this one: the answer has released the guard. A guard left set
        // would keep the count at 1 and the lesson unopenable.
        EXPECT_EQ(requestCount(kVideoUrl), 2);
        EXPECT_NE(m_nav->topViewController(), screen);
    }
}

// Each lesson has a guard of its own, which its row and its icon area share: while one lesson's video id
// is asked for, the rows and icon areas of other lessons ask for theirs, and touches of that lesson ask
// nothing more. A guard is let go when its answer comes, and when its request fails.
TEST_F(LessonListTest, WhileALessonsVideoIdIsAskedForOtherLessonsAskForTheirs) {
    // Downloaded: its icon area asks for the id, then plays the file, and opens no offline screen.
    m_app->downloadFinishItems()->items()->push_back(record("第一节 中国的金融体系", "/docs/c.pcm"));
    auto screen = showCourse("2001");
    const auto tapRow = [&](ui::IndexPath row) {
        screen->tableView()->tapRow(row);
        settle();
    };
    // Lists the lesson ids in the order in which the requests were logged, so a repeated question
    // would show as an extra entry.
    const auto askedLessons = [&] {
        std::vector<std::string> lessons;
        for (const auto& request : requestsTo(kVideoUrl))
            lessons.push_back(param(request, "LessionID"));
        return lessons;
    };
    clearRequestLog();
    injectFault(kVideoUrl, server::Fault::of(server::Fault::Kind::Delay, true));
    for (int tap = 0; tap < 3; ++tap)
        tapRow({0, 0});
    // Fourth touch of the same lesson, now on its icon area. With the two lessons that follow, six
    // touches make three questions: one for the first lesson and one for each of the others.
    tapIcon(*screen, {0, 0});
    tapRow({0, 1});
    tapIcon(*screen, {1, 0});
    core::RunLoop::main().runUntil([&] { return requestCount(kVideoUrl) >= 3; }, 5);
    const auto held = askedLessons();
    ASSERT_EQ(held.size(), 3u) << "one question per lesson";
    EXPECT_NE(held[0], held[1]);
    EXPECT_NE(held[1], held[2]);

    server().clearFaults();
    server().releaseDelayed();
    settle();
    m_nav->popToRootViewController(false);
    settle();
    tapRow({0, 0});
    // Three held questions and this one make four.
    EXPECT_EQ(requestCount(kVideoUrl), 4) << "answered, the lesson asks again";
    m_nav->popToRootViewController(false);
    settle();

    injectFault(kVideoUrl, server::Fault::of(server::Fault::Kind::Http500, true));
    tapIcon(*screen, {1, 0});
    // The first failed request has to release the guard for this tap to ask: 4 + 2 = 6. Were it
    // released only by a good answer, the count would stop at 5.
    tapIcon(*screen, {1, 0});
    EXPECT_EQ(requestCount(kVideoUrl), 6) << "failed, the lesson asks again";
    EXPECT_EQ(m_nav->topViewController(), screen);
}

TEST_F(LessonListTest, TheDropDownOpensAndClosesAndLeadsToClassesAndCache) {
    auto screen = showCourse("2001");
    EXPECT_FALSE(shows("我的缓存"));
    screen->editBtnClick();
    EXPECT_TRUE(tapText("我的缓存"));
    EXPECT_TRUE(topAs<DWOfflineViewController>());
    m_nav->popViewController(false);
    settle();
    // There is no second call to open the menu, so its entry must still be there to tap after the
    // return from the cache screen.
    EXPECT_TRUE(tapText("我的课程"));
    auto classes = topAs<MyClassViewController>();
    ASSERT_TRUE(classes);
    // The user id is handed on from the lesson list; the class list needs it to ask for that
    // student's classes.
    EXPECT_EQ(classes->userId(), "10001");
}

} // namespace
