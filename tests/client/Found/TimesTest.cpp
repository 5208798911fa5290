/*
 * Checks the time arithmetic of LiveCountdown: splitting seconds into a countdown, wording the age
 * of a news item, and reading server times. The functions are static and get the current time or
 * interval as an argument, so no clock is needed and each expected value can be worked out by
 * hand.
 */
#include "client/Found/View/LiveCountdown.h"

#include <gtest/gtest.h>

TEST(CategoryTimes, CountdownToALive) {
    struct Case {
        double interval;
        const char* day;
        const char* hour;
        const char* min;
        const char* sec;
    };
    // The first interval is 93784 seconds: 1 day leaves 7384, 2 hours leave 184, 3 minutes leave
    // 4. Parts are padded to two digits but not cut, so 123 days keep three, and 59.5 drops its
    // fraction.
    const Case cases[] = {
        {86400 + 2 * 3600 + 3 * 60 + 4, "01", "02", "03", "04"},
        {12 * 86400 + 10 * 3600, "12", "10", "00", "00"},
        {123 * 86400, "123", "00", "00", "00"},
        {59.5, "00", "00", "00", "59"},
        {10 * 60, "00", "00", "10", "00"},
        // A live that has begun counts nothing more.
        {0, "00", "00", "00", "00"},
        {-1, "00", "00", "00", "00"},
        {-90000, "00", "00", "00", "00"},
    };
    for (const auto& c : cases) {
        const auto countdown = LiveCountdown::until(c.interval);
        EXPECT_EQ(countdown.day, c.day) << c.interval;
        EXPECT_EQ(countdown.hour, c.hour) << c.interval;
        EXPECT_EQ(countdown.min, c.min) << c.interval;
        EXPECT_EQ(countdown.sec, c.sec) << c.interval;
    }
}

TEST(CategoryTimes, AgeOfANewsItem) {
    const double minute = 60, hour = 3600, day = 86400;
    // Values are rounded down, with months of 30 days and years of 360: 359 days are 11 months,
    // 360 are 1 year and 800 are 2 years.
    const std::pair<double, const char*> cases[] = {
        {30, "刚刚"},         {1, "刚刚"},
        {60, "1分钟前"},      {59 * minute + 59, "59分钟前"},
        {hour, "1小时前"},    {23 * hour + 59 * minute, "23小时前"},
        {day, "1天前"},       {29 * day, "29天前"},
        {30 * day, "1月前"},  {359 * day, "11月前"},
        {360 * day, "1年前"}, {800 * day, "2年前"},
    };
    for (const auto& [age, text] : cases)
        EXPECT_EQ(LiveCountdown::ageText(age).value_or("(none)"), text) << age;
    // An age below one second, or a negative one, has no text, whereas exactly 1 already has.
    for (double none : {0.0, 0.5, -1.0, -day})
        EXPECT_FALSE(LiveCountdown::ageText(none)) << none;
}

TEST(CategoryTimes, ServerTimesWithSlashesOrDashesInTheSchoolsZone) {
    // 2026-01-01 00:00:00 in China is 2025-12-31 16:00:00 UTC.
    const double newYear = 1767196800;
    EXPECT_EQ(LiveCountdown::secondsOf("2026/01/01 00:00:00"), newYear);
    EXPECT_EQ(LiveCountdown::secondsOf("2026-01-01 00:00:00"), newYear);
    // The target lies 1 day, 2:03:04 after newYear, so the day part is 01.
    EXPECT_EQ(LiveCountdown::untilTime("2026/01/02 02:03:04", newYear).day, "01");
    // The whole text must match: month 13, a missing time and a trailing character are each
    // rejected.
    for (const char* unreadable : {"", "(null)", "2026-13-01 00:00:00", "2026-01-01", "2026-01-01 00:00:00x"})
        EXPECT_FALSE(LiveCountdown::secondsOf(unreadable)) << unreadable;
    // An unreadable time counts down as zero.
    EXPECT_EQ(LiveCountdown::untilTime("soon", newYear).sec, "00");
}
