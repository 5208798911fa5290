#include "WebSite.h"

#include "CourseSite.h"
#include "DiscoverySite.h"
#include "SitePictures.h"

namespace server {

std::optional<SiteReply> WebSite::answer(const std::string& path, Database& db) {
    if (auto picture = sitePicture(path, db)) return picture;
    if (auto page = courseSite(path, db)) return page;
    return discoverySite(path, db);
}

} // namespace server
