#pragma once

#include "MethodRegistry.h"

#include <optional>
#include <string>
#include <string_view>

namespace server {

// One registration function per service file; registerAllMethods() calls them all.
void registerAppActionName(MethodRegistry& registry);
void registerAppVersions(MethodRegistry& registry);
void registerStudentWebService(MethodRegistry& registry);
void registerClassService(MethodRegistry& registry);

// An address the site serves, absolute as the client needs it: stored addresses are relative to
// the site unless they already name a scheme.
std::string siteAddress(const RequestContext& context, const std::string& stored);

// A row id sent as text: digits only (an optional sign is not accepted), else nothing.
std::optional<long long> parseId(std::string_view text);

} // namespace server
