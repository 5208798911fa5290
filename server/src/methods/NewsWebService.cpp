// NewsWebService.asmx: the banners of the discovery home and of each category, the lives and open
// classes a category page shows, and the school's news.
#include "methods/CatalogueSupport.h"

namespace server {

namespace {

using catalogue::Json;

// GetNewsMore takes no page or size from the request, so this is its whole limit, bound as ?2 of
// its query.
constexpr long long kRelatedNews = 5;

// Shared by both banner methods: scope 0 holds the banners of the discovery home, any other scope
// is a category id. The id breaks ties between equal positions, so the order stays the same from
// one request to the next.
Json bannerRows(const RequestContext& context, long long scope) {
    auto rows = Json::array();
    auto row =
        context.db.prepare("SELECT BannerImg, BannerUrl FROM banner WHERE scope = ? ORDER BY position, id");
    row.bind(1, scope);
    while (row.step())
        rows.push_back({{"BannerImg", siteAddress(context, row.text(0))},
                        {"BannerUrl", siteAddress(context, row.text(1))}});
    return rows;
}

Reply getIndexBanner(const RequestContext& context) {
    return Reply::ofJson(bannerRows(context, 0));
}

// A ProID that is absent or not a plain number gives an empty array instead of an error. "0" does
// parse, and so yields the same rows as the home.
Reply getProBanner(const RequestContext& context) {
    const auto category = parseId(context.field("ProID").value_or(""));
    return Reply::ofJson(category ? bannerRows(context, *category) : Json::array());
}

// The lives of a category that have not ended, the next first.
Reply getProLive(const RequestContext& context) {
    auto rows = Json::array();
    const auto category = parseId(context.field("ProID").value_or(""));
    if (!category) return Reply::ofJson(rows);
    // Lives are stored as offsets from this origin, not as clock times; the same origin must serve
    // both the filter and the LiveDateTime below, or the list and the times shown would disagree.
    const double origin = catalogue::liveOrigin(context);
    auto row =
        context.db.prepare("SELECT begin_offset, LivePic, LiveTitle FROM live "
                           "WHERE ProID = ? AND begin_offset + duration > ? ORDER BY begin_offset, LiveID");
    // The present moment is turned into an offset too. With an origin of 1000 and a now of 1500
    // the bound is 500: a live beginning at 300 that lasts 200 has just ended and is left out, one
    // lasting 201 is still listed.
    row.bind(1, *category).bind(2, context.now - origin);
    while (row.step())
        rows.push_back({{"LiveDateTime", catalogue::chinaTime(origin + static_cast<double>(row.integer(0)),
                                                              "%Y/%m/%d %H:%M:%S")},
                        {"LiveImg", siteAddress(context, row.text(1))},
                        {"LiveName", row.text(2)}});
    return Reply::ofJson(rows);
}

// The open classes of a category and of the categories under it, each with its first class type.
Reply getProPublicClass(const RequestContext& context) {
    auto rows = Json::array();
    const auto category = parseId(context.field("ProID").value_or(""));
    if (!category) return Reply::ofJson(rows);
    // The numbered ?1 stands for the category in both places, so one bind is enough. Only direct
    // children are reached through CT_PID, not deeper levels. A course without class types still
    // gets a row, since the inner SELECT then yields NULL rather than dropping it.
    auto row = context.db.prepare(
        "SELECT c.ClassPic, c.C_Name, c.C_ID, "
        "       (SELECT ClassTypeID FROM class_type t WHERE t.course_id = c.C_ID ORDER BY position LIMIT 1) "
        "  FROM catalogue_course c "
        " WHERE c.is_public = 1 AND (c.CT_ID = ?1 OR c.CT_ID IN (SELECT CT_ID FROM project WHERE CT_PID = "
        "?1)) "
        " ORDER BY c.position");
    row.bind(1, *category);
    while (row.step())
        rows.push_back({{"ClassImg", siteAddress(context, row.text(0))},
                        {"ClassName", row.text(1)},
                        {"ClassID", row.text(2)},
                        {"ClassTypeID", row.text(3)}});
    return Reply::ofJson(rows);
}

// Reads columns by position, so a query handed to it must select these five in exactly this order.
Json newsRow(const RequestContext& context, const Statement& row) {
    return {{"InfoContentPKID", row.text(0)},
            {"InfoContentTitle", row.text(1)},
            {"InfoContentSummary", row.text(2)},
            {"InfoContentTime", row.text(3)},
            {"InfoContentImgUrl", siteAddress(context, row.text(4))}};
}

// One page of a category's news, newest first: Top items a page ("0" as ClassType: every
// category). ComId names the branch school, which publishes no news of its own.
Reply getNews(const RequestContext& context) {
    auto rows = Json::array();
    const auto category = parseId(context.param("ClassType"));
    const long long page = catalogue::pageNumber(context.param("Page"));
    const auto top = parseId(context.param("Top"));
    // A malformed ClassType or Top, or a Top of 0, ends here with an empty array; past this line
    // both optionals can be dereferenced.
    if (!category || !top || *top == 0) return Reply::ofJson(rows);
    // With ?1 = 0 the first test holds for every row. Otherwise a category shows its own news and
    // that of its parent; when it has no parent row the inner SELECT is NULL, which equals
    // nothing, and only its own news remains.
    auto row = context.db.prepare(
        "SELECT InfoContentPKID, InfoContentTitle, InfoContentSummary, InfoContentTime, InfoContentImgUrl "
        "  FROM news WHERE ?1 = 0 OR category = ?1 OR category = (SELECT CT_PID FROM project WHERE CT_ID = "
        "?1) "
        " ORDER BY InfoContentTime DESC, InfoContentPKID DESC LIMIT ?2 OFFSET ?3");
    // Pages count from 1: Page 3 with Top 10 skips 20 rows.
    row.bind(1, *category).bind(2, *top).bind(3, (page - 1) * *top);
    while (row.step())
        rows.push_back(newsRow(context, row));
    return Reply::ofJson(rows);
}

// An article's body is shown without a base address, so its links to pages of the site are written
// out in full, pointing back at this server.
std::string addressedLinks(const RequestContext& context, std::string html) {
    // Only this exact spelling is found: lower case, double quotes, no spaces around the equals
    // sign.
    static constexpr std::string_view kHref = "href=\"";
    for (auto at = html.find(kHref); at != std::string::npos; at = html.find(kHref, at)) {
        at += kHref.size();
        const auto end = html.find('"', at);
        // An attribute that is never closed has no end to replace up to, so the rest of the text
        // stays as it is.
        if (end == std::string::npos) break;
        std::string target = html.substr(at, end - at);
        // Empty targets, fragments within the article and targets holding a colon, such as those
        // with a scheme, are left alone.
        const bool elsewhere = target.empty() || target[0] == '#' || target.find(':') != std::string::npos;
        if (!elsewhere) {
            // Stored addresses are relative to the site without a leading slash, so "/news/5.html"
            // becomes "news/5.html" before siteAddress completes it.
            if (target[0] == '/') target.erase(0, 1);
            target = siteAddress(context, target);
            html.replace(at, end - at, target);
        }
        // Steps over the target as it now stands, rewritten or not, to its closing quote. The old
        // length would resume the search inside the longer new address.
        at += target.size();
    }
    return html;
}

// An unknown id gives the same empty array as a malformed one.
Reply getNewsContent(const RequestContext& context) {
    auto rows = Json::array();
    const auto id = parseId(context.field("NewsID").value_or(""));
    if (!id) return Reply::ofJson(rows);
    auto row =
        context.db.prepare("SELECT InfoContentContent, InfoContentUrl FROM news WHERE InfoContentPKID = ?");
    row.bind(1, *id);
    while (row.step())
        rows.push_back({{"InfoContentContent", addressedLinks(context, row.text(0))},
                        {"InfoContentUrl", siteAddress(context, row.text(1))}});
    return Reply::ofJson(rows);
}

// Other news of the same category, newest first.
Reply getNewsMore(const RequestContext& context) {
    auto rows = Json::array();
    const auto id = parseId(context.field("NewsID").value_or(""));
    if (!id) return Reply::ofJson(rows);
    // For an unknown id the inner SELECT is NULL and no row matches, so the reply is empty. The
    // time travels as InfoContentReliseTime here, unlike the InfoContentTime of GetNews; the
    // client sees these key names, so the spelling matters.
    auto row = context.db.prepare(
        "SELECT InfoContentPKID, InfoContentTitle, InfoContentSummary, InfoContentTime FROM news "
        " WHERE category = (SELECT category FROM news WHERE InfoContentPKID = ?1) AND InfoContentPKID <> ?1 "
        " ORDER BY InfoContentTime DESC, InfoContentPKID DESC LIMIT ?2");
    row.bind(1, *id).bind(2, kRelatedNews);
    while (row.step())
        rows.push_back({{"InfoContentPKID", row.text(0)},
                        {"InfoContentTitle", row.text(1)},
                        {"InfoContentSummary", row.text(2)},
                        {"InfoContentReliseTime", row.text(3)}});
    return Reply::ofJson(rows);
}

} // namespace

// A method with a single value names it in .field and its handler reads context.field(); GetNews
// packs several into one field, so it lists .keys and reads them with context.param().
void registerNewsWebService(MethodRegistry& registry) {
    const std::string service = "NewsWebService.asmx/";
    registry.add({.path = service + "GetIndexBanner"}, getIndexBanner);
    registry.add({.path = service + "GetProBanner", .field = "ProID"}, getProBanner);
    registry.add({.path = service + "GetProLive", .field = "ProID"}, getProLive);
    registry.add({.path = service + "GetProPublicClass", .field = "ProID"}, getProPublicClass);
    registry.add(
        {.path = service + "GetNews", .field = "News", .keys = {"ClassType", "ComId", "Page", "Top"}},
        getNews);
    registry.add({.path = service + "GetNewsContent", .field = "NewsID"}, getNewsContent);
    registry.add({.path = service + "GetNewsMore", .field = "NewsID"}, getNewsMore);
}

} // namespace server
