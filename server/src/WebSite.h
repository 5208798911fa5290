#pragma once

#include "Database.h"

#include <optional>
#include <string>

namespace server {

// A page or picture of the school's web site.
struct SiteReply {
    int status = 200;
    std::string contentType;
    std::string body;
};

// The parts of the web site the services point to: the avatar pictures (the default one and one
// per student) and the class pictures, made by the server as plain PNGs.
class WebSite {
public:
    // The answer for `path` (without the leading "/"), or nothing when the site has no such page.
    static std::optional<SiteReply> answer(const std::string& path, Database& db);
    static constexpr const char* kDefaultAvatarPath = "images/avatar/default.png";
};

} // namespace server
