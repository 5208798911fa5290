#include "client/Video/DWDownloadItems.h"
#include "platform/core/FileUtil.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "tests/platform/core/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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
    EXPECT_EQ(first.videoDownloadProgress(), 0.1f);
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
        EXPECT_FALSE(core::fileExists(path));
        EXPECT_EQ(core::readWholeFile(path + ".corrupt").value_or(""), bytes);
    }

    // Entries of another shape are skipped; the records beside them are kept.
    core::KeyedArchive::archiveToFile(
        Value::array().append("stray").append(list.items()->front()->getItemDictionary()), path);
    EXPECT_EQ(idsOf(DWDownloadItems(DWDownloadItems::kFinishedFileName)), (std::vector<std::string>{"A"}));

    EXPECT_FALSE(list.writeToPlistFile("../outside.plist"));
    EXPECT_FALSE(core::fileExists(m_home.path() + "/outside.plist"));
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
    list.items()->push_back(record("D", kVideoDownloadWaiting)); // no path at all

    list.removeObjectAtIndex(0);
    EXPECT_FALSE(core::fileExists(documentsFile("A.pcm")));
    EXPECT_TRUE(core::fileExists(documentsFile("B.pcm")));
    list.removeObjectAtIndex(1);
    EXPECT_TRUE(core::fileExists(outside));
    list.removeObjectAtIndex(1);
    list.removeObjectAtIndex(7); // out of range: nothing happens
    EXPECT_EQ(idsOf(list), (std::vector<std::string>{"B"}));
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
