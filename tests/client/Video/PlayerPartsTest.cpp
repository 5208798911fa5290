/*
 * Exercises the pieces behind the video player without opening its screen: subtitle parsing and
 * lookup, clock texts, file and thumbnail helpers, a table view driven by callbacks, and the
 * frames of a shrunken picture. The subtitle tests write text to a temporary file, parse it and
 * then ask for the cue at a given second. The helper tests call static functions directly, mostly
 * through tables of inputs and expected results that print the input when a row fails. Tests that
 * touch the disk use names built from the process id and remove what they wrote.
 */
#include "client/Video/DWCustomPlayerViewController.h"
#include "client/Video/DWMediaSubtitle.h"
#include "client/Video/DWTableView.h"
#include "client/Video/DWTools.h"
#include "platform/core/FileUtil.h"
#include "platform/core/MediaContainer.h"
#include "platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class SubtitleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from overwriting each
        // other's file.
        m_path = (std::filesystem::temp_directory_path() / ("srt-" + std::to_string(::getpid()))).string();
    }
    void TearDown() override { std::filesystem::remove(m_path); }
    // Each call overwrites the same file, so a subtitle from an earlier call answers from the cues
    // it already holds. The returned object keeps the path, and a later parse() on it reads
    // whatever the file contains by then.
    DWMediaSubtitle parsed(const std::string& text) {
        core::writeFileAtomically(m_path, text);
        DWMediaSubtitle subtitle(m_path);
        EXPECT_TRUE(subtitle.parse());
        return subtitle;
    }
    std::string m_path;
};

TEST_F(SubtitleTest, CuesAreFoundByTimeWithTagsRemoved) {
    auto subtitle = parsed("1\r\n00:00:01,000 --> 00:00:04,000\r\nHello <i>world</i>\r\n\r\n"
                           "2\r\n00:00:05,500 --> 00:00:06,000\r\nBye");
    // Both ends of a cue count as inside it: 4.0 still finds the first cue and 6.0 the second,
    // while 4.2 falls in the gap before 5.5. The second cue also shows that text ended by the end
    // of the file, with no blank line, is kept.
    struct Case {
        double at;
        const char* text;
    } cases[] = {{1.0, "Hello world"}, {2.5, "Hello world"}, {4.0, "Hello world"},
                 {4.2, nullptr},       {5.5, "Bye"},         {6.0, "Bye"}};
    for (const auto& c : cases) {
        const auto found = subtitle.searchWithTime(c.at);
        if (!c.text)
            EXPECT_FALSE(found) << c.at;
        else
            EXPECT_EQ(found.value_or("(nothing)"), c.text) << c.at;
    }
}

TEST_F(SubtitleTest, TheFileShapesThatMatter) {
    // Two lines keep their line break; an empty tag pair leaves an empty text; a repeated index
    // replaces the earlier cue; a cue cut short by the end of the file is dropped.
    auto subtitle = parsed("1\r\n00:00:01,000 --> 00:00:02,000\r\nfirst\r\nsecond\r\n\r\n"
                           "2\r\n00:00:03,000 --> 00:00:04,000\r\n<b></b>\r\n\r\n"
                           "2\r\n00:00:10,000 --> 00:00:11,000\r\nagain\r\n\r\n"
                           "3\r\n00:00:20,000");
    EXPECT_EQ(subtitle.searchWithTime(1.5).value_or(""), "first\r\nsecond");
    EXPECT_FALSE(subtitle.searchWithTime(3.5)) << "cue 2 was replaced";
    EXPECT_EQ(subtitle.searchWithTime(10.5).value_or(""), "again");
    // Indices 1 and 2 remain: the repeated 2 counts once and the unfinished 3 not at all.
    EXPECT_EQ(subtitle.subtitles().size(), 2u);

    auto empty = parsed("1\r\n00:00:01,000 --> 00:00:02,000\r\n<b></b>");
    // Compared as an optional, because value_or("") could not tell a cue with empty text from no
    // cue.
    EXPECT_EQ(empty.searchWithTime(1.5), std::optional<std::string>(""));

    // Of overlapping cues the one that began last is shown.
    auto overlapping = parsed("9\r\n00:00:01,000 --> 00:00:09,000\r\nlong\r\n\r\n"
                              "10\r\n00:00:03,000 --> 00:00:04,000\r\nshort\r\n\r\n");
    // 3.5 lies in both cues and the later start, 3 against 1, wins. At 5 the short cue is over, so
    // the long one shows again.
    EXPECT_EQ(overlapping.searchWithTime(3.5).value_or(""), "short");
    EXPECT_EQ(overlapping.searchWithTime(5).value_or(""), "long");

    // Bare line feeds: the first cue's text runs to the end of the file.
    EXPECT_EQ(parsed("1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n")
                  .subtitles()
                  .size(),
              1u);
    EXPECT_TRUE(parsed("").subtitles().empty());
}

TEST_F(SubtitleTest, FailuresKeepTheCuesAndSayWhy) {
    auto subtitle = parsed("1\r\n00:00:01,000 --> 00:00:02,000\r\nkept\r\n\r\n");
    // The bytes FF and FE never occur in UTF-8. They follow a well-formed timing line, so the
    // failure comes from the text, and the cue from the first parse must survive it.
    core::writeFileAtomically(m_path, std::string("1\r\n00:00:01,000 --> 00:00:02,000\r\n\xff\xfe\r\n"));
    EXPECT_FALSE(subtitle.parse());
    ASSERT_TRUE(subtitle.error());
    EXPECT_EQ(subtitle.searchWithTime(1.5).value_or(""), "kept");

    DWMediaSubtitle pathless(std::nullopt);
    EXPECT_FALSE(pathless.start());
    EXPECT_EQ(pathless.error()->description, "path (null)");
    EXPECT_EQ(pathless.error()->domain, "DWMediaSubtitle");
}

// Digits after the comma are a number of milliseconds, not a decimal fraction, so ",5" adds 0.005.
// Fields are read from the left as hours, then minutes: "00:01,500" is one minute and 500 ms,
// which gives 60.5. Text that is no time gives 0.
TEST(SubtitleTime, ConvertsClockTexts) {
    struct Case {
        const char* text;
        double seconds;
    } cases[] = {{"01:02:03,250", 3723.25}, {"00:00:01,5", 1.005}, {"00:01,500", 60.5}, {"garbage", 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(DWMediaSubtitle::timeFromString(c.text), c.seconds) << c.text;
}

// Whole days are dropped, so 90000 - 86400 = 3600 shows as 01:00:00, and a negative count shows as
// zero.
TEST(DWTools, ClockTextStartsAgainEveryDay) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    } cases[] = {{-5, "00:00:00"},   {0, "00:00:00"},     {59, "00:00:59"},    {60, "00:01:00"},
                 {3725, "01:02:05"}, {86399, "23:59:59"}, {86400, "00:00:00"}, {90000, "01:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(DWTools::formatSecondsToString(c.seconds), c.text) << c.seconds;
}

TEST(DWTools, SizesStillsAndThumbnails) {
    const auto folder = std::filesystem::temp_directory_path() / ("tools-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string big = (folder / "big.bin").string();
    core::writeFileAtomically(big, std::string(1048576, 'x'));
    EXPECT_EQ(DWTools::getFileSizeWithPath(big), 1048576);
    std::string error;
    // The error argument changes the answer for a missing file: 0 without it, -1 with it, so that
    // a caller who asks for the error can tell missing from empty.
    EXPECT_EQ(DWTools::getFileSizeWithPath((folder / "none").string()), 0);
    EXPECT_EQ(DWTools::getFileSizeWithPath((folder / "none").string(), &error), -1);
    EXPECT_FALSE(error.empty());

    // A lesson file: the header is enough for its picture.
    core::MediaHeader header;
    header.duration = 600;
    header.quality = 20;
    header.length = 0;
    header.digest = std::string(32, 'A');
    header.videoId = "V1";
    const std::string lesson = (folder / "lesson.pcm").string();
    core::writeFileAtomically(lesson, *header.encode());
    // The requested second, 90.7, lies within the 600 seconds the header declares; no media data
    // follows the header.
    EXPECT_TRUE(DWTools::getImage(lesson, 90.7));
    const std::string png = (folder / "thumb.png").string();
    EXPECT_TRUE(DWTools::saveVideoThumbnailWithVideoPath(lesson, png));
    // A PNG file begins with one non-text byte and then the letters PNG, hence the offset of 1.
    EXPECT_EQ(core::readWholeFile(png).value_or("").substr(1, 3), "PNG");

    // Without a video there is no thumbnail: a failure, and nothing written.
    const std::string none = (folder / "none.png").string();
    EXPECT_FALSE(DWTools::saveVideoThumbnailWithVideoPath("", none, &error));
    EXPECT_FALSE(core::pathStatus(none).exists());
    EXPECT_FALSE(DWTools::getImage(big, 60, &error)) << "a file that is no lesson video";
    // Reached even when a check above failed, since EXPECT, unlike ASSERT, does not leave the
    // test.
    std::filesystem::remove_all(folder);
}

TEST(DWTableView, AnswersFromItsBlocksOrTheDefaults) {
    auto table = std::make_shared<DWTableView>(ui::Rect(0, 0, 100, 300));
    table->resetDelegate();
    // With no blocks set, the table answers as its own data source and delegate: one section, no
    // rows, a header 1 point high and no editing.
    EXPECT_EQ(table->numberOfSectionsInTableView(*table), 1);
    EXPECT_EQ(table->numberOfRowsInSection(*table, 0), 0);
    EXPECT_DOUBLE_EQ(table->heightForHeaderInSection(*table, 0), 1.0);
    EXPECT_FALSE(table->canEditRowAtIndexPath(*table, {0, 0}));

    table->setTableViewNumberOfRowsInSection([](DWTableView&, int) { return 3; });
    table->setTableViewCellForRowAtIndexPath([](DWTableView&, const ui::IndexPath& path) {
        auto cell = std::make_shared<ui::TableViewCell>();
        cell->textLabel().setText("row " + std::to_string(path.row));
        return cell;
    });
    // The blocks are set before the reload, and the checks after it ask the table view itself for
    // rows and cells instead of calling the delegate methods.
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    ASSERT_TRUE(table->cellForRowAtIndexPath({0, 2}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->textLabel().text(), "row 2");
}

// The frame is centred and rounded to the nearest whole number: 667 x 375 at 0.75 is 500.25 x
// 281.25 with margins 83.375 and 46.875, giving {83, 47, 500, 281}. A factor of 0.6 is not
// multiplied out; it yields the same frame as 0.5.
TEST(PlayerFrames, ShrunkFramesKeepTheCentre) {
    struct Case {
        ui::Rect reference;
        float scaling;
        ui::Rect frame;
    } cases[] = {{{0, 0, 568, 320}, 0.75f, {71, 40, 426, 240}},
                 {{0, 0, 568, 320}, 0.5f, {142, 80, 284, 160}},
                 {{0, 0, 667, 375}, 0.75f, {83, 47, 500, 281}},
                 {{0, 0, 568, 320}, 1.0f, {0, 0, 568, 320}},
                 {{0, 0, 568, 320}, 0.6f, {142, 80, 284, 160}}};
    for (const auto& c : cases)
        EXPECT_EQ(DWCustomPlayerViewController::getScreentSizeWithRefrenceFrame(c.reference, c.scaling),
                  c.frame)
            << c.scaling << " of " << c.reference.width();
}

} // namespace
