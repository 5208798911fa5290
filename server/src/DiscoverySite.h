#pragma once

#include "Database.h"
#include "WebSite.h"

#include <optional>
#include <string>
#include <utility>

namespace server {

// The pages of the site that the discovery screens open: the activity pages behind the banners, the
// news pages (from the news table), the consultation and live pages.
std::optional<SiteReply> discoverySite(const std::string& path, Database& db);

// An activity's title and its line of text (a general one for an unknown activity); its banner
// shows them too.
std::pair<std::string, std::string> activityWords(const std::string& name);

} // namespace server
