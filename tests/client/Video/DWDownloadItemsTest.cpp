#include "client/Video/DWDownloadItems.h"
#include "platform/core/Clock.h"
#include "platform/core/FileUtil.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Log.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/Sandbox.h"
#include "platform/services/VideoFileChecks.h"
#include "platform/ui/Image.h"
#include "tests/platform/core/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

using core::Value;

namespace {

std::shared_ptr<DWDownloadItem> record(const std::string& videoId, VideoDownloadStatus status) {
    auto item = std::make_shared<DWDownloadItem>();
    item->setVideoId(videoId);
    item->setTitleStr("第" + videoId + "讲 会计要素");
    item->setSectionStr("初级会计-会计实务");
    item->setVideoDownloadStatus(status);
    return item;
}

// A lesson's file as the video service sends it: the media header of the video, then its payload.
std::string mediaFile(const std::string& videoId) {
    const std::string payload(808, 'p');
    core::MediaDigest digest;
    digest.update(payload.data(), payload.size());
    core::MediaHeader header;
    header.duration = 1;
    header.quality = 10;
    header.length = static_cast<std::int64_t>(payload.size());
    header.digest = digest.hex();
    header.videoId = videoId;
    return header.encode().value() + payload;
}

std::vector<std::string> idsOf(const DWDownloadItems& list) {
    std::vector<std::string> ids;
    for (const auto& item : *list.items())
        ids.push_back(item->videoId().value_or("-"));
    return ids;
}

} // namespace

class DWDownloadItemsTest : public ::testing::Test {
protected:
    TempHome m_home;
    std::string documentsFile(const std::string& name) const { return m_home.path() + "/Documents/" + name; }
};

TEST_F(DWDownloadItemsTest, ListSurvivesARestartInOrderStoredLastFirst) {
    DWDownloadItems list;
    list.items()->push_back(record("A", kVideoDownloadDownloading));
    list.items()->push_back(record("B", kVideoDownloadPaused));
    list.items()->push_back(record("C", kVideoDownloadFailed));
    list.items()->front()->setDefinition("高清");
    list.items()->front()->setVideoFileSize(5'000'000'000LL);
    list.items()->front()->setVideoDownloadProgress(0.1f);
    ASSERT_TRUE(list.writeToPlistFile(DWDownloadItems::kDownloadingFileName));

    auto stored = core::KeyedArchive::unarchiveFile(documentsFile("downloadingItems.plist"));
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[0]["videoId"], Value("C"));
    EXPECT_EQ((*stored)[2]["videoId"], Value("A"));
    EXPECT_FALSE((*stored)[0].contains("definition")); // absent texts are not written
    EXPECT_TRUE((*stored)[0].contains("videoDownloadedSize"));

    DWDownloadItems reread(DWDownloadItems::kDownloadingFileName);
    EXPECT_EQ(idsOf(reread), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(reread.isBusy());
    const auto& first = *reread.items()->front();
    EXPECT_EQ(first.definition().value_or(""), "高清");
    EXPECT_FALSE((*reread.items())[1]->definition());
    EXPECT_EQ(first.titleStr().value_or(""), "第A讲 会计要素");
    EXPECT_EQ(first.sectionStr().value_or(""), "初级会计-会计实务");
    EXPECT_EQ(first.videoFileSize(), 5'000'000'000LL);
    EXPECT_EQ(first.videoDownloadProgress(), 0.0f) << "no file: nothing is downloaded, whatever was stored";
    EXPECT_EQ(first.videoDownloadStatus(), kVideoDownloadDownloading);
}

// The list's description is built for the log only while the log is on; the file and the list read
// back are the same either way.
TEST_F(DWDownloadItemsTest, DescribesTheListOnlyToALogThatIsOn) {
    for (bool on : {true, false}) {
        core::clearLog();
        core::setLogKept(on);
        DWDownloadItems list;
        list.items()->push_back(record(on ? "ON1" : "OFF1", kVideoDownloadPaused));
        EXPECT_TRUE(list.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
        DWDownloadItems reread(DWDownloadItems::kDownloadingFileName);
        EXPECT_EQ(idsOf(reread), idsOf(list));
        EXPECT_EQ(core::logIsOn(), on);
        EXPECT_EQ(core::logContains(on ? "ON1" : "OFF1"), on);
        EXPECT_EQ(core::logLines().empty(), !on);
    }
    core::setLogKept(true);
}

TEST_F(DWDownloadItemsTest, DownloadedSizeComesFromTheFileOnDisk) {
    const std::string video = documentsFile("A.pcm");
    Value dictionary = record("A", kVideoDownloadPaused)->getItemDictionary();
    dictionary.set("videoPath", video);
    dictionary.set("videoDownloadedSize", 5'000'000);

    core::writeFileAtomically(video, std::string(2000, 'v'));
    EXPECT_EQ(DWDownloadItem(dictionary).videoDownloadedSize(), 2000);
    core::removeFile(video);
    EXPECT_EQ(DWDownloadItem(dictionary).videoDownloadedSize(), 0);

    // A list read back asks the disk for every record's file, in this home's Documents only: a path
    // elsewhere (a home that moved, a hand-edited list) stands for the file of its name in Documents,
    // and nothing outside is ever measured.
    struct Case {
        std::string stored;
        std::string file; // created with size bytes before the list is read
        std::int64_t size;
        std::optional<std::string> resolved;
        std::int64_t measured;
    };
    std::filesystem::create_directories(documentsFile("folder"));
    const Case cases[] = {
        {documentsFile("B.pcm"), documentsFile("B.pcm"), 3000, documentsFile("B.pcm"), 3000},
        {documentsFile("folder/C.pcm"), documentsFile("folder/C.pcm"), 4000, documentsFile("C.pcm"), 0},
        {m_home.path() + "/Library/D.pcm", m_home.path() + "/Library/D.pcm", 5000, documentsFile("D.pcm"), 0},
        {"/old/home/Documents/E.pcm", documentsFile("E.pcm"), 6000, documentsFile("E.pcm"), 6000},
        {documentsFile("../Library/F.pcm"), m_home.path() + "/Library/F.pcm", 7000, documentsFile("F.pcm"),
         0},
        {"/etc/passwd", "", 0, documentsFile("passwd"), 0},
        {documentsFile("missing.pcm"), "", 0, documentsFile("missing.pcm"), 0},
        {documentsFile("folder"), "", 0, documentsFile("folder"), 0},
        {"relative.pcm", "", 0, documentsFile("relative.pcm"), 0},
        {"/", "", 0, std::nullopt, 0},
    };
    DWDownloadItems list;
    for (const Case& c : cases) {
        if (c.size > 0) core::writeFileAtomically(c.file, std::string(static_cast<std::size_t>(c.size), 'v'));
        auto item = record("X", kVideoDownloadPaused);
        item->setVideoPath(c.stored);
        list.items()->push_back(item);
    }
    list.writeToPlistFile(DWDownloadItems::kDownloadingFileName);
    DWDownloadItems read(DWDownloadItems::kDownloadingFileName);
    ASSERT_EQ(read.items()->size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ((*read.items())[i]->videoPath(), cases[i].resolved) << cases[i].stored;
        EXPECT_EQ((*read.items())[i]->videoDownloadedSize(), cases[i].measured) << cases[i].stored;
    }
    // The form stored stays absolute.
    read.writeToPlistFile(DWDownloadItems::kDownloadingFileName);
    auto stored = core::KeyedArchive::unarchiveFile(documentsFile("downloadingItems.plist"));
    ASSERT_TRUE(stored);
    for (const auto& dictionary : stored->items())
        if (dictionary.contains("videoPath")) {
            EXPECT_EQ(dictionary["videoPath"].string().front(), '/');
        }

    DWDownloadItem empty{Value::object()};
    EXPECT_FALSE(empty.videoId());
    EXPECT_FALSE(empty.videoPath());
    EXPECT_EQ(empty.videoDownloadStatus(), 0);
    EXPECT_EQ(empty.videoFileSize(), 0);
}

// The stored progress is that of the last write; a run may have gone on writing after it, or a start
// have begun the file again. Read back, the progress is the share of the file the bytes on disk make.
TEST_F(DWDownloadItemsTest, ProgressReadBackAgreesWithTheBytesOnDisk) {
    struct Case {
        std::int64_t fileSize;
        float storedProgress;
        std::int64_t onDisk; // -1: no file
        float progress;
    };
    const Case cases[] = {
        {1000, 0.47f, 200, 0.2f}, // begun again from zero after the last write
        {1000, 0.2f, 800, 0.8f},  // went on after the last write
        {1000, 0.47f, -1, 0.0f},  // the file is gone
        {0, 0.5f, 300, 0.0f},     // no size known yet
        {1000, 1.0f, 1000, 1.0f}, // whole
        {1000, 1.0f, 2130, 1.0f}, // grown past its size: never more than whole
    };
    const std::string video = documentsFile("A.pcm");
    for (const Case& c : cases) {
        auto item = record("A", kVideoDownloadPaused);
        item->setVideoPath(video);
        item->setVideoFileSize(c.fileSize);
        item->setVideoDownloadProgress(c.storedProgress);
        item->setVideoDownloadedSize(static_cast<std::int64_t>(c.storedProgress * 1000));
        core::removeFile(video);
        if (c.onDisk >= 0)
            core::writeFileAtomically(video, std::string(static_cast<std::size_t>(c.onDisk), 'v'));
        const DWDownloadItem read(item->getItemDictionary());
        EXPECT_EQ(read.videoDownloadedSize(), std::max<std::int64_t>(c.onDisk, 0)) << c.onDisk;
        EXPECT_FLOAT_EQ(read.videoDownloadProgress(), c.progress) << c.onDisk;
    }
}

// A finish stores the finished list first; a process ended before the second write leaves the lesson in
// both lists. Read back, the downloading copy of a lesson the finished list holds whole is dropped, and
// its file stays.
TEST_F(DWDownloadItemsTest, ALessonFinishedWholeLeavesTheDownloadingList) {
    struct Case {
        const char* road;
        std::optional<std::string> finishedDefinition;
        std::int64_t onDisk; // of a 1000-byte video
        bool dropped;
    };
    const Case cases[] = {
        {"whole in the finished list", std::nullopt, 1000, true},
        {"another definition", "高清", 1000, false},
        {"the finished file is short", std::nullopt, 999, false},
        {"the finished file is gone", std::nullopt, -1, false},
    };
    const std::string video = documentsFile("A.pcm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        DWDownloadItems finished;
        auto done = record("A", kVideoDownloadFinished);
        done->setDefinition(c.finishedDefinition);
        done->setVideoPath(video);
        done->setVideoFileSize(1000);
        finished.items()->push_back(done);
        DWDownloadItems downloading;
        auto copy = record("A", kVideoDownloadDownloading);
        copy->setVideoPath(video);
        downloading.items()->push_back(record("B", kVideoDownloadWaiting));
        downloading.items()->push_back(copy);
        core::removeFile(video);
        if (c.onDisk >= 0)
            core::writeFileAtomically(video, std::string(static_cast<std::size_t>(c.onDisk), 'v'));

        EXPECT_EQ(downloading.dropFinished(finished), c.dropped);
        const std::vector<std::string> left =
            c.dropped ? std::vector<std::string>{"B"} : std::vector<std::string>{"B", "A"};
        EXPECT_EQ(idsOf(downloading), left);
        EXPECT_EQ(core::pathStatus(video).exists(), c.onDisk >= 0);
    }
}

// Writing both lists puts the finished one on disk first; only then may a process end and lose nothing.
TEST_F(DWDownloadItemsTest, BothListsAreWrittenFinishedFirst) {
    DWDownloadItems downloading;
    DWDownloadItems finished;
    finished.items()->push_back(record("A", kVideoDownloadFinished));
    std::vector<std::string> onDiskBetween;
    DWDownloadItems::setBetweenWritesHook([&] {
        for (const char* name : {DWDownloadItems::kDownloadingFileName, DWDownloadItems::kFinishedFileName})
            if (core::pathStatus(documentsFile(name)).exists()) onDiskBetween.push_back(name);
    });
    DWDownloadItems::writeLists(&downloading, &finished, ChangedLists::Both);
    EXPECT_EQ(onDiskBetween, std::vector<std::string>{DWDownloadItems::kFinishedFileName});
    EXPECT_TRUE(core::pathStatus(documentsFile(DWDownloadItems::kDownloadingFileName)).exists());

    // One list alone is written without the hook.
    onDiskBetween.clear();
    DWDownloadItems::writeLists(&downloading, &finished, ChangedLists::Downloading);
    DWDownloadItems::writeLists(&downloading, nullptr, ChangedLists::Both);
    EXPECT_TRUE(onDiskBetween.empty());
    DWDownloadItems::setBetweenWritesHook(nullptr);
}

// While the finished list cannot be written, the downloading file keeps the lessons that finished
// meanwhile; the next call writes both once the finished one can be written, whatever changed then.
TEST_F(DWDownloadItemsTest, TheDownloadingListWaitsForTheFinishedListToBeWritten) {
    DWDownloadItems downloading;
    DWDownloadItems finished;
    downloading.items()->push_back(record("A", kVideoDownloadWaiting));
    DWDownloadItems::writeLists(&downloading, &finished, ChangedLists::Downloading);
    // A finish moves A; its list's path is taken by a folder.
    finished.items()->push_back(downloading.items()->front());
    downloading.items()->clear();
    const std::string blocked = documentsFile(DWDownloadItems::kFinishedFileName);
    std::filesystem::create_directory(blocked);
    core::clearLog();
    bool hookRan = false;
    DWDownloadItems::setBetweenWritesHook([&] { hookRan = true; });
    DWDownloadItems::writeLists(&downloading, &finished, ChangedLists::Both);
    EXPECT_EQ(idsOf(DWDownloadItems(DWDownloadItems::kDownloadingFileName)), std::vector<std::string>{"A"});
    EXPECT_FALSE(hookRan);
    EXPECT_TRUE(core::logContains("下载列表写入失败: " + blocked));
    EXPECT_TRUE(core::logContains("下载列表暂不写入"));
    // A later change of the downloading list alone still waits for the finished one.
    downloading.items()->push_back(record("B", kVideoDownloadWaiting));
    DWDownloadItems::writeLists(&downloading, &finished, ChangedLists::Downloading);
    EXPECT_EQ(idsOf(DWDownloadItems(DWDownloadItems::kDownloadingFileName)), std::vector<std::string>{"A"});

    std::filesystem::remove(blocked);
    DWDownloadItems::writeLists(&downloading, &finished, ChangedLists::Downloading);
    EXPECT_TRUE(hookRan);
    DWDownloadItems::setBetweenWritesHook(nullptr);
    EXPECT_EQ(idsOf(DWDownloadItems(DWDownloadItems::kFinishedFileName)), std::vector<std::string>{"A"});
    EXPECT_EQ(idsOf(DWDownloadItems(DWDownloadItems::kDownloadingFileName)), std::vector<std::string>{"B"});
}

TEST_F(DWDownloadItemsTest, MissingOrDamagedFileGivesAnEmptyListAndIsKeptAside) {
    EXPECT_TRUE(DWDownloadItems(DWDownloadItems::kFinishedFileName).items()->empty());

    const std::string path = documentsFile("downloadFinishItems.plist");
    DWDownloadItems list;
    list.items()->push_back(record("A", kVideoDownloadFinished));
    list.writeToPlistFile(DWDownloadItems::kFinishedFileName);
    std::string whole = core::readWholeFile(path).value();
    const std::string damaged[] = {
        whole.substr(0, whole.size() / 2),                                  // truncated
        core::KeyedArchive::archive(Value::object().set("a", "b")).value(), // no array inside
    };
    for (const std::string& bytes : damaged) {
        core::removeFile(path + ".corrupt");
        core::writeFileAtomically(path, bytes);
        EXPECT_TRUE(DWDownloadItems(DWDownloadItems::kFinishedFileName).items()->empty());
        EXPECT_FALSE(core::pathStatus(path).exists());
        EXPECT_EQ(core::readWholeFile(path + ".corrupt").value_or(""), bytes);
    }

    // Entries of another shape are skipped; the records beside them are kept.
    core::KeyedArchive::archiveToFile(
        Value::array().append("stray").append(list.items()->front()->getItemDictionary()), path);
    EXPECT_EQ(idsOf(DWDownloadItems(DWDownloadItems::kFinishedFileName)), (std::vector<std::string>{"A"}));

    EXPECT_FALSE(list.writeToPlistFile("../outside.plist"));
    EXPECT_FALSE(core::pathStatus(m_home.path() + "/outside.plist").exists());
}

TEST_F(DWDownloadItemsTest, RemovingARecordDeletesOnlyItsFile) {
    DWDownloadItems list;
    for (const char* id : {"A", "B"}) {
        auto item = record(id, kVideoDownloadFinished);
        item->setVideoPath(documentsFile(std::string(id) + ".pcm"));
        core::writeFileAtomically(*item->videoPath(), "video");
        list.items()->push_back(item);
    }
    const std::string outside = m_home.path() + "/keep.pcm";
    core::writeFileAtomically(outside, "not ours");
    auto stray = record("C", kVideoDownloadFailed);
    stray->setVideoPath(outside);
    list.items()->push_back(stray);
    // No path yet, but the file its download makes is there (a process ended before the list's write).
    list.items()->push_back(record("D", kVideoDownloadWaiting));
    core::writeFileAtomically(documentsFile("D.pcm"), "partial");

    list.removeObjectAtIndex(0);
    EXPECT_FALSE(core::pathStatus(documentsFile("A.pcm")).exists());
    EXPECT_TRUE(core::pathStatus(documentsFile("B.pcm")).exists());
    list.removeObjectAtIndex(1);
    EXPECT_TRUE(core::pathStatus(outside).exists());
    list.removeObjectAtIndex(1);
    EXPECT_FALSE(core::pathStatus(documentsFile("D.pcm")).exists());
    list.removeObjectAtIndex(7); // out of range: nothing happens
    EXPECT_EQ(idsOf(list), (std::vector<std::string>{"B"}));

    // Without a path, its download's file stays while another record names it.
    DWDownloadItems finished;
    finished.items()->push_back(list.items()->front());
    list.items()->push_back(record("B", kVideoDownloadFailed));
    list.removeObjectAtIndex(1, {&finished});
    EXPECT_TRUE(core::pathStatus(documentsFile("B.pcm")).exists());
}

// At a start, the files downloads made that neither list names go: those of a deletion or an account
// switch that a process did not live to finish. A lesson whose finish was not stored, its file the whole
// video as a download checks it, moves to the finished list; a page of the same length, another video
// or a failed download does not.
TEST_F(DWDownloadItemsTest, AStartRemovesTheVideoFilesNoListNamesAndFinishesWholeOnes) {
    const std::string id = "8F3A1C2B7D6E4F5098A1B2C3D4E5F6";
    auto video = [&](const std::string& tail) { return documentsFile(id + tail); };
    DWDownloadItems downloading;
    DWDownloadItems finished;
    auto done = record(id + "01", kVideoDownloadFinished);
    done->setVideoPath(video("01.pcm"));
    finished.items()->push_back(done);
    auto stored = [&](const std::string& tail, VideoDownloadStatus status, const std::string& file) {
        auto item = record(id + tail, status);
        item->setVideoPath(video(tail + ".pcm"));
        item->setVideoFileSize(static_cast<std::int64_t>(file.size()));
        core::writeFileAtomically(*item->videoPath(), file);
        return item;
    };
    // Finished, but stored only as downloading.
    auto whole = stored("02", kVideoDownloadPaused, mediaFile(id + "02"));
    auto partial = stored("03", kVideoDownloadPaused, "video");
    partial->setVideoFileSize(500);
    auto page = stored("11", kVideoDownloadPaused, "<html>sign in</html>");
    auto failed = stored("12", kVideoDownloadFailed, mediaFile(id + "12"));
    auto otherVideo = stored("14", kVideoDownloadPaused, mediaFile(id + "02"));
    // Stored before its transfer began, its file made whole since.
    auto noPathWhole = record(id + "13", kVideoDownloadDownloading);
    core::writeFileAtomically(video("13.pcm"), mediaFile(id + "13"));
    auto noPathYet = record(id + "04", kVideoDownloadWaiting);
    auto withDefinition = record(id + "05", kVideoDownloadWaiting);
    withDefinition->setDefinition("高清");
    downloading.items()->assign(
        {whole, partial, page, failed, noPathWhole, otherVideo, noPathYet, withDefinition});
    ASSERT_TRUE(downloading.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
    ASSERT_TRUE(finished.writeToPlistFile(DWDownloadItems::kFinishedFileName));

    const std::vector<std::string> named = {video("01.pcm"), video("04.pcm"), video("05-高清.pcm")};
    const std::vector<std::string> unlisted = {video("06.pcm"), video("07-高清.pcm"),
                                               documentsFile("abcdef0123456789ABCDEF0123456789.pcm")};
    const std::vector<std::string> others = {documentsFile("image.png"),   documentsFile("unnamed.pcm"),
                                             documentsFile(id + "0Z.pcm"), documentsFile(id + "0.pcm"),
                                             video("08.pcm.part"),         video("09x.pcm")};
    for (const auto& list : {named, unlisted, others})
        for (const std::string& path : list)
            core::writeFileAtomically(path, "video");
    core::writeFileAtomically(video("01.pcm"), mediaFile(id + "01"));
    std::filesystem::create_directory(video("10.pcm"));

    auto start = [] {
        DWDownloadItems readDownloading(DWDownloadItems::kDownloadingFileName);
        DWDownloadItems readFinished(DWDownloadItems::kFinishedFileName);
        DWDownloadItems::mendAfterReading(readDownloading, readFinished);
    };
    // Nothing goes while a damaged list is kept aside: its videos may still be recovered with it.
    core::writeFileAtomically(documentsFile("downloadFinishItems.plist.corrupt"), "damaged");
    start();
    for (const std::string& path : unlisted)
        EXPECT_TRUE(core::pathStatus(path).exists()) << path;
    core::removeFile(documentsFile("downloadFinishItems.plist.corrupt"));

    start();
    for (const std::string& path : unlisted)
        EXPECT_FALSE(core::pathStatus(path).exists()) << path;
    for (const auto& list : {named, others})
        for (const std::string& path : list)
            EXPECT_TRUE(core::pathStatus(path).exists()) << path;
    EXPECT_TRUE(core::pathStatus(video("10.pcm")).exists());
    for (const char* tail : {"02", "03", "11", "12", "13", "14"})
        EXPECT_TRUE(core::pathStatus(video(std::string(tail) + ".pcm")).exists()) << tail;
    const DWDownloadItems finishedNow(DWDownloadItems::kFinishedFileName);
    EXPECT_EQ(idsOf(finishedNow), (std::vector<std::string>{id + "13", id + "02", id + "01"}));
    EXPECT_EQ(idsOf(DWDownloadItems(DWDownloadItems::kDownloadingFileName)),
              (std::vector<std::string>{id + "03", id + "11", id + "12", id + "14", id + "04", id + "05"}));
    const auto& movedWithoutPath = *finishedNow.items()->front();
    EXPECT_EQ(movedWithoutPath.videoDownloadStatus(), kVideoDownloadFinished);
    EXPECT_EQ(movedWithoutPath.videoPath().value_or(""), video("13.pcm"));
    EXPECT_EQ(movedWithoutPath.videoFileSize(), static_cast<std::int64_t>(mediaFile(id + "13").size()));
}

// At a start a finished lesson whose file cannot play goes to the end of the downloading list as failed,
// its file kept, and the lists are stored so; one the downloading list holds already (a run ended
// between the two writes of its finish) only leaves the finished list: no lesson is listed twice.
TEST_F(DWDownloadItemsTest, AStartMovesAFinishedLessonThatCannotPlayToTheDownloadingListAsFailed) {
    const std::string id = "8F3A1C2B7D6E4F5098A1B2C3D4E5F6";
    auto finishedRecord = [&](const std::string& tail, const std::string& file) {
        auto item = record(id + tail, kVideoDownloadFinished);
        item->setVideoPath(documentsFile(id + tail + ".pcm"));
        item->setVideoFileSize(static_cast<std::int64_t>(mediaFile(id + tail).size()));
        core::writeFileAtomically(*item->videoPath(), file);
        return item;
    };
    DWDownloadItems finished;
    finished.items()->assign({finishedRecord("01", mediaFile(id + "01").substr(0, 600)),
                              finishedRecord("02", mediaFile(id + "02")),
                              finishedRecord("03", mediaFile(id + "03").substr(0, 600))});
    DWDownloadItems downloading;
    auto copy = record(id + "03", kVideoDownloadPaused);
    copy->setVideoPath(documentsFile(id + "03.pcm"));
    downloading.items()->assign({record(id + "04", kVideoDownloadWaiting), copy});
    ASSERT_TRUE(downloading.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
    ASSERT_TRUE(finished.writeToPlistFile(DWDownloadItems::kFinishedFileName));

    DWDownloadItems readDownloading(DWDownloadItems::kDownloadingFileName);
    DWDownloadItems readFinished(DWDownloadItems::kFinishedFileName);
    DWDownloadItems::mendAfterReading(readDownloading, readFinished);
    EXPECT_EQ(idsOf(readFinished), std::vector<std::string>{id + "02"});
    EXPECT_EQ(idsOf(readDownloading), (std::vector<std::string>{id + "04", id + "03", id + "01"}));
    std::vector<VideoDownloadStatus> states;
    for (const auto& item : *readDownloading.items())
        states.push_back(item->videoDownloadStatus());
    EXPECT_EQ(states, (std::vector<VideoDownloadStatus>{kVideoDownloadPaused, kVideoDownloadWaiting,
                                                        kVideoDownloadFailed}));
    EXPECT_EQ(idsOf(DWDownloadItems(DWDownloadItems::kDownloadingFileName)), idsOf(readDownloading));
    EXPECT_EQ(idsOf(DWDownloadItems(DWDownloadItems::kFinishedFileName)), idsOf(readFinished));
    for (const char* tail : {"01", "02", "03"})
        EXPECT_TRUE(core::pathStatus(documentsFile(id + tail + ".pcm")).exists()) << tail;
}

// A start that moves an unplayable finished lesson back to the downloading list and is killed between
// the two writes of that move loses neither the row nor the file: the next start still lists the
// lesson (as failed, to download again) and keeps its file until then.
TEST_F(DWDownloadItemsTest, AStartKilledBetweenTheWritesOfAnUnplayableLessonsMoveKeepsTheLesson) {
    const std::string id = "8F3A1C2B7D6E4F5098A1B2C3D4E5F601";
    const std::string video = documentsFile(id + ".pcm");
    auto lesson = record(id, kVideoDownloadFinished);
    lesson->setVideoPath(video);
    lesson->setVideoFileSize(static_cast<std::int64_t>(mediaFile(id).size()));
    core::writeFileAtomically(video, mediaFile(id).substr(0, 600));
    DWDownloadItems finished;
    finished.items()->push_back(lesson);
    ASSERT_TRUE(DWDownloadItems().writeToPlistFile(DWDownloadItems::kDownloadingFileName));
    ASSERT_TRUE(finished.writeToPlistFile(DWDownloadItems::kFinishedFileName));

    // The process ends right after the first write: what is on disk then is all the next start finds.
    const char* lists[] = {DWDownloadItems::kDownloadingFileName, DWDownloadItems::kFinishedFileName};
    std::map<std::string, std::string> onDiskAtTheKill;
    DWDownloadItems::setBetweenWritesHook([&] {
        DWDownloadItems::setBetweenWritesHook(nullptr);
        for (const char* name : lists)
            onDiskAtTheKill[name] = core::readWholeFile(documentsFile(name)).value_or("");
    });
    {
        DWDownloadItems readDownloading(DWDownloadItems::kDownloadingFileName);
        DWDownloadItems readFinished(DWDownloadItems::kFinishedFileName);
        DWDownloadItems::mendAfterReading(readDownloading, readFinished);
    }
    DWDownloadItems::setBetweenWritesHook(nullptr);
    ASSERT_EQ(onDiskAtTheKill.size(), 2u) << "the move writes both lists";
    for (const auto& [name, bytes] : onDiskAtTheKill)
        ASSERT_TRUE(core::writeFileAtomically(documentsFile(name), bytes));

    DWDownloadItems readDownloading(DWDownloadItems::kDownloadingFileName);
    DWDownloadItems readFinished(DWDownloadItems::kFinishedFileName);
    DWDownloadItems::mendAfterReading(readDownloading, readFinished);
    EXPECT_TRUE(readFinished.items()->empty());
    EXPECT_EQ(idsOf(readDownloading), std::vector<std::string>{id});
    EXPECT_TRUE(core::pathStatus(video).exists()) << "the lesson's file is kept until it downloads again";
}

// The checks file is a cache: one far larger than the lessons of the lists warrant (garbage, or hundreds
// of thousands of entries, which held a start for seconds) is set aside at a start without being read,
// and the lessons' files are read through instead.
TEST_F(DWDownloadItemsTest, AStartSetsAsideUnreadAChecksFileFarLargerThanItsLessonsWarrant) {
    const std::string id = "8F3A1C2B7D6E4F5098A1B2C3D4E5F601";
    auto lesson = record(id, kVideoDownloadFinished);
    lesson->setVideoPath(documentsFile(id + ".pcm"));
    lesson->setVideoFileSize(static_cast<std::int64_t>(mediaFile(id).size()));
    ASSERT_TRUE(core::writeFileAtomically(*lesson->videoPath(), mediaFile(id)));
    DWDownloadItems finished;
    finished.items()->push_back(lesson);
    ASSERT_TRUE(finished.writeToPlistFile(DWDownloadItems::kFinishedFileName));
    // 300 MB that take no room on the disk.
    const std::string store = core::Sandbox::library() + "/" + DWDownloadItems::kVideoChecksFileName;
    constexpr std::uintmax_t kHuge = 300u * 1024 * 1024;
    ASSERT_TRUE(core::writeFileAtomically(store, ""));
    std::filesystem::resize_file(store, kHuge);
    // Were the store read, its read would take this failure, and the probe's would not.
    const std::string probe = m_home.path() + "/probe-" + DWDownloadItems::kVideoChecksFileName;
    ASSERT_TRUE(core::writeFileAtomically(probe, "probe"));
    core::failReadsForTesting(DWDownloadItems::kVideoChecksFileName, EIO, 1);

    DWDownloadItems readDownloading(DWDownloadItems::kDownloadingFileName);
    DWDownloadItems readFinished(DWDownloadItems::kFinishedFileName);
    DWDownloadItems::mendAfterReading(readDownloading, readFinished);
    EXPECT_TRUE(core::readFile(probe).failed()) << "the start never read the store";
    core::clearReadFaultsForTesting();
    std::error_code error;
    EXPECT_EQ(std::filesystem::file_size(store + ".corrupt", error), kHuge) << "set aside as it was";
    EXPECT_FALSE(std::filesystem::exists(store) && std::filesystem::file_size(store) == kHuge);
    EXPECT_EQ(idsOf(readFinished), std::vector<std::string>{id})
        << "the lesson's file, read through, is whole";
    EXPECT_TRUE(readDownloading.items()->empty());
}

// A start that cannot read a list (one read error) cannot tell which files the store speaks of: it
// keeps the checks of the lessons it could not read, however many, and the next start, which reads the
// list, reads none of their files through.
TEST_F(DWDownloadItemsTest, AStartThatCannotReadAListKeepsTheChecksOfItsLessons) {
    constexpr int kLessons = 400;
    DWDownloadItems finished;
    for (int i = 0; i < kLessons; ++i) {
        char id[33];
        std::snprintf(id, sizeof id, "8F3A1C2B7D6E4F5098A1B2C3%08X", i);
        auto lesson = record(id, kVideoDownloadFinished);
        lesson->setVideoPath(documentsFile(std::string(id) + ".pcm"));
        lesson->setVideoFileSize(static_cast<std::int64_t>(mediaFile(id).size()));
        ASSERT_TRUE(core::writeFileAtomically(*lesson->videoPath(), mediaFile(id)));
        finished.items()->push_back(lesson);
    }
    ASSERT_TRUE(finished.writeToPlistFile(DWDownloadItems::kFinishedFileName));
    const std::string store = core::Sandbox::library() + "/" + DWDownloadItems::kVideoChecksFileName;
    {
        // Checked once the files have been left alone for a while, as a later start finds them.
        const core::ManualClock later(core::RealClock().now() + 10);
        services::VideoFileChecks checks(store, kLessons, &later);
        for (const auto& lesson : *finished.items())
            ASSERT_FALSE(checks.fault(*lesson->videoPath(), *lesson->videoId()));
        ASSERT_TRUE(checks.save());
    }
    const auto kept = core::readWholeFile(store);
    ASSERT_TRUE(kept);

    core::failReadsForTesting(DWDownloadItems::kFinishedFileName, EIO, 1);
    {
        DWDownloadItems readDownloading(DWDownloadItems::kDownloadingFileName);
        DWDownloadItems readFinished(DWDownloadItems::kFinishedFileName);
        DWDownloadItems::mendAfterReading(readDownloading, readFinished);
        ASSERT_TRUE(readFinished.items()->empty());
    }
    EXPECT_TRUE(core::readWholeFile(store) == kept) << "the store is left as it was";

    // Were a file read through, its read would take this failure.
    const std::string& first = *finished.items()->front()->videoPath();
    core::failReadsForTesting(first, EIO, 1);
    DWDownloadItems readDownloading(DWDownloadItems::kDownloadingFileName);
    DWDownloadItems readFinished(DWDownloadItems::kFinishedFileName);
    DWDownloadItems::mendAfterReading(readDownloading, readFinished);
    EXPECT_EQ(readFinished.items()->size(), static_cast<std::size_t>(kLessons));
    EXPECT_TRUE(core::readFile(first).failed()) << "the start read the lesson's file through";
    core::clearReadFaultsForTesting();
}

TEST_F(DWDownloadItemsTest, RemovingTheVideosOfListsDeletesOnlyThePcmFilesInDocumentsTheyName) {
    auto named = [](const std::string& id, const std::string& path) {
        auto item = record(id, kVideoDownloadFinished);
        item->setVideoPath(path);
        if (!path.empty()) core::writeFileAtomically(path, "video " + id);
        return item;
    };
    DWDownloadItems finished;
    DWDownloadItems downloading;
    DWDownloadItems kept;
    finished.items()->push_back(named("A", documentsFile("A.pcm")));
    finished.items()->push_back(named("OUT", m_home.path() + "/Library/OUT.pcm")); // outside Documents
    finished.items()->push_back(named("TXT", documentsFile("notes.txt")));         // no video file
    downloading.items()->push_back(named("B", documentsFile("B.pcm")));
    downloading.items()->push_back(record("C", kVideoDownloadWaiting)); // no path at all
    downloading.items()->push_back(named("K", documentsFile("K.pcm")));
    kept.items()->push_back(named("K", documentsFile("K.pcm")));
    core::writeFileAtomically(documentsFile("other.pcm"), "named by no list");

    DWDownloadItems::removeVideoFiles({&downloading, &finished}, {&kept});
    EXPECT_FALSE(core::pathStatus(documentsFile("A.pcm")).exists());
    EXPECT_FALSE(core::pathStatus(documentsFile("B.pcm")).exists());
    for (const std::string& stays : {m_home.path() + "/Library/OUT.pcm", documentsFile("notes.txt"),
                                     documentsFile("K.pcm"), documentsFile("other.pcm")})
        EXPECT_TRUE(core::pathStatus(stays).exists()) << stays;
    EXPECT_EQ(idsOf(downloading), (std::vector<std::string>{"B", "C", "K"})) << "the records stay";
}

TEST_F(DWDownloadItemsTest, SetItemsSharesTheArray) {
    auto screensArray = std::make_shared<DWDownloadItems::ItemArray>();
    DWDownloadItems list;
    list.setItems(screensArray);
    screensArray->push_back(record("A", kVideoDownloadWaiting));
    EXPECT_EQ(idsOf(list), (std::vector<std::string>{"A"}));
    list.setItems(nullptr);
    EXPECT_TRUE(list.items()->empty());
}

TEST(DWDownloadItem, StatusLabelsAndIcons) {
    struct Case {
        VideoDownloadStatus status;
        const char* describe;
        const char* imageName;
        const char* iconFile;
    };
    const Case cases[] = {
        {1, "等待", "delay_icon@2x", "delay_icon@2x.png"},
        {2, "开始", "download_icon@2x", "download_icon@2x.png"},
        {3, "下载中", "pause_icon@2x", "pause_icon@2x.png"},
        {4, "暂停", "download_icon@2x", "download_icon@2x.png"},
        {5, "播放", "player_icon@2x.png", "player_icon@2x.png"},
        {6, "失败", "error@2x.png", "error@2x.png"},
    };
    DWDownloadItem item;
    for (const Case& c : cases) {
        item.setVideoDownloadStatus(c.status);
        std::string describe;
        std::string path;
        item.getDownloadStatusDescribe(describe, path);
        EXPECT_EQ(describe, c.describe);
        EXPECT_EQ(path.substr(path.rfind('/') + 1), c.iconFile);
        ASSERT_TRUE(item.getDownloadStatusImage());
        EXPECT_EQ(item.getDownloadStatusImage()->name(), c.imageName);
    }
    for (VideoDownloadStatus outside : {0, 7}) {
        item.setVideoDownloadStatus(outside);
        std::string describe = "kept";
        std::string path = "kept";
        item.getDownloadStatusDescribe(describe, path);
        EXPECT_EQ(describe + path, "keptkept");
        EXPECT_FALSE(item.getDownloadStatusImage());
    }
}
