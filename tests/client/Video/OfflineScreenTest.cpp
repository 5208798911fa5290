#include "LessonFixture.h"

#include "client/App/PersonViewController.h"
#include "client/Video/DWCustomPlayerViewController.h"
#include "client/Video/DWOfflineTableViewCell.h"
#include "client/Video/DWOfflineViewController.h"
#include "platform/core/FileUtil.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/FetchSync.h"
#include "platform/net/Reachability.h"
#include "platform/services/VideoDownloader.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {

constexpr const char* kLesson = "8F3A1C2B7D6E4F5098A1B2C3D4E5F601";    // 912,192 bytes
constexpr const char* kThrottled = "8F3A1C2B7D6E4F5098A1B2C3D4E5F602"; // 2,166,192 bytes
constexpr const char* kThird = "8F3A1C2B7D6E4F5098A1B2C3D4E5F603";
constexpr const char* kSection = "证券全程班-金融市场基础知识";

std::string documentsFile(const std::string& name) {
    return core::Sandbox::documents() + "/" + name;
}

// Writes bytes over the file's own at an offset, as damage in place would.
void overwrite(const std::string& file, std::streamoff at, const std::string& bytes) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(at);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A checks file forged to say the file at path, as it is now, is the whole video videoId: the look it
// keeps of a file is its size, the times its bytes and its entry last changed, and its inode.
void forgeCheck(const std::string& path, const std::string& videoId) {
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    auto nanoseconds = [](const timespec& time) {
        return std::to_string(static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec);
    };
    const std::string stamp = std::to_string(static_cast<long long>(info.st_size)) + " " +
                              nanoseconds(info.st_mtim) + " " + nanoseconds(info.st_ctim) + " " +
                              std::to_string(static_cast<unsigned long long>(info.st_ino));
    const core::Value store(core::Value::Object{
        {path,
         core::Value(core::Value::Object{{"stamp", core::Value(stamp)}, {"vid", core::Value(videoId)}})}});
    ASSERT_TRUE(
        core::PropertyList::writeFile(core::Sandbox::library() + "/" + DWDownloadItems::kVideoChecksFileName,
                                      store, core::PropertyList::Format::Binary));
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
    void TearDown() override {
        core::clearReadFaultsForTesting();
        net::Reachability::setNetworkStatus(net::Reachability::ReachableViaWiFi);
        LessonTest::TearDown();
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

    // The bytes of the two list files (nothing for one that is not there), as a process ended now
    // would leave them, and putting them back so.
    using ListFiles = std::map<std::string, std::optional<std::string>>;
    static ListFiles listFiles() {
        ListFiles files;
        for (const char* name : {DWDownloadItems::kDownloadingFileName, DWDownloadItems::kFinishedFileName})
            files[name] = core::readWholeFile(documentsFile(name));
        return files;
    }
    static void putBack(const ListFiles& files) {
        for (const auto& [name, bytes] : files)
            if (bytes)
                core::writeFileAtomically(documentsFile(name), *bytes);
            else
                core::removeFile(documentsFile(name));
    }

    // The next start of the application over the same home: the lists read from their files.
    void activateFromFiles() {
        m_app->setDownloadingItems(nullptr);
        m_app->setDownloadFinishItems(nullptr);
        m_app->didBecomeActive(ui::Application::shared());
    }

    // A start after the lesson kLesson was downloaded and its file's bytes changed where none of its
    // times show it (below the file system), its kept check still saying it is whole: the start lists it
    // under 已缓存, and the player, which verifies what it plays, refuses it.
    void startWithALessonThePlayerRefuses() {
        const std::string file = documentsFile(std::string(kLesson) + ".pcm");
        {
            auto screen = open(kLesson);
            ASSERT_TRUE(runUntil([&] { return finished().items()->size() == 1; }));
        }
        overwrite(file, core::MediaHeader::kHeaderSize + 10, "x");
        ASSERT_NO_FATAL_FAILURE(forgeCheck(file, kLesson));
        activateFromFiles();
    }

    // The record tells the bytes its file holds, and the row that shows it tells the same.
    static void expectTellsTheDisk(const DWDownloadItem& record, const DWOfflineViewController& screen) {
        const std::int64_t onDisk =
            record.videoPath() ? core::FileSizes().of(*record.videoPath()).value_or(-1) : 0;
        EXPECT_EQ(record.videoDownloadedSize(), onDisk);
        const float share = record.videoFileSize() > 0
                                ? static_cast<float>(onDisk) / static_cast<float>(record.videoFileSize())
                                : 0.0f;
        EXPECT_FLOAT_EQ(record.videoDownloadProgress(), share);
        const auto row = screen.sortedItemsDict().indexPathOf(record);
        ASSERT_TRUE(row);
        auto cell = std::dynamic_pointer_cast<DWOfflineTableViewCell>(
            screen.downloadingTableView()->cellForRowAtIndexPath(*row));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->progressLabel->text(), DWOfflineTableViewCell::sizeText(record));
        EXPECT_EQ(cell->percentLabel->text(), DWOfflineTableViewCell::percentText(share));
        EXPECT_FLOAT_EQ(cell->progressView->progress(), share);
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
    EXPECT_FALSE(core::pathStatus(documentsFile(DWDownloadItems::kFinishedFileName)).exists());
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
    EXPECT_FALSE(core::pathStatus(documentsFile("B1.pcm")).exists());
    EXPECT_TRUE(core::pathStatus(documentsFile("A1.pcm")).exists());
    EXPECT_TRUE(core::pathStatus(documentsFile("A2.pcm")).exists());
    EXPECT_EQ(storedIds(DWDownloadItems::kFinishedFileName), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_FALSE(core::pathStatus(documentsFile(DWDownloadItems::kDownloadingFileName)).exists());
    EXPECT_EQ(groups.sectionCount(), 1);

    // A row whose record another screen has moved meanwhile deletes nothing.
    auto stale = finished().items()->front();
    finished().items()->erase(finished().items()->begin());
    ASSERT_TRUE(table->swipeToDelete({0, 0}));
    ASSERT_TRUE(table->tapDeleteButton());
    EXPECT_TRUE(core::pathStatus(documentsFile("A1.pcm")).exists());
    EXPECT_EQ(finished().items()->size(), 1u);
}

// Roads where a careless step would lose a file: each with the smallest lists that show it.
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
    EXPECT_FALSE(core::pathStatus(core::Sandbox::home() + "/escape.pcm").exists());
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

// A finish stores the finished list before the downloading one. A process ended between the two writes
// (the files put back as they were then) finds the lesson under 已缓存 at its next start, no longer under
// 缓存中, and plays it.
TEST_F(OfflineScreenTest, AProcessEndedBetweenTheTwoWritesOfAFinishKeepsTheLesson) {
    ListFiles between;
    DWDownloadItems::setBetweenWritesHook([&between] { between = listFiles(); });
    open(kLesson);
    const auto record = downloading().items()->front();
    ASSERT_TRUE(runUntil([&] { return record->videoDownloadStatus() == kVideoDownloadFinished; }));
    DWDownloadItems::setBetweenWritesHook(nullptr);
    ASSERT_EQ(between.size(), 2u);
    putBack(between);

    activateFromFiles();
    EXPECT_TRUE(downloading().items()->empty());
    EXPECT_TRUE(storedIds(DWDownloadItems::kDownloadingFileName).empty()) << "the stale copy is written away";
    ASSERT_EQ(finished().items()->size(), 1u);
    const auto& kept = *finished().items()->front();
    EXPECT_EQ(kept.videoId().value_or(""), kLesson);
    EXPECT_EQ(core::FileSizes().of(kept.videoPath().value_or("")), 912192);

    auto screen = open();
    EXPECT_EQ(screen->segmentedControl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(screen->sortedItemsfinishDict().rowCount(0), 1);
    EXPECT_EQ(screen->sortedItemsDict().sectionCount(), 0);
    EXPECT_TRUE(shows("第一节 金融市场概述"));
    DownloadBtn row;
    row.setIndexPath({0, 0});
    screen->videoDownloadFinishStatusButtonAction(row);
    auto player = topAs<DWCustomPlayerViewController>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->videoLocalPath(), *kept.videoPath());
}

// A finish whose finished list cannot be written (its path taken by a folder, as a full disk would
// refuse it) leaves the lesson in the downloading file with the file and size its transfer knew; a later
// write that succeeds stores the finish. A process ended before that finds the lesson under 已缓存 at its
// next start, its whole file kept while the queue runs with the video host unreachable; so does one whose
// record was stored before its transfer began (no path: the file of its video id), and one queued again
// after its list was lost.
TEST_F(OfflineScreenTest, ALessonFinishedWhileItsFinishCannotBeStoredIsFinishedByTheNextStart) {
    const std::string blocked = documentsFile(DWDownloadItems::kFinishedFileName);
    const std::string video = documentsFile(std::string(kLesson) + ".pcm");
    const auto served = net::fetchSync(server().baseUrl() + "video/media/" + kLesson + "/10.pcm")
                            .body; // the download's quality
    ASSERT_EQ(served.size(), 912192u);
    std::filesystem::create_directory(blocked);
    {
        auto screen = open(kLesson);
        const auto record = downloading().items()->front();
        ASSERT_TRUE(runUntil([&] { return record->videoDownloadStatus() == kVideoDownloadFinished; }));
        EXPECT_EQ(screen->sortedItemsfinishDict().rowCount(0), 1) << "shown finished as before";
    }
    std::filesystem::remove(blocked);
    const ListFiles left = listFiles();
    const DWDownloadItems stored(DWDownloadItems::kDownloadingFileName);
    ASSERT_EQ(stored.items()->size(), 1u);
    EXPECT_EQ(stored.items()->front()->videoPath().value_or(""), video);
    EXPECT_EQ(stored.items()->front()->videoFileSize(), 912192);

    // The next write, of whichever list, stores the finish.
    m_app->writeDownloadLists(ChangedLists::Downloading);
    EXPECT_EQ(storedIds(DWDownloadItems::kFinishedFileName), std::vector<std::string>{kLesson});
    EXPECT_TRUE(storedIds(DWDownloadItems::kDownloadingFileName).empty());

    auto restart = [&](const std::string& queued) {
        ASSERT_TRUE(server().setVideoKnob(kLesson, "down"));
        activateFromFiles();
        auto screen = open(queued);
        screen->segmentedControl()->tapSegment(1);
        for (int tick = 0; tick < 3; ++tick)
            advance(1);
        settle();
        EXPECT_TRUE(downloading().items()->empty());
        EXPECT_FALSE(downloading().isBusy()) << "the queue is free for the next lesson";
        EXPECT_EQ(screen->sortedItemsDict().sectionCount(), 0);
        ASSERT_EQ(finished().items()->size(), 1u);
        EXPECT_EQ(finished().items()->front()->videoPath().value_or(""), video);
        EXPECT_EQ(finished().items()->front()->videoDownloadStatus(), kVideoDownloadFinished);
        EXPECT_EQ(screen->sortedItemsfinishDict().rowCount(0), 1);
        EXPECT_TRUE(core::readWholeFile(video) == served) << "the whole file is kept";
        EXPECT_EQ(storedIds(DWDownloadItems::kFinishedFileName), std::vector<std::string>{kLesson});
    };
    {
        SCOPED_TRACE("stored as its transfer knew it");
        putBack(left);
        restart("");
    }
    {
        SCOPED_TRACE("stored before its transfer began");
        DWDownloadItems early;
        early.items()->push_back(item(kLesson, kVideoDownloadDownloading));
        ASSERT_TRUE(early.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
        core::removeFile(documentsFile(DWDownloadItems::kFinishedFileName));
        restart("");
    }
    {
        SCOPED_TRACE("queued again after its list was lost");
        core::writeFileAtomically(documentsFile(DWDownloadItems::kFinishedFileName), "damaged");
        restart(kLesson);
    }
}

// Whenever a transfer begins again from zero the record says so at once, in the row and in the next
// write of its list; after any restart the row's ring, percentage and sizes tell the bytes on disk.
TEST_F(OfflineScreenTest, AfterARestartTheRowTellsTheBytesOnDisk) {
    const std::string file = documentsFile(std::string(kThrottled) + ".pcm");
    constexpr std::int64_t kWhole = 2166192;
    constexpr std::int64_t kPart = 1018110; // 47%
    auto partial = [&](VideoDownloadStatus status) {
        core::writeFileAtomically(file, std::string(static_cast<std::size_t>(kPart), 'v'));
        auto record = item(kThrottled, status);
        record->setVideoPath(file);
        record->setVideoFileSize(kWhole);
        record->takeDownloadedSize(kPart);
        return record;
    };
    auto begunAgain = [&](const DWDownloadItem& record, const DWOfflineViewController& screen) {
        EXPECT_EQ(record.videoDownloadStatus(), kVideoDownloadDownloading);
        EXPECT_EQ(record.videoDownloadedSize(), 0);
        EXPECT_EQ(record.videoDownloadProgress(), 0.0f);
        const auto cell = std::dynamic_pointer_cast<DWOfflineTableViewCell>(
            screen.downloadingTableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->progressLabel->text(), "0.0M/2.1M");
        EXPECT_EQ(cell->percentLabel->text(), " 0%");
    };

    {
        SCOPED_TRACE("the next start, which begins the file again");
        DWDownloadItems stored;
        stored.items()->push_back(partial(kVideoDownloadWaiting));
        stored.items()->front()->setVideoDownloadProgress(0.6f); // as the last write had it
        ASSERT_TRUE(stored.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
        activateFromFiles();
        // Read back it tells the file; paused by the activation, its button queues it again.
        auto screen = open();
        const auto record = downloading().items()->front();
        expectTellsTheDisk(*record, *screen);
        tapStatus(*screen, {0, 0});
        screen->timerHandler();
        begunAgain(*record, *screen);
        m_app->writeDownloadLists(ChangedLists::Downloading);
        const auto written =
            core::KeyedArchive::unarchiveFile(documentsFile(DWDownloadItems::kDownloadingFileName));
        ASSERT_TRUE(written);
        EXPECT_EQ((*written)[0]["videoDownloadedSize"].integerValue(), 0);
        EXPECT_EQ((*written)[0]["videoDownloadProgress"].doubleValue(), 0.0);
        tapStatus(*screen, {0, 0}); // paused: it tells what the new start wrote
        expectTellsTheDisk(*record, *screen);
    }
    {
        SCOPED_TRACE("a failed row restarted with its button");
        downloading().items()->assign({partial(kVideoDownloadFailed)});
        auto screen = open();
        const auto record = downloading().items()->front();
        tapStatus(*screen, {0, 0});
        begunAgain(*record, *screen);
        tapStatus(*screen, {0, 0});
        expectTellsTheDisk(*record, *screen);
    }
    {
        SCOPED_TRACE("a waiting row with bytes on disk, begun again and paused by its button");
        // Two records: a single waiting one would start as the screen loads.
        downloading().items()->assign({partial(kVideoDownloadWaiting), item("B1", kVideoDownloadPaused)});
        downloading().setIsBusy(true);
        auto screen = open();
        const auto record = downloading().items()->front();
        tapStatus(*screen, {0, 0});
        EXPECT_EQ(record->videoDownloadStatus(), kVideoDownloadPaused);
        expectTellsTheDisk(*record, *screen);
    }
    {
        SCOPED_TRACE("a resume the server answers with the whole file");
        downloading().items()->clear();
        downloading().setIsBusy(false);
        auto screen = open(kThrottled);
        const auto record = downloading().items()->front();
        ASSERT_TRUE(runUntil([&] { return record->videoDownloadedSize() > 0; }));
        tapStatus(*screen, {0, 0});
        expectTellsTheDisk(*record, *screen);
        const std::int64_t before = record->videoDownloadedSize();
        ASSERT_TRUE(server().setVideoKnob(kThrottled, "ignore-range"));
        tapStatus(*screen, {0, 0});
        screen->timerHandler();
        ASSERT_TRUE(runUntil([&] { return record->videoDownloadedSize() != before; }));
        tapStatus(*screen, {0, 0});
        expectTellsTheDisk(*record, *screen);
    }
    {
        SCOPED_TRACE("a file longer than the size its record knows");
        DWDownloadItems stored;
        stored.items()->push_back(partial(kVideoDownloadWaiting)); // paused by the activation
        stored.items()->front()->setVideoFileSize(kPart);
        core::writeFileAtomically(file, std::string(static_cast<std::size_t>(kWhole), 'v'));
        ASSERT_TRUE(stored.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
        activateFromFiles();
        auto screen = open();
        const auto cell = std::dynamic_pointer_cast<DWOfflineTableViewCell>(
            screen->downloadingTableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->progressLabel->text(), "1.0M/1.0M") << "never more received than the total";
    }
}

// A finished lesson whose file cannot play, whatever befell it after its finish, is shown failed at the
// next start with the queue ticking, not under 已缓存 with the play icon, and is never dropped: its
// row's button downloads it again, and it plays.
TEST_F(OfflineScreenTest, AFinishedLessonThatCannotPlayIsShownFailedAtTheNextStartAndDownloadsAgain) {
    const std::string file = documentsFile(std::string(kLesson) + ".pcm");
    constexpr std::streamoff kHeader = core::MediaHeader::kHeaderSize;
    struct Case {
        const char* damage;
        std::function<void()> apply;
    };
    const Case cases[] = {
        // First, on the file as its download left it: the length and the header are right.
        {"three payload bytes changed",
         [&] {
             overwrite(file, kHeader + 10, "x");
             overwrite(file, kHeader + 400000, "y");
             overwrite(file, 912191, "z");
         }},
        {"truncated", [&] { std::filesystem::resize_file(file, 500000); }},
        {"emptied", [&] { std::filesystem::resize_file(file, 0); }},
        {"removed", [&] { std::filesystem::remove(file); }},
        {"its header damaged", [&] { overwrite(file, 0, "VTMEDIA9"); }},
    };
    {
        auto screen = open(kLesson);
        ASSERT_TRUE(runUntil([&] { return finished().items()->size() == 1; }));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        c.apply();
        activateFromFiles();
        auto screen = open();
        EXPECT_EQ(screen->sortedItemsfinishDict().sectionCount(), 0) << "not under 已缓存";
        ASSERT_EQ(downloading().items()->size(), 1u);
        const auto record = downloading().items()->front();
        EXPECT_EQ(record->videoId().value_or(""), kLesson);
        EXPECT_EQ(record->titleStr().value_or(""), "第一节 金融市场概述");
        advance(3);
        EXPECT_EQ(record->videoDownloadStatus(), kVideoDownloadFailed)
            << "the queue leaves it to the student";
        const auto cell = std::dynamic_pointer_cast<DWOfflineTableViewCell>(
            screen->downloadingTableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->statusButton->currentBackgroundImage()->name(), "error@2x.png");
        EXPECT_EQ(storedIds(DWDownloadItems::kDownloadingFileName), std::vector<std::string>{kLesson});
        EXPECT_TRUE(storedIds(DWDownloadItems::kFinishedFileName).empty());

        tapStatus(*screen, {0, 0});
        ASSERT_TRUE(runUntil([&] { return record->videoDownloadStatus() == kVideoDownloadFinished; }));
        EXPECT_EQ(core::FileSizes().of(file), 912192);
        screen->videoDownloadFinishStatusButtonAction(*std::make_shared<DownloadBtn>());
        auto player = topAs<DWCustomPlayerViewController>();
        ASSERT_TRUE(player);
        ASSERT_TRUE(runUntil([&] {
            return player->player()->duration() > 0 || player->videoStatusLabel()->text() == "加载失败";
        }));
        advance(3);
        EXPECT_NE(player->videoStatusLabel()->text(), "加载失败");
        EXPECT_EQ(player->currentPlaybackTimeLabel()->text(), "00:00:03");
        m_nav->popViewController(false);
        settle();
    }
}

// One read error (a failing device's EIO) while a start checks a finished lesson's whole file says
// nothing of its bytes: the lesson stays under 已缓存 and in its list's file. The next start reads the
// file again and finds what did change meanwhile.
TEST_F(OfflineScreenTest, AReadErrorWhileAStartChecksAFinishedLessonLeavesItUnderItsList) {
    const std::string file = documentsFile(std::string(kLesson) + ".pcm");
    {
        auto screen = open(kLesson);
        ASSERT_TRUE(runUntil([&] { return finished().items()->size() == 1; }));
    }
    core::failReadsForTesting(std::string(kLesson) + ".pcm", EIO, 1);
    activateFromFiles();
    EXPECT_TRUE(core::readFile(file).read()) << "the start's check met the read error";
    auto screen = open();
    EXPECT_EQ(screen->sortedItemsfinishDict().rowCount(0), 1) << "under 已缓存";
    EXPECT_TRUE(downloading().items()->empty());
    EXPECT_EQ(storedIds(DWDownloadItems::kFinishedFileName), std::vector<std::string>{kLesson});
    EXPECT_TRUE(storedIds(DWDownloadItems::kDownloadingFileName).empty());

    overwrite(file, core::MediaHeader::kHeaderSize + 10, "x");
    activateFromFiles();
    EXPECT_TRUE(finished().items()->empty());
    ASSERT_EQ(downloading().items()->size(), 1u);
    EXPECT_EQ(downloading().items()->front()->videoDownloadStatus(), kVideoDownloadFailed);
}

// One read error on the finished list's file at a start says nothing of what it holds: in that run the
// file is neither set aside nor written over, whatever the run writes (a lesson queued, a resignation),
// and the videos it names stay; the next start lists its lessons under 已缓存 again.
TEST_F(OfflineScreenTest, AReadErrorOnTheFinishedListAtAStartLosesNoLesson) {
    {
        auto screen = open(kLesson);
        ASSERT_TRUE(runUntil([&] { return finished().items()->size() == 1; }));
    }
    const std::string list = documentsFile(DWDownloadItems::kFinishedFileName);
    const auto stored = core::readWholeFile(list);
    ASSERT_TRUE(stored);
    core::failReadsForTesting(DWDownloadItems::kFinishedFileName, EIO, 1);
    activateFromFiles();
    EXPECT_TRUE(finished().items()->empty()) << "this run cannot tell what the file holds";

    downloading().items()->push_back(item(kThird, kVideoDownloadPaused));
    m_app->writeDownloadLists(ChangedLists::Downloading);
    EXPECT_EQ(storedIds(DWDownloadItems::kDownloadingFileName), std::vector<std::string>{kThird});
    m_app->willResignActive(ui::Application::shared());
    EXPECT_EQ(core::readWholeFile(list), stored) << "not written over";
    EXPECT_FALSE(core::pathStatus(list + ".corrupt").exists()) << "not set aside";
    EXPECT_EQ(core::FileSizes().of(documentsFile(std::string(kLesson) + ".pcm")), 912192);

    activateFromFiles();
    EXPECT_EQ(storedIds(DWDownloadItems::kFinishedFileName), std::vector<std::string>{kLesson});
    auto screen = open();
    EXPECT_EQ(screen->sortedItemsfinishDict().rowCount(0), 1) << "under 已缓存 again";
    EXPECT_TRUE(shows("第一节 金融市场概述"));
}

// A run whose start could not read the finished list cannot write it either, and goes on: the lessons
// the student downloads in it, one after the other, are listed under 已缓存 at the next start, their
// files kept, beside the lessons the unread file held; one the student deleted in that run stays
// deleted, and one whose file was cut since is under 缓存中, to download again.
TEST_F(OfflineScreenTest, LessonsDownloadedInARunThatCouldNotReadTheFinishedListAreListedAtTheNextStart) {
    {
        auto screen = open(kLesson);
        ASSERT_TRUE(runUntil([&] { return finished().items()->size() == 1; }));
    }
    core::failReadsForTesting(DWDownloadItems::kFinishedFileName, EIO, 1);
    activateFromFiles();
    ASSERT_TRUE(finished().items()->empty());
    ASSERT_TRUE(server().setVideoKnob(kThrottled, "rate=5000000"));
    const std::string deleted = "8F3A1C2B7D6E4F5098A1B2C3D4E5F604";
    for (const std::string& id : {std::string(kThrottled), deleted, std::string(kThird)}) {
        SCOPED_TRACE(id);
        auto screen = open(id, "第" + id + "讲");
        ASSERT_TRUE(runUntil(
            [&] { return !finished().items()->empty() && finished().items()->front()->videoId() == id; }));
    }
    {
        auto screen = open();
        const auto row = screen->sortedItemsfinishDict().indexPathOf(*finished().items()->at(1));
        ASSERT_TRUE(row);
        ASSERT_TRUE(screen->downloadFinishTableView()->swipeToDelete(*row));
        ASSERT_TRUE(screen->downloadFinishTableView()->tapDeleteButton());
        ASSERT_FALSE(core::pathStatus(documentsFile(deleted + ".pcm")).exists());
    }
    m_app->willResignActive(ui::Application::shared());
    std::filesystem::resize_file(documentsFile(std::string(kThrottled) + ".pcm"), 1000);

    activateFromFiles();
    EXPECT_EQ(storedIds(DWDownloadItems::kFinishedFileName), (std::vector<std::string>{kThird, kLesson}));
    for (const char* id : {kLesson, kThird})
        EXPECT_FALSE(services::VideoDownloader::videoFileFault(documentsFile(std::string(id) + ".pcm"), id))
            << id;
    ASSERT_EQ(storedIds(DWDownloadItems::kDownloadingFileName), std::vector<std::string>{kThrottled});
    auto screen = open();
    EXPECT_EQ(screen->sortedItemsfinishDict().rowCount(0), 2);
    ASSERT_EQ(states(), std::vector<VideoDownloadStatus>{kVideoDownloadPaused});
    screen->segmentedControl()->tapSegment(1);
    tapStatus(*screen, {0, 0});
    advance(1);
    ASSERT_TRUE(runUntil([&] { return finished().items()->size() == 3; }));
    EXPECT_FALSE(services::VideoDownloader::videoFileFault(documentsFile(std::string(kThrottled) + ".pcm"),
                                                           kThrottled));
}

// A start that cannot look at a list's file or at a finished lesson's file (the system answers a failing
// device's EIO when asked what lies there) cannot tell what is there: it empties no list for good,
// deletes no file as unlisted and marks no lesson failed, and its end writes nothing over what it could
// not read. The next start lists every lesson as before, with its file.
TEST_F(OfflineScreenTest, AStartThatCannotLookAtAListOrALessonsFileLosesNothing) {
    for (const char* id : {kLesson, kThird}) {
        auto screen = open(id, std::string("第") + id + "讲");
        ASSERT_TRUE(runUntil(
            [&] { return !finished().items()->empty() && finished().items()->front()->videoId() == id; }));
    }
    const std::string partial = documentsFile(std::string(kThrottled) + ".pcm");
    {
        auto screen = open(kThrottled, "第二节 全球金融体系");
        screen->segmentedControl()->tapSegment(1);
        const auto record = downloading().items()->front();
        ASSERT_TRUE(runUntil([&] { return record->videoDownloadedSize() > 0; }));
        tapStatus(*screen, {0, 0});
        ASSERT_EQ(record->videoDownloadStatus(), kVideoDownloadPaused);
    }
    m_app->willResignActive(ui::Application::shared());
    const auto partialSize = core::FileSizes().of(partial);
    ASSERT_GT(partialSize.value_or(0), 0);

    struct Case {
        const char* what;
        std::string path;
        int looks; // how many looks at it fail
    };
    const Case cases[] = {
        {"the finished list's file", DWDownloadItems::kFinishedFileName, 1},
        {"the downloading list's file", DWDownloadItems::kDownloadingFileName, 1},
        // The first look only sizes what its row would show: every look in that start fails.
        {"a finished lesson's file", std::string(kLesson) + ".pcm", 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::failStatsForTesting(c.path, EIO, c.looks);
        activateFromFiles();
        m_app->willResignActive(ui::Application::shared());
        core::clearReadFaultsForTesting();

        activateFromFiles();
        EXPECT_EQ(storedIds(DWDownloadItems::kFinishedFileName), (std::vector<std::string>{kThird, kLesson}));
        EXPECT_EQ(finished().items()->size(), 2u);
        ASSERT_EQ(downloading().items()->size(), 1u);
        EXPECT_EQ(downloading().items()->front()->videoId(), kThrottled);
        EXPECT_NE(downloading().items()->front()->videoDownloadStatus(), kVideoDownloadFailed);
        for (const char* id : {kLesson, kThird})
            EXPECT_FALSE(
                services::VideoDownloader::videoFileFault(documentsFile(std::string(id) + ".pcm"), id))
                << id;
        EXPECT_EQ(core::FileSizes().of(partial), partialSize) << "the part downloaded is kept";
    }
    auto screen = open();
    EXPECT_EQ(screen->sortedItemsfinishDict().rowCount(0), 2) << "both under 已缓存";
}

// A download begun again over a file that cannot be looked at would delete what may be the whole lesson;
// failing it would keep a whole lesson under 缓存中 as failed, start after start. The start pauses it
// instead and leaves the file: the student's tap on its row, or the next start of the application, finds
// the file whole and finishes the lesson without downloading it.
TEST_F(OfflineScreenTest, AStartThatCannotLookAtTheLessonsFileLeavesItForTheNextStart) {
    const std::string video = documentsFile(std::string(kLesson) + ".pcm");
    {
        auto screen = open(kLesson);
        ASSERT_TRUE(runUntil([&] { return finished().items()->size() == 1; }));
    }
    const auto whole = core::readWholeFile(video);
    ASSERT_TRUE(whole);
    ASSERT_TRUE(server().setVideoKnob(kLesson, "down"));
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "the next start" : "a tap on its row");
        // Its list lost, the lesson is queued again while its file cannot be looked at.
        ASSERT_TRUE(core::writeFileAtomically(documentsFile(DWDownloadItems::kFinishedFileName), "damaged"));
        activateFromFiles();
        ASSERT_TRUE(finished().items()->empty());
        core::failStatsForTesting(std::string(kLesson) + ".pcm", EIO, 1000);
        auto screen = open(kLesson);
        for (int tick = 0; tick < 3; ++tick)
            advance(1);
        settle();
        EXPECT_EQ(states(), std::vector<VideoDownloadStatus>{kVideoDownloadPaused});
        EXPECT_FALSE(downloading().isBusy()) << "the queue goes on with the other lessons";
        EXPECT_TRUE(core::readWholeFile(video) == whole) << "the file is left as it is";

        core::clearReadFaultsForTesting();
        if (restart) {
            m_app->willResignActive(ui::Application::shared());
            activateFromFiles();
        } else {
            tapStatus(*screen, {0, 0});
            advance(1);
            settle();
        }
        EXPECT_TRUE(downloading().items()->empty());
        ASSERT_EQ(finished().items()->size(), 1u);
        EXPECT_EQ(finished().items()->front()->videoDownloadStatus(), kVideoDownloadFinished);
        EXPECT_TRUE(core::readWholeFile(video) == whole);
    }
}

// A lesson's file whose bytes changed where none of its times show it (below the file system), or whose
// kept check is forged, passes a start's look and is listed under 已缓存; the player, which verifies
// what it plays, cannot play it. That failure shows the lesson failed under 缓存中 at once, drops its
// kept check (the next start reads the file through), and its button downloads it again.
TEST_F(OfflineScreenTest, AFileThePlayerCannotPlayShowsItsLessonFailedWhateverItsKeptCheckSays) {
    const std::string file = documentsFile(std::string(kLesson) + ".pcm");
    const std::string store = core::Sandbox::library() + "/" + DWDownloadItems::kVideoChecksFileName;
    ASSERT_NO_FATAL_FAILURE(startWithALessonThePlayerRefuses());
    auto screen = open();
    ASSERT_EQ(screen->sortedItemsfinishDict().rowCount(0), 1) << "the kept check passes the start";

    screen->videoDownloadFinishStatusButtonAction(*std::make_shared<DownloadBtn>());
    auto player = topAs<DWCustomPlayerViewController>();
    ASSERT_TRUE(player);
    ASSERT_TRUE(runUntil([&] { return player->videoStatusLabel()->text() == "加载失败"; }));
    EXPECT_TRUE(finished().items()->empty());
    ASSERT_EQ(downloading().items()->size(), 1u);
    const auto record = downloading().items()->front();
    EXPECT_EQ(record->videoDownloadStatus(), kVideoDownloadFailed);
    EXPECT_TRUE(storedIds(DWDownloadItems::kFinishedFileName).empty());
    EXPECT_EQ(storedIds(DWDownloadItems::kDownloadingFileName), std::vector<std::string>{kLesson});
    const auto kept = core::PropertyList::readFile(store);
    EXPECT_FALSE(kept && (*kept)[file].isObject()) << "its kept check is dropped";

    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(screen->sortedItemsfinishDict().sectionCount(), 0) << "no longer under 已缓存";
    screen->segmentedControl()->tapSegment(1);
    const auto cell = std::dynamic_pointer_cast<DWOfflineTableViewCell>(
        screen->downloadingTableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->statusButton->currentBackgroundImage()->name(), "error@2x.png");
    tapStatus(*screen, {0, 0});
    ASSERT_TRUE(runUntil([&] { return record->videoDownloadStatus() == kVideoDownloadFinished; }));
    EXPECT_EQ(screen->sortedItemsfinishDict().rowCount(0), 1);
    EXPECT_FALSE(services::VideoDownloader::videoFileFault(file, kLesson)) << "downloaded whole again";
}

// The run ends between the two writes of a refused lesson's move: the next start finds the lesson in
// both lists, reads its file through again rather than trust its old check, and shows it failed.
TEST_F(OfflineScreenTest, ARunEndedWhileAFileThePlayerRefusedIsMovedShowsItFailedAtTheNextStart) {
    const std::string file = documentsFile(std::string(kLesson) + ".pcm");
    const std::string store = core::Sandbox::library() + "/" + DWDownloadItems::kVideoChecksFileName;
    ASSERT_NO_FATAL_FAILURE(startWithALessonThePlayerRefuses());
    // What the disk holds when the process ends right after the first write.
    std::optional<ListFiles> atTheKill;
    std::optional<std::string> storeAtTheKill;
    DWDownloadItems::setBetweenWritesHook([&] {
        DWDownloadItems::setBetweenWritesHook(nullptr);
        atTheKill = listFiles();
        storeAtTheKill = core::readWholeFile(store);
    });
    auto screen = open();
    screen->videoDownloadFinishStatusButtonAction(*std::make_shared<DownloadBtn>());
    auto player = topAs<DWCustomPlayerViewController>();
    ASSERT_TRUE(player);
    ASSERT_TRUE(runUntil([&] { return player->videoStatusLabel()->text() == "加载失败"; }));
    DWDownloadItems::setBetweenWritesHook(nullptr);
    ASSERT_TRUE(atTheKill);

    putBack(*atTheKill);
    if (storeAtTheKill)
        ASSERT_TRUE(core::writeFileAtomically(store, *storeAtTheKill));
    else
        core::removeFile(store);
    activateFromFiles();
    EXPECT_TRUE(finished().items()->empty());
    ASSERT_EQ(downloading().items()->size(), 1u);
    EXPECT_EQ(downloading().items()->front()->videoDownloadStatus(), kVideoDownloadFailed);
}

// A downloaded lesson the player cannot play for a reason of its own (the proxy is down) is read through
// again, found whole and left under 已缓存; the other downloaded lessons' files are not read for it.
TEST_F(OfflineScreenTest, APlayerFailureThatIsNotTheFilesReadsOnlyThatFileAndMovesNothing) {
    ASSERT_TRUE(server().setVideoKnob(kThrottled, "rate=5000000"));
    for (const char* id : {kThrottled, kLesson}) {
        auto screen = open(id, std::string("第") + id + "讲");
        ASSERT_TRUE(runUntil(
            [&] { return !finished().items()->empty() && finished().items()->front()->videoId() == id; }));
    }
    const auto lesson = finished().items()->front();
    const std::string other = documentsFile(std::string(kThrottled) + ".pcm");
    m_app->drmServer()->stop();
    // Were the other lesson's file read, its read would take this failure.
    core::failReadsForTesting(other, EIO, 1);

    auto screen = open();
    DownloadBtn button;
    button.setIndexPath(screen->sortedItemsfinishDict().indexPathOf(*lesson).value());
    screen->videoDownloadFinishStatusButtonAction(button);
    auto player = topAs<DWCustomPlayerViewController>();
    ASSERT_TRUE(player);
    ASSERT_TRUE(runUntil([&] { return player->videoStatusLabel()->text() == "加载失败"; }));
    EXPECT_EQ(finished().items()->size(), 2u);
    EXPECT_TRUE(downloading().items()->empty());
    EXPECT_TRUE(core::readFile(other).failed()) << "the other lesson's file was read through";
}

// The road of a lesson seen once listed nowhere: a relaunch in the middle of its download with the
// network gone, 我的缓存 opened, which begins the download again, and a downloaded lesson played, its
// video service down, while that download finishes. Back on 我的缓存 the lesson is listed under 已缓存
// and no longer under 缓存中, and stored so.
TEST_F(OfflineScreenTest, ALessonThatFinishesWhileAnotherPlaysIsUnderItsListWhenTheScreenShowsAgain) {
    {
        auto screen = open(kLesson);
        ASSERT_TRUE(runUntil([&] { return finished().items()->size() == 1; }));
    }
    {
        auto screen = open(kThrottled, "第二节 全球金融体系");
        const auto record = downloading().items()->front();
        ASSERT_TRUE(runUntil([&] { return record->videoDownloadedSize() > 0; }));
    }
    net::Reachability::setNetworkStatus(net::Reachability::NotReachable);
    m_app->willResignActive(ui::Application::shared());
    activateFromFiles();
    ASSERT_TRUE(server().setVideoKnob(kThrottled, "rate=500000"));
    auto screen = open();
    advance(1);
    const auto record = downloading().items()->front();
    ASSERT_TRUE(record->downloader()) << "the queue began it again";
    ASSERT_TRUE(server().setVideoKnob(kLesson, "down"));
    screen->videoDownloadFinishStatusButtonAction(*std::make_shared<DownloadBtn>());
    ASSERT_TRUE(topAs<DWCustomPlayerViewController>());
    ASSERT_EQ(record->videoDownloadStatus(), kVideoDownloadDownloading) << "it finishes under the player";
    ASSERT_TRUE(runUntil([&] { return record->videoDownloadStatus() == kVideoDownloadFinished; }));

    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(screen->sortedItemsfinishDict().rowCount(0), 2);
    EXPECT_EQ(screen->sortedItemsDict().sectionCount(), 0);
    EXPECT_TRUE(shows("第二节 全球金融体系"));
    EXPECT_EQ(storedIds(DWDownloadItems::kFinishedFileName), (std::vector<std::string>{kThrottled, kLesson}));
}

// After a restart a failed lesson at the head of the queue holds nothing: a lesson queued after it, in
// the stored queue or added then, downloads.
TEST_F(OfflineScreenTest, AFailedLessonAtTheHeadOfARestoredQueueHoldsNothing) {
    const std::string queued[] = {"stored behind it", "added after the start"};
    for (const std::string& road : queued) {
        SCOPED_TRACE(road);
        DWDownloadItems stored;
        stored.items()->push_back(item(kThird, kVideoDownloadFailed));
        if (road == queued[0]) stored.items()->push_back(item(kLesson, kVideoDownloadWaiting));
        ASSERT_TRUE(stored.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
        activateFromFiles();
        auto screen = road == queued[0] ? open() : open(kLesson);
        advance(1);
        ASSERT_EQ(downloading().items()->size(), 2u);
        const auto lesson = (*downloading().items())[1];
        EXPECT_EQ(lesson->videoDownloadStatus(), kVideoDownloadDownloading);
        ASSERT_TRUE(runUntil([&] { return lesson->videoDownloadStatus() == kVideoDownloadFinished; }));
        EXPECT_EQ(downloading().items()->front()->videoDownloadStatus(), kVideoDownloadFailed);
        // The next road starts from nothing.
        finished().items()->clear();
        m_app->writeDownloadLists();
    }
}

// Confirming a switch to another student deletes the video files of the previous student's lists, as
// deleting their rows would (a record without a path, the file of its video id): ".pcm" files in
// Documents, nothing else. A file the new student's lists name is never touched, not
// even by a deletion on an offline screen still open on the previous student's lists.
TEST_F(OfflineScreenTest, ConfirmingAnAccountSwitchDeletesOnlyThePreviousStudentsVideos) {
    const std::string whole = documentsFile(std::string(kLesson) + ".pcm");
    const std::string part = documentsFile(std::string(kThrottled) + ".pcm");
    const std::string outside = core::Sandbox::home() + "/Library/kept.pcm";
    const std::string unnamed = documentsFile("unnamed.pcm");
    const std::string pathless = documentsFile(std::string(kThird) + ".pcm");
    for (const std::string& path : {whole, part, outside, unnamed, pathless})
        core::writeFileAtomically(path, "video");
    auto done = item(kLesson, kVideoDownloadFinished);
    done->setVideoPath(whole);
    finished().items()->push_back(done);
    auto paused = item(kThrottled, kVideoDownloadPaused);
    paused->setVideoPath(part);
    auto stray = item("OUTSIDE", kVideoDownloadFailed);
    stray->setVideoPath(outside);
    // Stored before its transfer began, its file made since.
    auto early = item(kThird, kVideoDownloadPaused);
    downloading().items()->assign({paused, stray, early});
    auto previous = open();

    core::UserDefaults::standard().setObject(core::Value("10002"), SignInKeys::kUuid);
    auto signIn = std::make_shared<PersonViewController>();
    m_tabs->presentViewController(ui::NavigationController::make(signIn), false);
    settle();
    signIn->phone()->setText("zhangsan");
    signIn->psw()->setText("123456");
    signIn->loginbuttonToView();
    settle();
    EXPECT_TRUE(core::pathStatus(whole).exists()) << "asked first";
    ASSERT_TRUE(ui::AlertCenter::shared().answer("确定"));
    settle();
    EXPECT_EQ(SignInKeys::uuid().text(), "10001");
    EXPECT_FALSE(core::pathStatus(whole).exists());
    EXPECT_FALSE(core::pathStatus(part).exists());
    EXPECT_FALSE(core::pathStatus(pathless).exists());
    EXPECT_TRUE(core::pathStatus(outside).exists());
    EXPECT_TRUE(core::pathStatus(unnamed).exists());

    // The new student downloads the same lesson into the same file name.
    auto fresh = std::make_shared<DWOfflineViewController>();
    fresh->setVideoId(kLesson);
    fresh->setTitleStr("第一节 金融市场概述");
    fresh->setBigTitleStr(kSection);
    m_nav->pushViewController(fresh, false);
    fresh->view();
    ASSERT_EQ(downloading().items()->size(), 1u);
    const auto mine = downloading().items()->front();
    ASSERT_TRUE(runUntil([&] { return mine->videoDownloadStatus() == kVideoDownloadFinished; }));
    EXPECT_EQ(core::FileSizes().of(whole), 912192);

    // Back on the screen of the previous student's lists, whose finished row names that file too.
    m_nav->popViewController(false);
    settle();
    ASSERT_EQ(previous->sortedItemsfinishDict().at({0, 0}), done);
    ASSERT_TRUE(previous->downloadFinishTableView()->swipeToDelete({0, 0}));
    ASSERT_TRUE(previous->downloadFinishTableView()->tapDeleteButton());
    EXPECT_EQ(previous->sortedItemsfinishDict().sectionCount(), 0);
    EXPECT_EQ(core::FileSizes().of(whole), 912192);
    EXPECT_EQ(storedIds(DWDownloadItems::kFinishedFileName), std::vector<std::string>{kLesson});
}

} // namespace
