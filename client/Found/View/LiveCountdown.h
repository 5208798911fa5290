#pragma once

#include <optional>
#include <string>

// The times of the category page: a live's countdown and a news item's age, both read from server
// times written "yyyy/MM/dd HH:mm:ss" or "yyyy-MM-dd HH:mm:ss" in the school's time zone.
struct LiveCountdown {
    std::string day;
    std::string hour;
    std::string min;
    std::string sec;

    // Seconds since 1970 of a server time; nothing when it cannot be read.
    static std::optional<double> secondsOf(const std::string& serverTime);
    // The four numbers until start (start − now, in seconds with fraction), each "%d", or "0%d" when 9
    // or less. A live that has begun, or a start that cannot be read, shows "00" four times.
    static LiveCountdown until(double interval);
    static LiveCountdown untilTime(const std::string& serverTime, double now);
    // The age of an item published `age` seconds ago: "刚刚", "%d分钟前", "%d小时前", "%d天前",
    // "%d月前", "%d年前"; nothing under one second or for a time in the future.
    static std::optional<std::string> ageText(double age);
    static std::optional<std::string> ageOfTime(const std::string& serverTime, double now);
};
