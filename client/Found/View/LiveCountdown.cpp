/*
 * Turns server time strings into countdown digits or an age text. secondsOf parses a string into
 * seconds since 1970, untilTime and ageOfTime take the difference from now, and until and ageText
 * format it through split. An unreadable time becomes a difference of 0, which gives four "00" or
 * no age text.
 */
#include "client/Found/View/LiveCountdown.h"

#include "platform/core/Clock.h"

#include <cmath>
#include <cstdio>

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at its end.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March; for early months the unsigned sum with −3 wraps to the right value. For
    // 1970-01-01 this gives 306, doe is 135080, and 4 × 146097 + 135080 − 719468 = 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The parts of an interval as the category page splits it: whole days, then hours, minutes and
// seconds of the rest, each truncated toward zero.
struct Parts {
    long long days;
    long long hours;
    long long s;
    long long minutes;
    long long seconds;
};

Parts split(double interval) {
    Parts p{};
    // An interval of 93784.5 gives 1 day, 2 hours, s = 184, then 3 minutes and 4 seconds. The
    // field s keeps all whole seconds past the hour, which ageText tests.
    p.days = static_cast<long long>(std::trunc(interval / 86400));
    const double r1 = interval - static_cast<double>(p.days) * 86400;
    p.hours = static_cast<long long>(std::trunc(r1 / 3600));
    const double r2 = r1 - static_cast<double>(p.hours) * 3600;
    p.s = static_cast<long long>(std::trunc(r2));
    p.minutes = p.s / 60;
    p.seconds = static_cast<long long>(std::trunc(r2 - static_cast<double>(p.minutes) * 60));
    return p;
}

std::string twoDigits(long long value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

std::string withNumber(const char* pattern, long long value) {
    char text[64];
    // The pattern must hold exactly one %d, which is why the value is narrowed to int.
    std::snprintf(text, sizeof text, pattern, static_cast<int>(value));
    return text;
}

} // namespace

std::optional<double> LiveCountdown::secondsOf(const std::string& serverTime) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char sep1 = 0, sep2 = 0;
    int consumed = 0;
    // %n is not counted in the result, so 8 means all fields were read. The consumed length is
    // then compared with the string's, which rejects trailing text.
    if (std::sscanf(serverTime.c_str(), "%4d%c%2d%c%2d %2d:%2d:%2d%n", &year, &sep1, &month, &sep2, &day,
                    &hour, &minute, &second, &consumed) != 8)
        return std::nullopt;
    const bool separatorsOk = (sep1 == '-' || sep1 == '/') && (sep2 == '-' || sep2 == '/');
    if (!separatorsOk || static_cast<std::size_t>(consumed) != serverTime.size() || month < 1 || month > 12 ||
        day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 ||
        second < 0)
        return std::nullopt;
    const long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // Subtracting the offset moves local time to UTC: with an offset of 28800, "1970/01/01
    // 08:00:00" gives 0.
    return static_cast<double>(days * 86400 + hour * 3600 + minute * 60 + second - core::timeZoneOffset());
}

// The negated comparison also catches NaN, which must not reach the integer conversions in split.
LiveCountdown LiveCountdown::until(double interval) {
    // Once the live has begun there is nothing left to count: all four read "00".
    if (!(interval > 0)) return {"00", "00", "00", "00"};
    const Parts p = split(interval);
    return {twoDigits(p.days), twoDigits(p.hours), twoDigits(p.minutes), twoDigits(p.seconds)};
}

LiveCountdown LiveCountdown::untilTime(const std::string& serverTime, double now) {
    const auto start = secondsOf(serverTime);
    return until(start ? *start - now : 0);
}

// Months count as 30 days and years as 360, so 89 days reads as 2 months and 360 as 1 year. A
// negative age truncates to parts of zero or less, matches no case and returns nothing.
std::optional<std::string> LiveCountdown::ageText(double age) {
    const Parts p = split(age);
    if (p.days >= 1 && p.days < 30) return withNumber("%d天前", p.days);
    if (p.days >= 30 && p.days < 360) return withNumber("%d月前", p.days / 30);
    if (p.days >= 360) return withNumber("%d年前", p.days / 360);
    if (p.hours >= 1) return withNumber("%d小时前", p.hours);
    if (p.s >= 60) return withNumber("%d分钟前", p.minutes);
    if (p.seconds >= 1) return std::string("刚刚");
    return std::nullopt;
}

std::optional<std::string> LiveCountdown::ageOfTime(const std::string& serverTime, double now) {
    const auto published = secondsOf(serverTime);
    return ageText(published ? now - *published : 0);
}
