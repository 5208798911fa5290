#pragma once

#include "Database.h"
#include "WebSite.h"

#include <optional>
#include <string>

namespace server {

// The site's pictures ("images/KIND/NAME.png"), drawn from what the database says of the thing they
// show: a banner its activity's title, a course, class, live or news picture its name, a book its
// title and author, a teacher or student their initials. Avatars and class pictures exist only for
// known ids; the other kinds answer any name, titled by what is known of it.
std::optional<SiteReply> sitePicture(const std::string& path, Database& db);

} // namespace server
