#include "methods/CatalogueSupport.h"

#include <cmath>
#include <cstdio>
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
    return (total + pageSize - 1) / pageSize;
}

std::string chinaTime(double secondsSince1970, const char* format) {
    const std::time_t shifted = static_cast<std::time_t>(std::floor(secondsSince1970)) + 8 * 3600;
    std::tm parts{};
    gmtime_r(&shifted, &parts);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

std::string money(double amount) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", amount);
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
