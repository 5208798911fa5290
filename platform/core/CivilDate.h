#pragma once

#include <optional>
#include <string>

namespace core {

// A day of the calendar, without a time: what a date wheel shows and what a "yyyy-MM-dd" text holds.
struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;

    // The day in the configured time zone at seconds since 1970-01-01 UTC.
    static CivilDate atSeconds(double seconds);
    // Today, by the main loop's clock and the configured time zone.
    static CivilDate today();
    // A text of the form "yyyy-MM-dd" naming a day that exists; nothing for anything else.
    static std::optional<CivilDate> parse(const std::string& text);
    static int daysInMonth(int year, int month);

    // "yyyy-MM-dd".
    std::string text() const;
    bool operator==(const CivilDate&) const = default;
};

} // namespace core
