/*
 * Turns a point in time into a calendar day, and reads and prints ten-character dates. atSeconds
 * counts in years that start on 1 March, so the leap day falls last; parse relies on daysInMonth
 * to refuse days that do not exist.
 */
#include "platform/core/CivilDate.h"

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"

#include <cmath>
#include <cstdio>

namespace core {

CivilDate CivilDate::atSeconds(double seconds) {
    // Days since the epoch to a proleptic Gregorian date, by eras of 400 years.
    const long long days = static_cast<long long>(std::floor((seconds + timeZoneOffset()) / 86400)) + 719468;
    // Subtracting 146096 first makes the division round down for negative days, so doe stays
    // within 0 to 146096.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    CivilDate date;
    // For 1970-01-01, doe 135080 gives yoe 369, doy 306 and mp 10, hence day 1, month 1 and year
    // 369 + 1600 + 1.
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

CivilDate CivilDate::today() {
    return atSeconds(RunLoop::main().now());
}

int CivilDate::daysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<CivilDate> CivilDate::parse(const std::string& text) {
    // Exactly four digits, a hyphen, two digits, a hyphen, two digits.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    CivilDate date;
    date.year = std::stoi(text.substr(0, 4));
    date.month = std::stoi(text.substr(5, 2));
    date.day = std::stoi(text.substr(8, 2));
    // A month outside 1 to 12 has 0 days, so any day fails here.
    if (date.year < 1 || date.day < 1 || date.day > daysInMonth(date.year, date.month)) return std::nullopt;
    return date;
}

std::string CivilDate::text() const {
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", year, month, day);
    return out;
}

} // namespace core
