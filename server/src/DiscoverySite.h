#pragma once

#include "Database.h"
#include "WebSite.h"

#include <optional>
#include <string>

namespace server {

// The pages and pictures of the site that the discovery screens open: the activity pages behind the
// banners, the news pages (from the news table), the consultation and live pages, and the pictures
// of banners, news, lives, courses and teachers (plain PNGs of a colour of their own).
std::optional<SiteReply> discoverySite(const std::string& path, Database& db);

} // namespace server
