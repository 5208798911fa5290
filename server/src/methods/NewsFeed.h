#pragma once

#include "Database.h"
#include "MethodRegistry.h"

#include <optional>
#include <string>

namespace server {

// The school's news feed of the discovery home: a GET of NewsWebService.asmx/SetNews whose query
// field `News` carries the parameter text of ClassType, ComId, Page and Top, answered in XML.
void registerNewsFeed(MethodRegistry& registry);

// A body the feed answers instead of the news (a test's malformed or odd reply); nothing restores
// the news.
void setNewsFeedBody(Database& db, const std::optional<std::string>& body);

// The feed of the news rows: UTF-8 XML, one Table1 per row.
std::string newsFeedXml(Database& db, const std::string& siteUrl, long long page, long long top);

} // namespace server
