// Files of the home that a damaged disk or an older run left behind, as the fuzz targets found them:
// each must be refused or read, never stop the application.
#include "tests/support/VeltaroTest.h"

#include "client/Video/DWDownloadItems.h"
#include "platform/core/FileUtil.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

using core::Value;

namespace {

std::string bytes(std::initializer_list<unsigned char> list) {
    return std::string(list.begin(), list.end());
}

// Binary property lists whose dictionary key holds a NUL character: the property-list library stops
// the process on an assertion when it hands such a key out.
const std::vector<std::string> kNulKeyFiles = {
    // {"a\0b": "x", "login": "YES"}, the key an ASCII string
    bytes({0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd2, 0x01, 0x02, 0x03, 0x04, 0x53,
           0x61, 0x00, 0x62, 0x55, 0x6c, 0x6f, 0x67, 0x69, 0x6e, 0x51, 0x78, 0x53, 0x59, 0x45,
           0x53, 0x08, 0x0d, 0x11, 0x17, 0x19, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1d}),
    // {"学\0号": "x"}, the key a UTF-16 string
    bytes({0x62, 0x70, 0x6c, 0x69, 0x73, 0x74, 0x30, 0x30, 0xd1, 0x01, 0x02, 0x63, 0x5b, 0x66,
           0x00, 0x00, 0x53, 0xf7, 0x51, 0x78, 0x08, 0x0b, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00,
           0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14}),
};

// The bytes with the one place that holds from changed to to, as a damaged disk would change them.
std::string damaged(std::string bytes, std::string_view from, std::string_view to) {
    auto at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

int logLinesWith(std::string_view fragment) {
    int count = 0;
    for (const auto& line : core::logLines())
        count += line.find(fragment) != std::string::npos ? 1 : 0;
    return count;
}

// "\xEF\xBF\xBD" is U+FFFD, which stands for each invalid sequence.
const std::string kReplaced = "\xEF\xBF\xBD";

class DamagedFileTest : public support::VeltaroTest {};

} // namespace

TEST_F(DamagedFileTest, AKeyWithANulCharacterMakesTheFileDamagedNotTheApplicationStop) {
    auto& defaults = core::UserDefaults::standard();
    for (const auto& file : kNulKeyFiles) {
        EXPECT_FALSE(core::PropertyList::parse(file));

        ASSERT_TRUE(core::writeFileAtomically(defaults.path(), file));
        defaults.reload();
        EXPECT_TRUE(defaults.objectForKey("login").isMissing()) << "nothing is taken from a damaged file";

        // The store goes on working and writes a sound file in its place.
        defaults.setObject(core::Value("10001"), "access_token");
        ASSERT_TRUE(defaults.synchronize());
        defaults.reload();
        EXPECT_EQ(defaults.stringForKey("access_token"), core::Value("10001"));
        defaults.removeObjectForKey("access_token");
        defaults.synchronize();
    }
}

TEST_F(DamagedFileTest, TextsThatAreNotUtf8AreMendedAndTheStoreWritesAndReadsBackWhole) {
    auto& defaults = core::UserDefaults::standard();
    Value stored = Value::object();
    stored.set("name", "a#b");     // an ASCII text, the # turned into a byte no UTF-8 text holds
    stored.set("nickname", "张X"); // a UTF-16 text, 张 turned into half of a surrogate pair
    stored.set("login", "YES");
    std::string file = core::PropertyList::serialize(stored, core::PropertyList::Format::Binary).value();
    file = damaged(file, "a#b",
                   "a\xFF"
                   "b");
    file = damaged(file, std::string("\x5F\x20\x00X", 4), std::string("\xD8\x00\x00X", 4));
    ASSERT_TRUE(core::writeFileAtomically(defaults.path(), file));

    core::clearLog();
    defaults.reload();
    const Value expected = Value::object()
                               .set("name", "a" + kReplaced + "b")
                               .set("nickname", kReplaced + "X")
                               .set("login", "YES");
    EXPECT_EQ(defaults.dictionaryRepresentation(), expected);
    EXPECT_EQ(logLinesWith(defaults.path()), 1) << "one line for the file";

    // The next write makes a sound file that reads back the same.
    defaults.setObject(Value("1"), "status");
    ASSERT_TRUE(defaults.synchronize());
    defaults.reload();
    EXPECT_EQ(defaults.dictionaryRepresentation(), Value(expected).set("status", "1"));
}

TEST_F(DamagedFileTest, ADownloadListWithTextsThatAreNotUtf8KeepsEveryRecord) {
    DWDownloadItems list;
    for (const char* id : {"C7F3#1", "C7F3A2"}) {
        auto item = std::make_shared<DWDownloadItem>();
        item->setVideoId(std::string(id));
        item->setTitleStr("第一讲");
        list.items()->push_back(item);
    }
    ASSERT_TRUE(list.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
    const std::string path = *core::Sandbox::documentPath(DWDownloadItems::kDownloadingFileName);
    ASSERT_TRUE(core::writeFileAtomically(path, damaged(*core::readWholeFile(path), "C7F3#1",
                                                        "C7F3\xC0"
                                                        "1")));

    DWDownloadItems read(DWDownloadItems::kDownloadingFileName);
    ASSERT_EQ(read.items()->size(), 2u);
    EXPECT_EQ((*read.items())[0]->videoId(), "C7F3" + kReplaced + "1");
    EXPECT_EQ((*read.items())[1]->titleStr(), "第一讲");
    ASSERT_TRUE(read.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
    DWDownloadItems again(DWDownloadItems::kDownloadingFileName);
    ASSERT_EQ(again.items()->size(), 2u);
    EXPECT_EQ((*again.items())[0]->videoId(), (*read.items())[0]->videoId());
    EXPECT_FALSE(core::pathStatus(path + ".corrupt").exists());
}

TEST_F(DamagedFileTest, AKeyNamedTwiceKeepsItsLastValueThroughReadWriteRead) {
    // The user defaults: a binary property list.
    auto& defaults = core::UserDefaults::standard();
    Value stored = Value::object().set("login", "NO").set("name", "张三").set("logi9", "YES");
    std::string file = core::PropertyList::serialize(stored, core::PropertyList::Format::Binary).value();
    ASSERT_TRUE(core::writeFileAtomically(defaults.path(), damaged(file, "logi9", "login")));
    core::clearLog();
    defaults.reload();
    const Value expected = Value::object().set("login", "YES").set("name", "张三");
    EXPECT_EQ(defaults.dictionaryRepresentation(), expected);
    EXPECT_EQ(logLinesWith(defaults.path()), 1);
    defaults.setObject(Value("1"), "status");
    ASSERT_TRUE(defaults.synchronize());
    defaults.reload();
    EXPECT_EQ(defaults.dictionaryRepresentation(), Value(expected).set("status", "1"));

    // A download list: a keyed archive whose record names a key twice.
    const std::string path = *core::Sandbox::documentPath(DWDownloadItems::kDownloadingFileName);
    Value record = Value::object().set("videoId", "A").set("titleStr", "第一讲").set("videoIe", "B");
    std::string archive = core::KeyedArchive::archive(Value::array().append(record)).value();
    ASSERT_TRUE(core::writeFileAtomically(path, damaged(archive, "videoIe", "videoId")));
    for (int round = 0; round < 2; ++round) {
        DWDownloadItems list(DWDownloadItems::kDownloadingFileName);
        ASSERT_EQ(list.items()->size(), 1u);
        EXPECT_EQ((*list.items())[0]->videoId(), "B") << "round " << round;
        EXPECT_EQ((*list.items())[0]->titleStr(), "第一讲");
        ASSERT_TRUE(list.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
    }
}

TEST_F(DamagedFileTest, AFullDiskFailsTheWriteAndKeepsTheOldFiles) {
    auto& defaults = core::UserDefaults::standard();
    defaults.setObject(Value("old"), "name");
    ASSERT_TRUE(defaults.synchronize());
    DWDownloadItems list;
    list.items()->push_back(std::make_shared<DWDownloadItem>());
    list.items()->front()->setVideoId(std::string("OLD"));
    ASSERT_TRUE(list.writeToPlistFile(DWDownloadItems::kDownloadingFileName));
    const std::string listPath = *core::Sandbox::documentPath(DWDownloadItems::kDownloadingFileName);
    const std::string oldDefaults = *core::readWholeFile(defaults.path());
    const std::string oldList = *core::readWholeFile(listPath);

    // A file size limit of 16 bytes makes every write beyond it fail as on a full disk.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    defaults.setObject(Value("new"), "name");
    const bool defaultsWritten = defaults.synchronize();
    list.items()->front()->setVideoId(std::string("NEW"));
    const bool listWritten = list.writeToPlistFile(DWDownloadItems::kDownloadingFileName);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_FALSE(defaultsWritten);
    EXPECT_FALSE(listWritten);
    EXPECT_TRUE(defaults.hasPendingChanges()) << "the change waits for the next write";
    EXPECT_EQ(core::readWholeFile(defaults.path()), oldDefaults);
    EXPECT_EQ(core::readWholeFile(listPath), oldList);
    EXPECT_TRUE(core::logContains("写入失败"));

    // With room again, the pending change lands.
    ASSERT_TRUE(defaults.synchronize());
    defaults.reload();
    EXPECT_EQ(defaults.stringForKey("name"), Value("new"));
}
