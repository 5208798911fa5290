/*
 * Gives the service methods their common reply envelope and the conversions between request text,
 * stored values and reply text: page numbers, China time, money and percentages. Amounts go from
 * text through cents into whole numbers, are added and multiplied there, and return to text
 * through money. The functions share no state; studentId is the one that reads the database.
 */
#include "methods/CatalogueSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace server::catalogue {

Json envelope(std::string_view state, std::string_view message, Json data) {
    Json reply;
    reply["ResultState"] = std::string(state);
    reply["ResultStr"] = std::string(message);
    reply["ResultData"] = std::move(data);
    return reply;
}

long long pageNumber(std::string_view text) {
    const auto page = parseId(text);
    return page && *page >= 1 ? *page : 1;
}

long long pageCount(long long total, long long pageSize) {
    if (total <= 0 || pageSize <= 0) return 1;
    // Rounds up: 9 rows at 4 a page make (9 + 3) / 4 = 3 pages.
    return (total + pageSize - 1) / pageSize;
}

std::string chinaTime(double secondsSince1970, const char* format) {
    // Shifting the moment by 8 hours and splitting it as UTC gives China time whatever time zone
    // the server runs in.
    const std::time_t shifted = static_cast<std::time_t>(std::floor(secondsSince1970)) + 8 * 3600;
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

std::optional<long long> cents(std::string_view amount) {
    while (!amount.empty() && amount.front() == ' ')
        amount.remove_prefix(1);
    while (!amount.empty() && amount.back() == ' ')
        amount.remove_suffix(1);
    const std::size_t point = amount.find('.');
    const std::string_view whole = amount.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : amount.substr(point + 1);
    const auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (whole.empty() && fraction.empty()) return std::nullopt;
    // Fifteen whole digits times 100 stay below 10^17, so value cannot overflow.
    if (!digits(whole) || !digits(fraction) || fraction.size() > 2 || whole.size() > 15) return std::nullopt;
    long long value = 0;
    for (char c : whole)
        value = value * 10 + (c - '0');
    value *= 100;
    // A single decimal stands for tens of cents: "12.5" is 1200 + 50 = 1250, "12.05" is 1205.
    if (!fraction.empty()) value += (fraction[0] - '0') * 10 + (fraction.size() > 1 ? fraction[1] - '0' : 0);
    return value;
}

std::string money(long long cents) {
    char text[32];
    // The sign is written apart, because -50 / 100 is 0 and would lose it: -50 becomes "-0.50".
    std::snprintf(text, sizeof text, "%s%lld.%02lld", cents < 0 ? "-" : "", std::llabs(cents) / 100,
                  std::llabs(cents) % 100);
    return text;
}

std::string percent(long long part, long long whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", whole > 0 ? 100.0 * static_cast<double>(part) / whole : 0.0);
    return text;
}

std::optional<long long> studentId(const RequestContext& context, const std::string& key) {
    const auto id = parseId(context.param(key));
    if (!id) return std::nullopt;
    auto row = context.db.prepare("SELECT 1 FROM student WHERE S_ID = ?");
    row.bind(1, *id);
    if (!row.step()) return std::nullopt;
    return id;
}

} // namespace server::catalogue
