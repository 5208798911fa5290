#pragma once

#include "Database.h"
#include "WebSite.h"

#include <optional>
#include <string>

namespace server {

// The course introduction page the course detail shows at its top ("appvideo.html", whatever class
// type it names): a short page around one video element.
std::optional<SiteReply> courseSite(const std::string& path, Database& db);

} // namespace server
