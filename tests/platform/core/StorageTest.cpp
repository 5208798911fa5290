/*
 * Checks what the program keeps on disk, from single files up to the stored defaults: atomic
 * writes and reads, the sandbox folders and the lock on a home, property lists, and UserDefaults
 * over all of these. Each test that touches the disk works in its own TempHome, which also becomes
 * the sandbox root. Read and look failures are set by a path's last part and a count, and are used
 * up by the calls that meet them, so the order of calls in those tests matters. Such faults
 * outlive a test unless cleared, hence the clearing calls.
 */
#include "tests/platform/core/TempHome.h"

#include "platform/core/FileUtil.h"
#include "platform/core/KeyedArchive.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Sandbox.h"
#include "platform/core/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using core::PropertyList;
using core::UserDefaults;
using core::Value;

namespace {

// Sorted because a directory iterator promises no order. It lists one level only, hidden files
// included, so a leftover temporary file would show up in a comparison.
std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// One tree with the values that are easy to lose on the way to disk. The name already holds the
// text &amp;, which must come back as those five characters and not as a bare ampersand. big is
// 2^53 + 1, which a double would round to 9007199254740992. The bytes include zero and values that
// are not valid text, and the list holds an empty object and an empty array.
Value sampleTree() {
    Value tree = Value::object();
    tree.set("姓名", "张三 &amp; 李四");
    tree.set("flag", true);
    tree.set("negative", -42);
    tree.set("big", 9007199254740993LL);
    tree.set("real", 0.1);
    tree.set("when", Value::Date{1767225600});
    tree.set("bytes", Value(Value::Bytes{0, 1, 254, 255}));
    Value list = Value::array();
    list.append("first");
    list.append(Value::object());
    list.append(Value::array());
    tree.set("list", list);
    return tree;
}

} // namespace

TEST(FileUtil, SafeFileNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Two dots in a row are refused even inside a name, as in x..y, and a backslash counts as a
    // separator like the slash.
    const Case cases[] = {{"downloadingItems.plist", true},
                          {"视频.pcm", true},
                          {"", false},
                          {"a/b", false},
                          {"/etc", false},
                          {"..", false},
                          {".", false},
                          {"a\\b", false},
                          {"x..y", false}};
    for (const Case& c : cases)
        EXPECT_EQ(core::isSafeFileName(c.name), c.safe) << c.name;
    // The length of 3 keeps the zero byte in the view; without it the literal would end after a
    // and be a good name.
    EXPECT_FALSE(core::isSafeFileName(std::string_view("a\0b", 3)));
    EXPECT_FALSE(core::safeJoin("/tmp", "../x"));
    EXPECT_EQ(core::safeJoin("/tmp", "x").value_or(""), "/tmp/x");
}

TEST(FileUtil, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    TempHome home;
    const std::string path = home.path() + "/file.bin";
    ASSERT_TRUE(core::writeFileAtomically(path, "old"));
    // The length is given because the text holds a zero byte, which would otherwise cut it to new.
    ASSERT_TRUE(core::writeFileAtomically(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(core::readWholeFile(path).value_or(""), std::string("new\0bytes", 9));
    // Documents and Library come with the home; a temporary file left by either write would be a
    // fourth entry.
    EXPECT_EQ(folderEntries(home.path()), (std::vector<std::string>{"Documents", "Library", "file.bin"}));

    EXPECT_FALSE(core::writeFileAtomically(home.path() + "/no-such-folder/file.bin", "x"));
    EXPECT_FALSE(core::readWholeFile(home.path() + "/missing"));
    EXPECT_FALSE(core::readWholeFile(home.path())); // a folder is no file

    // The same bytes again leave the file as it is; other bytes of the same length replace it.
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Set back by an hour so that a rewrite is certain to show in the time, however coarse the
    // file system's clock is.
    std::filesystem::last_write_time(path, longAgo);
    ASSERT_TRUE(core::writeFileAtomically(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(std::filesystem::last_write_time(path), longAgo);
    // A space in place of the zero byte: the length is still 9, so comparing sizes alone would
    // miss the change.
    ASSERT_TRUE(core::writeFileAtomically(path, std::string("new bytes", 9)));
    EXPECT_NE(std::filesystem::last_write_time(path), longAgo);
    EXPECT_EQ(core::readWholeFile(path).value_or(""), "new bytes");
}

TEST(FileUtil, OnlyStaleTemporaryFilesOfAtomicWritesAreRemoved) {
    TempHome home;
    namespace fs = std::filesystem;
    const std::string root = home.path();
    fs::create_directories(root + "/Documents/sub");
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    struct Case {
        const char* name;
        bool old;
        bool removed;
    };
    // To be removed a file must be old and end in .tmp. with exactly six letters or digits after
    // it. 12345 is one short, 1234567 one too long, and 12-456 has the length but a hyphen in it.
    // The second case lies in a subfolder, so the search has to go down the tree.
    const Case cases[] = {
        {"Documents/downloadingItems.plist.tmp.a1B2c3", true, true},
        {"Documents/sub/x.pcm.tmp.ZZZZZZ", true, true},
        {"Library/Preferences/com.veltaro.client.plist.tmp.000000", false, false}, // being written now
        {"Documents/a.tmp.12345", true, false},                                    // not our pattern
        {"Documents/a.tmp.1234567", true, false},
        {"Documents/a.tmp.12-456", true, false},
        {"Documents/lesson.pcm", true, false},
    };
    for (const Case& c : cases) {
        const std::string path = root + "/" + c.name;
        ASSERT_TRUE(core::writeFileAtomically(path, "x")) << c.name;
        // Made old only after the write, which would give it the present time again.
        if (c.old) fs::last_write_time(path, longAgo);
    }
    EXPECT_EQ(core::removeStaleTemporaryFiles(root), 2);
    for (const Case& c : cases)
        EXPECT_EQ(core::pathStatus(root + "/" + c.name).exists(), !c.removed) << c.name;
}

// A read error is told from a missing file and from a file read whole; a fault set for a test fails as
// many reads as it was given, of that file only, through every reader of files.
TEST(FileUtil, AReadErrorIsNeitherAMissingFileNorItsBytes) {
    TempHome home;
    const std::string path = home.path() + "/Library/kept.plist";
    // Written before the fault is set, so that the file is whole and only the reading of it fails.
    ASSERT_TRUE(PropertyList::writeFile(path, Value::array().append("kept"), PropertyList::Format::Binary));
    EXPECT_EQ(core::readFile(home.path() + "/missing").outcome, core::FileRead::Outcome::Missing);
    // Here the folder on the way is missing too, which still counts as a missing file.
    EXPECT_EQ(core::readFile(home.path() + "/missing/below").outcome, core::FileRead::Outcome::Missing);
    const auto folder = core::readFile(home.path());
    EXPECT_EQ(folder.outcome, core::FileRead::Outcome::Failed);
    EXPECT_EQ(folder.error, EISDIR);
    // A folder in a file's place holds nothing of ours: damage, not a read error.
    EXPECT_FALSE(folder.isReadError());

    // Two failures: readFile takes the first and PropertyList::readFile the second, so the third
    // read of this file succeeds. The read of other.plist in between must not use one up.
    core::failReadsForTesting("/kept.plist", EIO, 2);
    const auto failed = core::readFile(path);
    EXPECT_EQ(failed.outcome, core::FileRead::Outcome::Failed);
    EXPECT_EQ(failed.error, EIO);
    EXPECT_TRUE(failed.isReadError());
    // A failed read hands out no bytes, so a caller cannot take a part for the whole.
    EXPECT_TRUE(failed.bytes.empty());
    EXPECT_TRUE(core::readFile(home.path() + "/Library/other.plist").outcome ==
                core::FileRead::Outcome::Missing);
    bool unreadable = false;
    EXPECT_FALSE(PropertyList::readFile(path, &unreadable));
    EXPECT_TRUE(unreadable);
    // unreadable is still true from the read before, so this also checks that a good read sets it
    // back to false.
    const auto read = PropertyList::readFile(path, &unreadable);
    EXPECT_FALSE(unreadable);
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)[0], Value("kept"));

    // A keyed archive's reader says the same.
    const std::string list = home.path() + "/Documents/list.plist";
    ASSERT_TRUE(core::KeyedArchive::archiveToFile(Value::array().append("one"), list));
    core::failReadsForTesting("/list.plist", EIO, 1);
    // The callback does nothing here; the flag is what counts. The one fault is spent on this
    // call, and the next one delivers the single item.
    EXPECT_FALSE(core::KeyedArchive::unarchiveListFile(
        list, [](Value&&) {}, &unreadable));
    EXPECT_TRUE(unreadable);
    int items = 0;
    EXPECT_TRUE(core::KeyedArchive::unarchiveListFile(
        list, [&](Value&&) { ++items; }, &unreadable));
    EXPECT_FALSE(unreadable);
    EXPECT_EQ(items, 1);
    // These bytes read well but are no archive: the result is empty while unreadable stays false.
    // That lets a caller tell a damaged file, which may be set aside, from one that should be left
    // where it is.
    ASSERT_TRUE(core::writeFileAtomically(list, "garbage"));
    EXPECT_FALSE(core::KeyedArchive::unarchiveFile(list, &unreadable));
    EXPECT_FALSE(unreadable);
    core::clearReadFaultsForTesting();
}

// A path holds nothing only when the system says there is no such file or folder; any other failure to
// look at it is Unknown, which has no size, and whoever sizes files says so too.
TEST(FileUtil, APathIsAbsentOnlyWhenTheSystemSaysThereIsNoSuchFile) {
    TempHome home;
    const std::string file = home.path() + "/Documents/lesson.pcm";
    ASSERT_TRUE(core::writeFileAtomically(file, "12345"));
    std::filesystem::create_symlink(file, home.path() + "/Documents/link.pcm");
    using Kind = core::PathStatus::Kind;
    struct Case {
        const char* what;
        std::string path;
        int failure; // an error the look is made to fail with, or 0
        core::Links links;
        Kind kind;
        std::optional<std::int64_t> size;
    };
    // Only a file has a size above 0. A folder, a link looked at by itself and a path with nothing
    // there give 0, while an unknown path gives no size at all, so that a failing disk is not
    // added up as empty. The last case shows that ENOENT counts as absence even when it comes from
    // a set fault.
    const Case cases[] = {
        {"a file", file, 0, core::Links::Follow, Kind::File, 5},
        {"a folder", home.path() + "/Documents", 0, core::Links::Follow, Kind::Folder, 0},
        {"no such file", home.path() + "/Documents/none.pcm", 0, core::Links::Follow, Kind::Nothing, 0},
        {"no such folder on the way", home.path() + "/none/lesson.pcm", 0, core::Links::Follow, Kind::Nothing,
         0},
        {"a file on the way", file + "/below", 0, core::Links::Follow, Kind::Nothing, 0},
        {"a link followed", home.path() + "/Documents/link.pcm", 0, core::Links::Follow, Kind::File, 5},
        {"a link itself", home.path() + "/Documents/link.pcm", 0, core::Links::DontFollow, Kind::Other, 0},
        {"a failing device", file, EIO, core::Links::Follow, Kind::Unknown, std::nullopt},
        {"a folder that may not be searched", file, EACCES, core::Links::Follow, Kind::Unknown, std::nullopt},
        {"no such file, told by the seam", file, ENOENT, core::Links::Follow, Kind::Nothing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One failure for the single look below. Cases without one see the real file system.
        if (c.failure) core::failStatsForTesting(c.path, c.failure, 1);
        const core::PathStatus status = core::pathStatus(c.path, c.links);
        EXPECT_EQ(status.kind, c.kind);
        EXPECT_EQ(status.fileSize(), c.size);
        // The error is kept only for Unknown: the ENOENT case ends as Nothing with error 0.
        EXPECT_EQ(status.error, c.kind == Kind::Unknown ? c.failure : 0);
        // Sized among the files of its folder, and alone.
        if (c.failure) core::failStatsForTesting(c.path, c.failure, 2);
        // FileSizes sizes a link by the file it leads to, 5 bytes here, so the case that looks at
        // the link itself does not apply.
        if (c.links == core::Links::Follow) {
            EXPECT_EQ(core::FileSizes(home.path() + "/Documents").of(c.path), c.size);
            EXPECT_EQ(core::FileSizes().of(c.path), c.size);
        }
        // Several cases use the same file, so a fault not used up would spoil the next one.
        core::clearReadFaultsForTesting();
    }
    EXPECT_TRUE(core::pathStatus(file).exists()) << "a fault fails only the looks it was given";

    // What could not be removed, and then not looked at, is not reported gone.
    const std::string kept = home.path() + "/Documents/kept";
    // A folder that is not empty cannot be removed by a plain delete, so removeFile has to look
    // whether something is still there, and that look fails.
    std::filesystem::create_directories(kept + "/inside");
    core::failStatsForTesting("/kept", EIO, 1);
    EXPECT_FALSE(core::removeFile(kept));
    // The fault was spent inside removeFile, so this look tells the truth: the folder is still in
    // its place.
    EXPECT_TRUE(core::pathStatus(kept).isFolder());
    core::clearReadFaultsForTesting();
}

TEST(FileUtil, KeepAsideNeverOverwritesAnEarlierCopy) {
    TempHome home;
    const std::string path = home.path() + "/list.plist";
    core::writeFileAtomically(path, "first");
    // keepAside moves the file rather than copying it, so the path is free for the second content,
    // which then gets the suffix -1 because .corrupt is taken.
    EXPECT_EQ(core::keepAside(path).value_or(""), path + ".corrupt");
    core::writeFileAtomically(path, "second");
    EXPECT_EQ(core::keepAside(path).value_or(""), path + ".corrupt-1");
    EXPECT_EQ(core::readWholeFile(path + ".corrupt").value_or(""), "first");
    EXPECT_FALSE(core::keepAside(path)); // nothing left to move
    // A name that cannot be looked at may hold an earlier copy: it is passed over.
    core::writeFileAtomically(path, "third");
    // The one failure hits the look at .corrupt. That name is passed over, -1 exists, and so the
    // third copy goes to -2. Taking the failed look for a free name would overwrite first.
    core::failStatsForTesting(".corrupt", EIO, 1);
    EXPECT_EQ(core::keepAside(path).value_or(""), path + ".corrupt-2");
    core::clearReadFaultsForTesting();
    EXPECT_EQ(core::readWholeFile(path + ".corrupt").value_or(""), "first");
    EXPECT_EQ(core::readWholeFile(path + ".corrupt-1").value_or(""), "second");
}

TEST(Sandbox, FoldersUnderTheConfiguredRoot) {
    TempHome home;
    EXPECT_EQ(core::Sandbox::home(), home.path());
    EXPECT_EQ(core::Sandbox::documents(), home.path() + "/Documents");
    EXPECT_EQ(core::Sandbox::library(), home.path() + "/Library");
    EXPECT_EQ(core::Sandbox::preferences(), home.path() + "/Library/Preferences");
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "/Library/Preferences"));
    EXPECT_TRUE(std::filesystem::is_directory(home.path() + "/Documents"));
    EXPECT_EQ(core::Sandbox::documentPath("a.plist").value_or(""), home.path() + "/Documents/a.plist");
    // A name with a step to the parent gives no path, rather than one outside Documents.
    EXPECT_FALSE(core::Sandbox::documentPath("../a.plist"));

    // A home deleted underneath is made again when next asked for.
    std::filesystem::remove_all(home.path() + "/Documents");
    // Asking for the folder is what makes it again; nothing else is called after the removal.
    EXPECT_TRUE(std::filesystem::is_directory(core::Sandbox::documents()));
}

// A claimed home is held until the root moves elsewhere; claiming it again in this process keeps it (a
// relaunch, a second application host). The lock is on the lock file's opening, so another opening of
// it stands for another process here: while it holds the lock the home is refused, nothing in it is
// made, and the root stays where it was.
TEST(Sandbox, AClaimedHomeIsHeldUntilTheRootMovesAndAHomeHeldElsewhereIsRefusedUntouched) {
    using Claim = core::Sandbox::Claim;
    TempHome base;
    const std::string home = base.path() + "/home";
    const std::string lockFile = home + "/" + core::Sandbox::kLockFileName;
    std::string why;
    ASSERT_EQ(core::Sandbox::claimRoot(home, why), Claim::Claimed) << why;
    EXPECT_EQ(core::Sandbox::home(), home);
    // A second claim must not run into the lock this process already holds.
    EXPECT_EQ(core::Sandbox::claimRoot(home, why), Claim::Claimed) << why;
    // A lock file that cannot be looked at is not taken for another process's: the claim fails saying
    // so, and the lock held stays held.
    core::failStatsForTesting(lockFile, EIO, 1);
    // Failed and not InUse: the reason names the file and the system's error, so a disk fault is
    // not reported as a second running program.
    EXPECT_EQ(core::Sandbox::claimRoot(home, why), Claim::Failed);
    EXPECT_EQ(why, "cannot look at " + lockFile + ": " + std::strerror(EIO));
    core::clearReadFaultsForTesting();
    EXPECT_EQ(core::Sandbox::claimRoot(home, why), Claim::Claimed) << why;
    const int other = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    // Asked without waiting, so a held lock gives an error at once. This shows that the failed
    // claim above did not let go of the lock.
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);

    // Moving the root elsewhere lets the lock go, which is why the second opening can take it on
    // the next line.
    core::Sandbox::setRoot(base.path());
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    // Removed beforehand so that a refused claim which still made its folders would be noticed by
    // the check on Documents below.
    std::filesystem::remove_all(home + "/Documents");
    EXPECT_EQ(core::Sandbox::claimRoot(home, why), Claim::InUse);
    EXPECT_EQ(why, "the home " + home + " is in use by another process");
    EXPECT_EQ(core::Sandbox::home(), base.path());
    EXPECT_FALSE(std::filesystem::exists(home + "/Documents"));

    ::close(other);
    // Closing the other opening gave its lock up, so the home can be claimed again.
    EXPECT_EQ(core::Sandbox::claimRoot(home, why), Claim::Claimed) << why;
}

TEST(PropertyList, RoundTripsEveryKindInBothFormats) {
    const Value tree = sampleTree();
    for (auto format : {PropertyList::Format::Xml, PropertyList::Format::Binary}) {
        auto bytes = PropertyList::serialize(tree, format);
        ASSERT_TRUE(bytes);
        auto back = PropertyList::parse(*bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, tree) << back->toJson();
        // Compared on its own, so that the order is checked whatever equality of objects takes
        // into account.
        EXPECT_EQ(back->keys(), tree.keys()); // key order survives
        EXPECT_EQ((*back)["negative"].type(), Value::Type::Integer);
        // A format that went through a double would give ...992 here.
        EXPECT_EQ((*back)["big"].integerValue(), 9007199254740993LL);
    }
    // XML dates hold whole seconds; the binary form keeps fractions.
    auto binary = PropertyList::serialize(Value::Date{1767225600.25}, PropertyList::Format::Binary);
    EXPECT_DOUBLE_EQ(PropertyList::parse(binary.value()).value_or(Value()).date().seconds, 1767225600.25);
}

TEST(PropertyList, RefusesWhatItCannotHoldAndGarbage) {
    Value withNull = Value::array();
    withNull.append("a");
    // The null sits in an object inside the array, so canStore has to look through the whole tree
    // and not just at the top value.
    withNull.append(Value::object().set("k", nullptr));
    EXPECT_FALSE(PropertyList::canStore(withNull));
    EXPECT_FALSE(PropertyList::serialize(withNull, PropertyList::Format::Xml));
    EXPECT_FALSE(PropertyList::canStore(Value()));
    EXPECT_TRUE(PropertyList::canStore(sampleTree()));

    auto binary = PropertyList::serialize(sampleTree(), PropertyList::Format::Binary).value();
    // Nothing at all, plain text, a binary list cut in half, which still has its right beginning,
    // and XML that ends before its tags are closed. The views into binary need that string to live
    // through the loop.
    for (std::string_view bad : {std::string_view(""), std::string_view("not a plist"),
                                 std::string_view(binary).substr(0, binary.size() / 2),
                                 std::string_view("<?xml version=\"1.0\"?><plist><dict><key>a</key>")})
        EXPECT_FALSE(PropertyList::parse(bad)) << bad.size();
}

// UserDefaults::standard() is one object for the whole process. What keeps tests apart is the new
// home: m_home is declared first, so the root has moved before a test uses the store, and the
// store follows it and starts empty.
class UserDefaultsTest : public ::testing::Test {
protected:
    TempHome m_home;
    UserDefaults& defaults = UserDefaults::standard();
};

TEST_F(UserDefaultsTest, ValuesSurviveARestartOverTheSameHome) {
    defaults.setObject("1001", "access_token");
    defaults.setBool(true, "everLaunched");
    defaults.setInteger(-3, "count");
    defaults.setObject(Value::Date{1767312000}, "date");
    defaults.setObject(Value::array().append("x"), "list");
    EXPECT_TRUE(defaults.hasPendingChanges());
    EXPECT_FALSE(core::pathStatus(defaults.path()).exists()); // written only on demand
    ASSERT_TRUE(defaults.synchronize());

    // Set after synchronize, so this value reaches the disk only if reload writes pending changes
    // before it reads.
    defaults.setObject("later", "unsynchronized");
    defaults.reload(); // a new run: what the old run left pending is written on its way out

    EXPECT_EQ(defaults.objectForKey("access_token"), Value("1001"));
    EXPECT_TRUE(defaults.boolForKey("everLaunched"));
    EXPECT_EQ(defaults.integerForKey("count"), -3);
    EXPECT_EQ(defaults.objectForKey("date"), Value(Value::Date{1767312000}));
    EXPECT_EQ(defaults.objectForKey("list")[0], Value("x"));
    EXPECT_EQ(defaults.objectForKey("unsynchronized"), Value("later"));
    EXPECT_EQ(defaults.path(), m_home.path() + "/Library/Preferences/" + UserDefaults::kFileName);
    // Read past UserDefaults, straight from the file, so that values merely kept in memory would
    // not pass.
    EXPECT_EQ(PropertyList::readFile(defaults.path()).value_or(Value())["access_token"], Value("1001"));
}

TEST_F(UserDefaultsTest, NullOrUnstorableValueRemovesTheKey) {
    defaults.setObject("1001", "access_token");
    defaults.setObject("老用户", "name");
    defaults.setObject("http://x/a.png", "headImg");
    // The three values are on disk before they are removed, so the reload further down shows that
    // the removals were written too, not just made in memory.
    defaults.synchronize();
    core::clearLog();

    // Three ways to give nothing: a null, a list with a null inside, which a property list cannot
    // hold, and a missing value. The first two must also leave the key's name in the log.
    defaults.setObject(nullptr, "access_token");
    defaults.setObject(Value::array().append(nullptr), "name");
    defaults.setObject(Value(), "headImg");
    defaults.synchronize();
    defaults.reload();

    EXPECT_TRUE(defaults.objectForKey("access_token").isMissing());
    EXPECT_TRUE(defaults.objectForKey("name").isMissing());
    EXPECT_TRUE(defaults.objectForKey("headImg").isMissing());
    EXPECT_TRUE(core::logContains("access_token"));
    EXPECT_TRUE(core::logContains("name"));
}

TEST_F(UserDefaultsTest, AnOversizedOrTooDeepValueIsRefusedAndLaterWritesStillWork) {
    defaults.setObject("老用户", "name");
    defaults.setObject("YES", "login");
    ASSERT_TRUE(defaults.synchronize());

    // kMaxDepth arrays around one text, which is just over the depth that is accepted.
    Value deep = Value("x");
    for (int i = 0; i < PropertyList::kMaxDepth; ++i)
        deep = Value::array().append(deep);
    // The first text is one byte over the limit. The third holds a text exactly at the limit, and
    // the array around it is what takes the whole over, so the limit applies to the full value and
    // not to its longest text.
    const Value refused[] = {Value(std::string(UserDefaults::kMaxValueBytes + 1, 'n')), deep,
                             Value::array().append(std::string(UserDefaults::kMaxValueBytes, 'n'))};
    for (const Value& value : refused) {
        // Cleared for each value, so that the log line of one refusal cannot pass for the next.
        core::clearLog();
        defaults.setObject(value, "name");
        EXPECT_EQ(defaults.objectForKey("name"), Value("老用户")); // the old value stays
        EXPECT_TRUE(core::logContains("name"));
    }

    defaults.setObject("1001", "access_token");
    ASSERT_TRUE(defaults.synchronize());
    defaults.reload();
    EXPECT_EQ(defaults.objectForKey("access_token"), Value("1001"));
    EXPECT_EQ(defaults.objectForKey("login"), Value("YES"));
    // If the file cannot be read, the 5000 spaces put in its place fail the check. A small file
    // shows that none of the refused values got to disk.
    EXPECT_LT(core::readWholeFile(defaults.path()).value_or(std::string(5000, ' ')).size(), 4096u);
}

TEST_F(UserDefaultsTest, TypedReadsFollowThePlatformRules) {
    defaults.setObject("YES", "login");
    defaults.setObject("7abc", "pro");
    defaults.setInteger(5, "five");
    defaults.setBool(true, "flag");
    defaults.setObject(Value::array(), "list");

    // YES counts as true, and 7abc gives the number it begins with. Numbers and flags can be read
    // as text, true as 1, but a list cannot.
    EXPECT_TRUE(defaults.boolForKey("login"));
    EXPECT_EQ(defaults.integerForKey("pro"), 7);
    EXPECT_EQ(defaults.stringForKey("five"), Value("5"));
    EXPECT_EQ(defaults.stringForKey("flag"), Value("1"));
    EXPECT_TRUE(defaults.stringForKey("list").isMissing());
    EXPECT_TRUE(defaults.stringForKey("absent").isMissing());
    // A missing string prints as (null), while a missing flag reads as false and a missing number
    // as 0.
    EXPECT_EQ(defaults.stringForKey("absent").text(), "(null)");
    EXPECT_FALSE(defaults.boolForKey("absent"));
    EXPECT_EQ(defaults.integerForKey("absent"), 0);
}

TEST_F(UserDefaultsTest, FollowsTheSandboxToAnotherHome) {
    defaults.setObject("first", "who");
    {
        TempHome other;
        EXPECT_TRUE(defaults.objectForKey("who").isMissing()); // a new home starts empty
        defaults.setObject("second", "who");
        // The first home's value was not synchronized by the test, so it can be found only if the
        // store wrote it when the root moved away. The same then holds for second on the way back.
        core::Sandbox::setRoot(m_home.path());
        EXPECT_EQ(defaults.objectForKey("who"), Value("first")); // pending value was kept on the switch
        core::Sandbox::setRoot(other.path());
        EXPECT_EQ(defaults.objectForKey("who"), Value("second"));
    }
    // The other home has gone with its scope, so the root is set back before the store is used
    // again.
    core::Sandbox::setRoot(m_home.path());
    EXPECT_EQ(defaults.objectForKey("who"), Value("first"));

    // Setting a root again reads the file afresh (another run may have changed it meanwhile).
    PropertyList::writeFile(defaults.path(), Value::object().set("who", "outside"),
                            PropertyList::Format::Binary);
    // The path is the same as before, so a store that compared paths alone would go on giving
    // first.
    core::Sandbox::setRoot(m_home.path());
    EXPECT_EQ(defaults.objectForKey("who"), Value("outside"));
}

TEST_F(UserDefaultsTest, CorruptFileGivesAnEmptyStoreAndIsKeptAside) {
    const std::string path = m_home.path() + "/Library/Preferences/" + UserDefaults::kFileName;
    // The right beginning of a binary list with no list behind it: the file is recognised, yet
    // cannot be parsed.
    ASSERT_TRUE(core::writeFileAtomically(path, "bplist00 truncated"));
    defaults.reload();
    EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
    EXPECT_EQ(core::readWholeFile(path + ".corrupt").value_or(""), "bplist00 truncated");

    // After the damaged file has been moved aside the store must be usable, with new values
    // written to the usual path.
    defaults.setObject("1", "status");
    EXPECT_TRUE(defaults.synchronize());
    defaults.reload();
    EXPECT_EQ(defaults.objectForKey("status"), Value("1"));
}

// A store that fails to read once is read again; one that keeps failing is left whole for the next start:
// neither set aside nor written over by this run's values.
TEST_F(UserDefaultsTest, AStoreThatCannotBeReadIsNeitherSetAsideNorWrittenOver) {
    defaults.setObject("10001", "access_token");
    ASSERT_TRUE(defaults.synchronize());
    const std::string path = defaults.path();
    const auto stored = core::readWholeFile(path);
    ASSERT_TRUE(stored);

    // One failure is fewer than the attempts reload makes, so the value is found without the
    // caller noticing.
    core::failReadsForTesting(UserDefaults::kFileName, EIO, 1);
    defaults.reload();
    EXPECT_EQ(defaults.objectForKey("access_token"), Value("10001"));

    // As many failures as there are attempts: this reload uses them all up and gives an empty
    // store, but the file is known to be unread.
    core::failReadsForTesting(UserDefaults::kFileName, EIO, UserDefaults::kReadAttempts);
    defaults.reload();
    EXPECT_TRUE(defaults.objectForKey("access_token").isMissing());
    defaults.setObject("NO", "login");
    // Writing now would replace the stored token with a file holding login alone, so synchronize
    // refuses and says so. The file is then compared byte for byte with its earlier content.
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt"));
    EXPECT_EQ(core::readWholeFile(path), stored);

    // The faults are spent, so this reload reads the file. login was set while the store could not
    // be read, and it is dropped rather than merged in.
    defaults.reload();
    EXPECT_EQ(defaults.objectForKey("access_token"), Value("10001"));
    EXPECT_TRUE(defaults.objectForKey("login").isMissing());
    core::clearReadFaultsForTesting();
}

// A process killed in the middle of writing its defaults leaves a file that reads whole: the old
// content or the new, never a mix.
TEST_F(UserDefaultsTest, KillDuringWritesLeavesAWholeFile) {
    const std::string path = defaults.path();
    // The child gets its own copy of defaults and writes to the same path; parent and child share
    // nothing but the file.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The 2000 entries make each write long enough for the kill to have a fair chance of
        // landing inside one.
        Value payload = Value::array();
        for (int i = 0; i < 2000; ++i)
            payload.append("填充数据 " + std::to_string(i));
        defaults.setObject(payload, "payload");
        // The loop has no end: the child leaves it only by being killed, so it never goes on into
        // the parent's checks.
        for (long long n = 1;; ++n) {
            defaults.setInteger(n, "counter");
            defaults.synchronize();
        }
    }
    // Let the child get a few writes done, then kill it wherever it is.
    long long seen = 0;
    // A limit in real time, so that a child that writes nothing fails the test instead of hanging
    // it.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (seen < 5 && std::chrono::steady_clock::now() < giveUp) {
        // Until the first write there is no file, and seen stays 0. Reading goes on while the
        // child replaces the file.
        if (auto stored = PropertyList::readFile(path)) seen = (*stored)["counter"].integerValue();
    }
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure that its last write has ended, one way or the other, before
    // the file is judged.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_GE(seen, 1) << "the writer never produced a file";

    auto stored = PropertyList::readFile(path);
    ASSERT_TRUE(stored);
    // At least seen and not equal to it: the child may have finished more writes between the last
    // read and the kill.
    EXPECT_GE((*stored)["counter"].integerValue(), seen);
    // The payload has to be complete beside the counter, since a file cut short could still hold a
    // good number.
    EXPECT_EQ((*stored)["payload"].size(), 2000u);
}
