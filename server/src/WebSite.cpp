/*
 * Answers a site path by asking its sources in turn: uploaded avatars, site pictures, course
 * pages, discovery pages. The first reply found wins, so the order decides when several could
 * answer, and an empty optional means that none of them knows the path.
 */
#include "WebSite.h"

#include "CourseSite.h"
#include "DiscoverySite.h"
#include "SitePictures.h"

#include <regex>

namespace server {

namespace {

// An avatar a student uploaded through the site's AppApi.ashx, as it was sent.
std::optional<SiteReply> uploadedAvatar(const std::string& path, Database& db) {
    static const std::regex kUploaded(R"(images/avatar/upload/([0-9]{1,9})\.jpg)");
    std::smatch match;
    if (!std::regex_match(path, match, kUploaded)) return std::nullopt;
    auto found = db.prepare("SELECT Content FROM uploaded_avatar WHERE id = ?");
    // The pattern admits at most nine digits, so the conversion cannot overflow.
    found.bind(1, std::stoll(match[1]));
    if (!found.step()) return std::nullopt;
    return SiteReply{200, "image/jpeg", found.text(0)};
}

} // namespace

std::optional<SiteReply> WebSite::answer(const std::string& path, Database& db) {
    if (auto avatar = uploadedAvatar(path, db)) return avatar;
    if (auto picture = sitePicture(path, db)) return picture;
    if (auto page = courseSite(path, db)) return page;
    return discoverySite(path, db);
}

} // namespace server
