// AppVersions.asmx: the newest version of the application.
#include "methods/Services.h"

namespace server {

namespace {

Reply checkIosVersion(const RequestContext& context) {
    nlohmann::ordered_json version = nullptr;
    auto row = context.db.prepare("SELECT value FROM app_setting WHERE name = 'LastVersion'");
    if (row.step()) {
        const std::string stored = row.text(0);
        // Exceptions are off for this parse, so a stored value that is not JSON, such as a bare
        // 1.2.3, comes back discarded and goes out as a plain string; without a row LastVersion is
        // null.
        version = nlohmann::ordered_json::parse(stored, nullptr, false);
        if (version.is_discarded()) version = stored;
    }
    return Reply::ofJson({{"LastVersion", version}});
}

} // namespace

void registerAppVersions(MethodRegistry& registry) {
    registry.add({.path = "AppVersions.asmx/CheckIOSVersion"}, checkIosVersion);
}

} // namespace server
