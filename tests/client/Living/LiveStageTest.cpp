/*
 * Checks how a live's begin and end times, measured against a fixed now, become a stage and a
 * label text, and how these reach a button and a label. The helpers write times as offsets from
 * that now, so the expected results don't move with the real clock. The tests go from the
 * countdown text through the stage rule and the reading of times to applying the result, where one
 * button and label are carried through several calls whose order matters.
 */
#include "client/Living/Model/LiveStage.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

constexpr double kNow = 1767225600; // 2026-01-01 08:00:00 in the school's zone

// A server time `offset` seconds from kNow, as the server writes it.
std::string serverTime(double offset, const char* format = "%Y/%m/%d %H:%M:%S") {
    // gmtime_r applies no zone, so the offset is added first to get the school's wall clock:
    // offset 3600 is written 2026/01/01 09:00:00. The floor keeps a fractional moment in the
    // second already begun, for negative offsets too.
    const auto moment = static_cast<std::time_t>(std::floor(kNow + offset)) + core::timeZoneOffset();
    std::tm parts{};
    gmtime_r(&moment, &parts);
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// Takes values rather than offsets, so a case can pass a text that is no time, or an empty value.
core::Value live(const core::Value& begin, const core::Value& end, const std::string& booked) {
    core::Value entry = core::Value::object();
    entry.set("LiveBeginTime", begin);
    entry.set("LiveEndTime", end);
    entry.set("LiveIsBook", core::Value(booked));
    return entry;
}

core::Value live(double begin, double end, const std::string& booked) {
    return live(core::Value(serverTime(begin)), core::Value(serverTime(end)), booked);
}

} // namespace

TEST(LiveStage, CountdownTextDropsOnlyLeadingZeroUnits) {
    // Once a larger unit shows, the ones below it stay even at zero, and seconds show even alone.
    // Fractions are cut, not rounded: 59.9 gives 59.
    const std::pair<double, const char*> cases[] = {
        {86400 + 3600 + 60 + 1.5, "1 天 1 时 1 分 1 秒"},
        {86400, "1 天 0 时 0 分 0 秒"},
        {2 * 86400 + 59, "2 天 0 时 0 分 59 秒"},
        {3600, "1 时 0 分 0 秒"},
        {3659, "1 时 0 分 59 秒"},
        {61, "1 分 1 秒"},
        {60, "1 分 0 秒"},
        {59.9, "59 秒"},
        {0.4, "0 秒"},
        {40 * 86400 + 10 * 3600 + 5 * 60 + 7, "40 天 10 时 5 分 7 秒"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(LiveStage::countdownText(seconds), text) << seconds;
    // A past time is cut toward zero in each unit: -3661.5 is -1 hour, -1 minute, -1 second and 0
    // days, where flooring would give -1 day.
    const auto past = LiveStage::parts(-(3600 + 61.5));
    EXPECT_EQ(past.days, 0);
    EXPECT_EQ(past.hours, -1);
    EXPECT_EQ(past.minutes, -1);
    EXPECT_EQ(past.seconds, -1);
}

TEST(LiveStage, TheThreeTestsInOrderALaterOneWinning) {
    using Kind = LiveStage::Kind;
    struct Case {
        const char* what;
        core::Value live;
        std::optional<Kind> stage;
        std::optional<std::string> label;
    };
    const core::Value unreadable("next week");
    // Both bounds are strict: a live ending exactly now is neither on air nor ended, so stage and
    // label stay empty. With begin at 100 and end at -100 the countdown test matches first, then
    // the ended test overrides it. An unreadable time counts as now, so an unreadable begin with
    // the end 60 seconds ahead is on air.
    const Case cases[] = {
        {"ahead, not booked", live(100, 3700, "0"), Kind::Bookable, "1 分 40 秒"},
        {"ahead, booked", live(100, 3700, "1"), Kind::Booked, "1 分 40 秒"},
        {"ahead, another flag", live(100, 3700, "2"), std::nullopt, "1 分 40 秒"},
        {"begun", live(-10, 3600, "1"), Kind::OnAir, LiveStage::kOnAirLabel},
        {"begins exactly now", live(0, 3600, "0"), Kind::OnAir, LiveStage::kOnAirLabel},
        {"ended", live(-7200, -1, "1"), Kind::Ended, LiveStage::kEndedLabel},
        {"ends before it begins", live(100, -100, "0"), Kind::Ended, LiveStage::kEndedLabel},
        {"begun, ends exactly now", live(-3600, 0, "0"), std::nullopt, std::nullopt},
        {"unreadable begin, end ahead", live(unreadable, core::Value(serverTime(60)), "0"), Kind::OnAir,
         LiveStage::kOnAirLabel},
        {"nothing readable", live(unreadable, core::Value(), "0"), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto reading = LiveStage::read(c.live, kNow);
        EXPECT_EQ(reading.stage, c.stage) << c.what;
        EXPECT_EQ(reading.label, c.label) << c.what;
    }
}

TEST(LiveStage, TimesWithOneDigitFieldsAndDashesAreRead) {
    EXPECT_EQ(LiveStage::secondsUntil(core::Value(serverTime(3600)), kNow), 3600);
    EXPECT_EQ(LiveStage::secondsUntil(core::Value(serverTime(-90, "%Y-%m-%d %H:%M:%S")), kNow), -90);
    // 2026-01-01 09:00:00 in the school's zone, written with one-digit month, day and hour.
    EXPECT_EQ(LiveStage::secondsUntil(core::Value("2026/1/1 9:00:00"), kNow), 3600);
    // Zero is also the answer for a time exactly now, so callers can't tell an unreadable time
    // from one that has just come.
    for (const char* text : {"", "2026/01/01", "2026/01/01 25:00:00", "(null)"})
        EXPECT_EQ(LiveStage::secondsUntil(core::Value(text), kNow), 0) << text;
    EXPECT_EQ(LiveStage::secondsUntil(core::Value(7), kNow), 0);
}

TEST(LiveStage, ApplyingKeepsWhatNoTestSetsAndTheModuleTickKeepsBookingTitles) {
    ui::Button button;
    ui::Label label;
    const auto booked = live(100, 3700, "1");

    // This first call omits the pass and sets title and image; the later calls on the same button
    // are checked against what it left.
    LiveStage::apply(LiveStage::kLiveModule, live(100, 3700, "0"), kNow, button, &label);
    EXPECT_EQ(button.currentTitle(), "立即预约");
    EXPECT_EQ(button.currentBackgroundImage()->name(), "living_bluebutton_80x20");
    // A tick of the product-line list leaves the booking title the row was built with.
    LiveStage::apply(LiveStage::kLiveModule, booked, kNow + 1, button, &label, LiveStage::Pass::Tick);
    EXPECT_EQ(button.currentTitle(), "立即预约");
    EXPECT_EQ(label.text(), "1 分 39 秒");
    // The live home's tick applies all of the rule.
    LiveStage::apply(LiveStage::kLiveHome, booked, kNow + 1, button, &label, LiveStage::Pass::Tick);
    EXPECT_EQ(button.currentTitle(), "已预约");
    EXPECT_EQ(button.currentBackgroundImage()->name(), "living_greenbutton_100x25.png");
    // On air and ended reach the button at a tick in both lists.
    LiveStage::apply(LiveStage::kLiveModule, booked, kNow + 100, button, &label, LiveStage::Pass::Tick);
    // At kNow + 100 the begin is 0 seconds away, which already counts as on air.
    EXPECT_EQ(button.currentTitle(), "参加直播");
    EXPECT_EQ(label.text(), "直播中");
    // Begun and ending exactly now: button and label keep what they showed.
    LiveStage::apply(LiveStage::kLiveModule, booked, kNow + 3700, button, &label, LiveStage::Pass::Tick);
    EXPECT_EQ(button.currentTitle(), "参加直播");
    EXPECT_EQ(label.text(), "直播中");

    // The detail screen passes no label, so apply has to accept null there.
    ui::Button detail;
    LiveStage::apply(LiveStage::kLiveDetail, live(-10, 60, "0"), kNow, detail, nullptr);
    EXPECT_EQ(detail.currentTitle(), "进入直播");
    EXPECT_EQ(detail.currentBackgroundImage()->name(), "进入直播@2x.png");
}
