/*
 * Puts the registrations of the services behind one call and holds two helpers for the handlers,
 * one completing stored addresses and one reading ids from request text.
 */
#include "methods/CatalogueSupport.h"
#include "methods/NewsFeed.h"
#include "methods/Services.h"

#include <charconv>

namespace server {

void registerAllMethods(MethodRegistry& registry) {
    registerAppActionName(registry);
    registerAppVersions(registry);
    registerStudentWebService(registry);
    registerClassService(registry);
    registerAppQuestionBank(registry);
    registerNewsWebService(registry);
    registerNewsFeed(registry);
    registerClassServiceCatalogue(registry);
    registerClassServiceShop(registry);
    registerLiveService(registry);
    registerBookService(registry);
    registerStudentWebServiceProfile(registry);
    registerSiteAppApi(registry);
}

std::string siteAddress(const RequestContext& context, const std::string& stored) {
    if (stored.rfind("http://", 0) == 0 || stored.rfind("https://", 0) == 0) return stored;
    return context.siteUrl + stored;
}

std::optional<long long> parseId(std::string_view text) {
    // Eighteen digits fit in a long long; longer text is refused unparsed.
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "12a" is refused. from_chars accepts a leading minus,
    // which the last test rejects: a returned id is zero or more.
    if (error != std::errc() || end != text.data() + text.size() || text[0] == '-') return std::nullopt;
    return value;
}

} // namespace server
