/*
 * Maps class names in text to the shared request managers. Both public functions read one table,
 * so a manager added there becomes findable and listed at once.
 */
#include "client/App/HTTPRequest/RequestManagerRegistry.h"

#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/App/HTTPRequest/LivingHTTPRequest.h"
#include "client/App/HTTPRequest/PersonalHttpRequest.h"
#include "client/App/HTTPRequest/ShopMallHTTPRequest.h"
#include "client/App/HTTPRequest/ShoppingHTTPRequest.h"
#include "client/App/HTTPRequest/TKHTTPManager.h"
#include "client/App/HTTPRequest/VTHTTPManager.h"

#include <functional>
#include <utility>

namespace {

using Getter = std::function<std::shared_ptr<MHBaseManager>()>;

// One line per manager.
const std::vector<std::pair<std::string, Getter>>& managers() {
    // Built on the first call rather than at program start, and only once even with several
    // threads. The lambdas delay sharedInstance() until a manager is asked for.
    static const std::vector<std::pair<std::string, Getter>> kManagers = {
        {"VTHTTPManager", [] { return VTHTTPManager::sharedInstance(); }},
        {"TKHTTPManager", [] { return TKHTTPManager::sharedInstance(); }},
        {"HMHTTPManager", [] { return HMHTTPManager::sharedInstance(); }},
        {"PersonalHttpRequest", [] { return PersonalHttpRequest::sharedInstance(); }},
        {"ShoppingHTTPRequest", [] { return ShoppingHTTPRequest::sharedInstance(); }},
        {"ShopMallHTTPRequest", [] { return ShopMallHTTPRequest::sharedInstance(); }},
        {"LivingHTTPRequest", [] { return LivingHTTPRequest::sharedInstance(); }},
    };
    return kManagers;
}

} // namespace

// Exact, case-sensitive match: "TKHTTPManager" is found, "tkhttpmanager" gives null. Only the
// matching getter runs.
std::shared_ptr<MHBaseManager> requestManagerNamed(std::string_view className) {
    for (const auto& [name, getter] : managers())
        if (name == className) return getter();
    return nullptr;
}

// Names come in table order, and no getter is called to list them.
std::vector<std::string> requestManagerNames() {
    std::vector<std::string> names;
    for (const auto& entry : managers())
        names.push_back(entry.first);
    return names;
}
