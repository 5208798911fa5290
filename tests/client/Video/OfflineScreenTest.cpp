#include "LessonFixture.h"

#include "client/Video/DWCustomPlayerViewController.h"
#include "client/Video/DWOfflineTableViewCell.h"
#include "client/Video/DWOfflineViewController.h"
#include "platform/core/FileUtil.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/services/VideoDownloader.h"

#include <functional>

namespace {

constexpr const char* kLesson = "8F3A1C2B7D6E4F5098A1B2C3D4E5F601";    // 912,192 bytes
constexpr const char* kThrottled = "8F3A1C2B7D6E4F5098A1B2C3D4E5F602"; // 2,166,192 bytes
constexpr const char* kSection = "证券全程班-金融市场基础知识";

std::string documentsFile(const std::string& name) {
    return core::Sandbox::documents() + "/" + name;
}

// The video ids of the records a list file holds, in list order.
std::vector<std::string> storedIds(const char* fileName) {
    std::vector<std::string> ids;
    const DWDownloadItems stored(fileName);
    for (const auto& item : *stored.items())
        ids.push_back(item->videoId().value_or("-"));
    return ids;
}

class OfflineScreenTest : public LessonTest {
protected:
    void SetUp() override {
        LessonTest::SetUp();
        // Downloads that last: the throttled video gives a few kilobytes a second.
        ASSERT_TRUE(server().setVideoKnob(kThrottled, "rate=20000"));
    }

    // A download record of the lesson list's kind.
    static std::shared_ptr<DWDownloadItem> item(const std::string& videoId, VideoDownloadStatus status,
                                                const std::string& section = kSection) {
        auto made = std::make_shared<DWDownloadItem>();
        made->setVideoId(videoId);
        made->setTitleStr("第" + videoId.substr(0, 3) + "讲");
        made->setSectionStr(section);
        made->setVideoDownloadStatus(status);
        return made;
    }

    // The offline screen on the navigation stack, opened plain or with a lesson to queue. The loop is
    // not settled afterwards: it would wait for the download the screen starts.
    std::shared_ptr<DWOfflineViewController> open(const std::string& videoId = "",
                                                  const std::string& title = "第一节 金融市场概述") {
        auto screen = std::make_shared<DWOfflineViewController>();
        screen->setVideoId(videoId);
        screen->setTitleStr(title);
        screen->setBigTitleStr(kSection);
        present(screen);
        screen->view();
        return screen;
    }

    DWDownloadItems& downloading() { return *m_app->downloadingItems(); }
    DWDownloadItems& finished() { return *m_app->downloadFinishItems(); }
    std::vector<VideoDownloadStatus> states() {
        std::vector<VideoDownloadStatus> out;
        for (const auto& record : *downloading().items())
            out.push_back(record->videoDownloadStatus());
        return out;
    }

    // A tap on the status button of a row of the downloading table.
    static void tapStatus(DWOfflineViewController& screen, ui::IndexPath row) {
        DownloadBtn button;
        button.setIndexPath(row);
        screen.videoDownloadingStatusButtonAction(button);
    }
    static bool runUntil(const std::function<bool()>& done, double seconds = 20) {
        return core::RunLoop::main().runUntil(done, seconds);
    }
};

// The queue and the status button, road by road: the states and the busy flag before, what happens,
// and what the list shows after. Records planted here have no transfer, as after a restart.
TEST_F(OfflineScreenTest, QueueAndStatusButtonRoads) {
    enum class Step { Tick, Button0, Button1 };
    struct Case {
        const char* road;
        std::vector<VideoDownloadStatus> before;
        bool busyBefore;
        Step step;
        std::vector<VideoDownloadStatus> after;
        bool busyAfter;
        int running; // the row whose transfer runs afterwards, or -1
    };
    const Case cases[] = {
        {"a tick starts the first waiting record", {4, 1, 1}, false, Step::Tick, {4, 3, 1}, true, 1},
        {"a tick starts nothing while busy", {1, 1}, true, Step::Tick, {1, 1}, true, -1},
        {"a tick finds nothing waiting", {4, 6}, false, Step::Tick, {4, 6}, false, -1},
        {"downloading without a transfer is taken as waiting", {3, 1}, false, Step::Tick, {3, 1}, true, 0},
        {"starting without a transfer is taken as waiting", {2}, false, Step::Tick, {3}, true, 0},
        {"a waiting record's button pauses it at once", {1, 1}, true, Step::Button0, {4, 1}, true, -1},
        {"a paused record's button makes it wait", {4, 1}, false, Step::Button0, {1, 1}, false, -1},
        {"downloading without a transfer pauses and frees the queue",
         {1, 3},
         true,
         Step::Button1,
         {1, 4},
         false,
         -1},
        {"a failed record restarts outside the queue", {1, 6}, true, Step::Button1, {1, 3}, true, 1},
    };
    auto screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        downloading().items()->clear();
        for (std::size_t i = 0; i < c.before.size(); ++i)
            downloading().items()->push_back(
                item(i == 0 ? kThrottled : std::string(kThrottled) + "-" + std::to_string(i), c.before[i]));
        // Only the first record has a video the service knows; the others only have to stay put.
        downloading().setIsBusy(c.busyBefore);
        screen->loadDownloadItems();
        if (c.step == Step::Tick)
            screen->timerHandler();
        else
            tapStatus(*screen, {0, c.step == Step::Button0 ? 0 : 1});
        EXPECT_EQ(states(), c.after);
        EXPECT_EQ(downloading().isBusy(), c.busyAfter);
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            const auto& record = *(*downloading().items())[i];
            const bool runs =
                record.downloader() && record.videoDownloadStatus() == kVideoDownloadDownloading;
            EXPECT_EQ(runs, static_cast<int>(i) == c.running) << "row " << i;
        }
    }
    // A waiting record paused by its button holds a live, paused downloader.
    downloading().items()->assign({item(kThrottled, kVideoDownloadWaiting)});
    screen->loadDownloadItems();
    tapStatus(*screen, {0, 0});
    EXPECT_TRUE(downloading().items()->front()->downloader());
    EXPECT_EQ(states(), (std::vector<VideoDownloadStatus>{kVideoDownloadPaused}));
}

TEST_F(OfflineScreenTest, ALessonQueuedAloneStartsAtOnceFinishesIntoTheFinishedListAndIsStored) {
    auto screen = open(kLesson);
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 1);
    EXPECT_FALSE(screen->downloadingTableView()->isHidden());
    EXPECT_TRUE(screen->videoId().empty());
    // Queued and written at once, before anything ends; the finished list, unchanged, is not written.
    EXPECT_EQ(storedIds(DWDownloadItems::kDownloadingFileName), std::vector<std::string>{kLesson});
    EXPECT_FALSE(core::fileExists(documentsFile(DWDownloadItems::kFinishedFileName)));
    ASSERT_EQ(downloading().items()->size(), 1u);
    const auto record = downloading().items()->front();
    EXPECT_EQ(record->videoDownloadStatus(), kVideoDownloadDownloading);
    EXPECT_TRUE(downloading().isBusy());
    EXPECT_EQ(record->videoPath().value_or(""), documentsFile(std::string(kLesson) + ".pcm"));

    ASSERT_TRUE(runUntil([&] { return record->videoDownloadStatus() == kVideoDownloadFinished; }));
    EXPECT_FALSE(downloading().isBusy());
    EXPECT_TRUE(downloading().items()->empty());
    ASSERT_EQ(finished().items()->size(), 1u);
    EXPECT_EQ(record->videoFileSize(), 912192);
    EXPECT_EQ(core::FileSizes().of(*record->videoPath()), 912192);
    EXPECT_EQ(storedIds(DWDownloadItems::kFinishedFileName), std::vector<std::string>{kLesson});
    EXPECT_TRUE(storedIds(DWDownloadItems::kDownloadingFileName).empty());
    EXPECT_EQ(screen->sortedItemsfinishDict().sectionCount(), 1);
    EXPECT_EQ(screen->sortedItemsDict().sectionCount(), 0);

    // The same lesson again only shows the finished list; a finished row plays its file.
    auto again = std::make_shared<DWOfflineViewController>();
    again->setVideoId(kLesson);
    m_nav->pushViewController(again, false);
    settle();
    EXPECT_EQ(again->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(finished().items()->size(), 1u);
    EXPECT_TRUE(downloading().items()->empty());
    again->videoDownloadFinishStatusButtonAction(*std::make_shared<DownloadBtn>());
    auto player = topAs<DWCustomPlayerViewController>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->videoLocalPath(), *record->videoPath());
    EXPECT_TRUE(player->hidesBottomBarWhenPushed());
}

TEST_F(OfflineScreenTest, PauseKeepsTheBytesAndAResumeGoesOnFromThem) {
    auto screen = open(kThrottled);
    const auto record = downloading().items()->front();
    ASSERT_TRUE(runUntil([&] { return record->videoDownloadedSize() > 0; }));
    tapStatus(*screen, {0, 0});
    EXPECT_EQ(record->videoDownloadStatus(), kVideoDownloadPaused);
    EXPECT_FALSE(downloading().isBusy());
    const std::int64_t kept = record->videoDownloadedSize();
    core::RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_EQ(record->videoDownloadedSize(), kept) << "nothing moves after a pause";
    EXPECT_EQ(core::FileSizes().of(*record->videoPath()), kept);
    auto cell = std::dynamic_pointer_cast<DWOfflineTableViewCell>(
        screen->downloadingTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->statusButton->currentBackgroundImage()->name(), "download_icon@2x");
    EXPECT_TRUE(cell->percentLabel->isHidden());

    // Waiting again, it resumes at the next tick by a range from its bytes.
    ASSERT_TRUE(server().setVideoKnob(kThrottled, "up"));
    clearRequestLog();
    tapStatus(*screen, {0, 0});
    EXPECT_EQ(record->videoDownloadStatus(), kVideoDownloadWaiting);
    screen->timerHandler();
    EXPECT_EQ(record->videoDownloadStatus(), kVideoDownloadDownloading);
    ASSERT_TRUE(runUntil([&] { return record->videoDownloadStatus() == kVideoDownloadFinished; }));
    const auto asked = requestsTo("video/download");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].range, "bytes=" + std::to_string(kept) + "-");
    EXPECT_EQ(core::FileSizes().of(*record->videoPath()), 2166192);
}

TEST_F(OfflineScreenTest, TheCellShowsSizesInMebibytesAndTheRecordsOwnPercentage) {
    auto record = item(kLesson, kVideoDownloadDownloading);
    record->setVideoDownloadedSize(5242880);
    record->setVideoFileSize(10485760);
    record->setVideoDownloadProgress(0.5f);
    DWOfflineTableViewCell cell(DWOfflineTableViewCell::kReuseIdentifier);
    cell.setupCell(*record);
    EXPECT_EQ(cell.progressLabel->text(), "5.0M/10.0M");
    EXPECT_EQ(cell.percentLabel->text(), "50%");
    EXPECT_FALSE(cell.percentLabel->isHidden());
    EXPECT_FLOAT_EQ(cell.progressView->progress(), 0.5f);
    EXPECT_FALSE(cell.statusButton->currentBackgroundImage()) << "downloading shows only the ring";

    // Reused for another record, it shows that one's percentage, never the former one's.
    auto other = item(kThrottled, kVideoDownloadWaiting);
    other->setVideoDownloadProgress(0.25f);
    cell.setupCell(*other);
    EXPECT_EQ(cell.percentLabel->text(), "25%");
    EXPECT_EQ(cell.statusButton->currentBackgroundImage()->name(), "delay_icon@2x");

    record->setVideoDownloadStatus(kVideoDownloadFinished);
    DWOfflineTableViewCell done(DWOfflineTableViewCell::kReuseIdentifier, true);
    done.setupCell(*record);
    EXPECT_EQ(done.progressLabel->text(), "10.0M");
    EXPECT_FALSE(done.progressView);
    EXPECT_EQ(done.statusButton->currentBackgroundImage()->name(), "player_icon@2x.png");
}

TEST_F(OfflineScreenTest, SectionsKeepTheOrderTheirTextsCameInAndADeletionTakesOnlyItsRecordAndFile) {
    for (const char* id : {"A1", "B1", "A2"}) {
        auto record = item(id, kVideoDownloadFinished, id[0] == 'A' ? "会计-实务" : "证券-法规");
        record->setVideoPath(documentsFile(std::string(id) + ".pcm"));
        core::writeFileAtomically(*record->videoPath(), "video");
        finished().items()->push_back(record);
    }
    auto screen = open();
    const auto& groups = screen->sortedItemsfinishDict();
    ASSERT_EQ(groups.sectionCount(), 2);
    EXPECT_EQ(groups.sectionText(0), "会计-实务");
    EXPECT_EQ(groups.sectionText(1), "证券-法规");
    EXPECT_EQ(groups.rowCount(0), 2);

    // A swipe on the row of the second section, and its Delete button.
    auto table = screen->downloadFinishTableView();
    ASSERT_TRUE(table->swipeToDelete({1, 0}));
    ASSERT_TRUE(table->deleteButton());
    EXPECT_EQ(table->deleteButton()->currentTitle(), "Delete");
    ASSERT_TRUE(ui::query::tap(table->deleteButton()));
    EXPECT_FALSE(core::fileExists(documentsFile("B1.pcm")));
    EXPECT_TRUE(core::fileExists(documentsFile("A1.pcm")));
    EXPECT_TRUE(core::fileExists(documentsFile("A2.pcm")));
    EXPECT_EQ(storedIds(DWDownloadItems::kFinishedFileName), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_FALSE(core::fileExists(documentsFile(DWDownloadItems::kDownloadingFileName)));
    EXPECT_EQ(groups.sectionCount(), 1);

    // A row whose record another screen has moved meanwhile deletes nothing.
    auto stale = finished().items()->front();
    finished().items()->erase(finished().items()->begin());
    ASSERT_TRUE(table->swipeToDelete({0, 0}));
    ASSERT_TRUE(table->tapDeleteButton());
    EXPECT_TRUE(core::fileExists(documentsFile("A1.pcm")));
    EXPECT_EQ(finished().items()->size(), 1u);
}

// Faults of the Parts built soundly: each with the smallest lists that show it.
TEST_F(OfflineScreenTest, NoStepTouchesAFileAnotherRecordNamesOrAPathOutsideDocuments) {
    // A finished record and a failed one of the same lesson name the same file.
    const std::string shared = documentsFile(std::string(kLesson) + ".pcm");
    core::writeFileAtomically(shared, "a whole lesson");
    auto done = item(kLesson, kVideoDownloadFinished);
    done->setVideoPath(shared);
    finished().items()->push_back(done);
    auto failed = item(kLesson, kVideoDownloadFailed);
    failed->setVideoPath(shared);
    downloading().items()->push_back(failed);
    auto screen = open();

    tapStatus(*screen, {0, 0});
    EXPECT_EQ(failed->videoDownloadStatus(), kVideoDownloadFailed) << "the restart is refused";
    EXPECT_FALSE(failed->downloader());
    EXPECT_EQ(core::readWholeFile(shared).value_or(""), "a whole lesson");
    screen->segmentedControl()->tapSegment(1);
    ASSERT_TRUE(screen->downloadingTableView()->swipeToDelete({0, 0}));
    ASSERT_TRUE(screen->downloadingTableView()->tapDeleteButton());
    EXPECT_TRUE(downloading().items()->empty());
    EXPECT_EQ(core::readWholeFile(shared).value_or(""), "a whole lesson");

    // Video ids and definitions that would name no plain file in Documents fail as a download does.
    struct Case {
        const char* videoId;
        std::optional<std::string> definition;
    } cases[] = {{"../escape", std::nullopt}, {"a/b", std::nullopt}, {"", std::nullopt}, {"V", "../x"}};
    for (const Case& c : cases) {
        auto record = item(c.videoId, kVideoDownloadWaiting);
        record->setDefinition(c.definition);
        downloading().items()->assign({record});
        downloading().setIsBusy(false);
        screen->loadDownloadItems();
        screen->timerHandler();
        EXPECT_EQ(record->videoDownloadStatus(), kVideoDownloadFailed) << c.videoId;
        EXPECT_FALSE(downloading().isBusy());
        EXPECT_FALSE(record->videoPath());
    }
    EXPECT_FALSE(core::fileExists(core::Sandbox::home() + "/escape.pcm"));
}

TEST_F(OfflineScreenTest, AfterAnAccountSwitchALessonIsQueuedIntoNewListsTheApplicationTakes) {
    m_app->setDownloadingItems(nullptr);
    m_app->setDownloadFinishItems(nullptr);
    auto screen = open(kThrottled);
    ASSERT_TRUE(m_app->downloadingItems() && m_app->downloadFinishItems());
    EXPECT_EQ(m_app->downloadingItems(), screen->downloadingItems());
    ASSERT_EQ(downloading().items()->size(), 1u);
    EXPECT_EQ(downloading().items()->front()->videoDownloadStatus(), kVideoDownloadDownloading);
    EXPECT_EQ(storedIds(DWDownloadItems::kDownloadingFileName), std::vector<std::string>{kThrottled});

    // Dropped again by another switch, the screen's pause hands nothing back.
    m_app->setDownloadingItems(nullptr);
    m_app->setDownloadFinishItems(nullptr);
    tapStatus(*screen, {0, 0});
    EXPECT_FALSE(m_app->downloadingItems());
    EXPECT_FALSE(m_app->downloadFinishItems());
}

TEST_F(OfflineScreenTest, ActivationLeavesARunningTransferAlone) {
    auto screen = open(kThrottled);
    const auto record = downloading().items()->front();
    const auto downloader = record->downloader();
    ASSERT_TRUE(downloader);
    ui::Application::shared().resignActive();
    ui::Application::shared().becomeActive();
    EXPECT_EQ(screen->downloadingItems(), m_app->downloadingItems());
    EXPECT_EQ(record->videoDownloadStatus(), kVideoDownloadDownloading);
    EXPECT_EQ(record->downloader(), downloader);
    EXPECT_TRUE(downloading().isBusy()) << "no second transfer starts";
    screen->timerHandler();
    EXPECT_EQ(record->downloader(), downloader);
}

} // namespace
