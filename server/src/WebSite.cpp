#include "WebSite.h"

#include "CourseSite.h"
#include "DiscoverySite.h"
#include "PngImage.h"

#include <regex>

namespace server {

namespace {

// A pleasant colour of its own for each picture id.
SiteReply picture(unsigned long id, int width, int height) {
    static const unsigned char kPalette[][3] = {{41, 204, 216}, {246, 166, 35}, {126, 211, 33}, {208, 2, 27},
                                                {144, 19, 254}, {74, 144, 226}, {80, 227, 194}};
    const auto& colour = kPalette[id % (sizeof kPalette / sizeof kPalette[0])];
    return SiteReply{200, "image/png", solidPng(width, height, colour[0], colour[1], colour[2])};
}

} // namespace

std::optional<SiteReply> WebSite::answer(const std::string& path, Database& db) {
    if (path == kDefaultAvatarPath) return SiteReply{200, "image/png", solidPng(100, 100, 200, 200, 200)};

    static const std::regex kAvatar(R"(images/avatar/([0-9]{1,9})\.png)");
    static const std::regex kClass(R"(images/class/([0-9]{1,9})\.png)");
    std::smatch match;
    if (std::regex_match(path, match, kAvatar)) {
        auto student = db.prepare("SELECT 1 FROM student WHERE S_ID = ?");
        student.bind(1, std::stoll(match[1]));
        if (!student.step()) return std::nullopt;
        return picture(std::stoul(match[1]), 100, 100);
    }
    if (std::regex_match(path, match, kClass)) {
        auto found = db.prepare("SELECT 1 FROM class WHERE C_ID = ?");
        found.bind(1, std::stoll(match[1]));
        if (!found.step()) return std::nullopt;
        return picture(std::stoul(match[1]), 220, 140);
    }
    if (auto page = courseSite(path, db)) return page;
    return discoverySite(path, db);
}

} // namespace server
