// NewsWebService.asmx/SetNews: the home feed, the one reply of the services written in XML. It
// carries the school's latest news of every category, newest first; ClassType and ComId name the
// school and branch of the app and do not narrow the feed. Titles are escaped text (an "&nbsp;" of
// the database travels as "&amp;nbsp;"), summaries travel in CDATA unless they are markup, which
// travels as child elements; an item without picture has no InfoContentImgUrl element.
#include "methods/NewsFeed.h"

#include "methods/CatalogueSupport.h"
#include "methods/Services.h"
#include "platform/core/XmlDocument.h"

namespace server {

namespace {

constexpr const char* kOverrideName = "NewsFeedXml";
constexpr const char* kXmlType = "text/xml; charset=utf-8";

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string cdata(const std::string& text) {
    std::string out = "<![CDATA[";
    std::size_t from = 0;
    for (auto end = text.find("]]>"); end != std::string::npos; end = text.find("]]>", from)) {
        out += text.substr(from, end - from + 2) + "]]><![CDATA[";
        from = end + 2;
    }
    return out + text.substr(from) + "]]>";
}

bool isMarkup(const std::string& text) {
    return !text.empty() && text[0] == '<' && core::XmlDocument::parse("<x>" + text + "</x>") != nullptr;
}

Reply setNews(const RequestContext& context) {
    auto stored = context.db.prepare("SELECT value FROM app_setting WHERE name = ?");
    stored.bind(1, kOverrideName);
    Reply reply;
    reply.contentType = kXmlType;
    if (stored.step()) {
        reply.text = stored.text(0);
        return reply;
    }
    const long long page = catalogue::pageNumber(context.param("Page"));
    const auto top = parseId(context.param("Top"));
    reply.text = newsFeedXml(context.db, context.siteUrl, page, top.value_or(0));
    return reply;
}

} // namespace

std::string newsFeedXml(Database& db, const std::string& siteUrl, long long page, long long top) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<NewDataSet xmlns=\"http://tempuri.org/\">\n";
    if (top > 0) {
        auto row =
            db.prepare("SELECT InfoContentPKID, InfoContentTitle, InfoContentSummary, InfoContentTime, "
                       "InfoContentImgUrl "
                       "  FROM news ORDER BY InfoContentTime DESC, InfoContentPKID DESC LIMIT ? OFFSET ?");
        row.bind(1, top).bind(2, (page - 1) * top);
        while (row.step()) {
            const std::string summary = row.text(2);
            xml += "  <Table1>\n";
            xml += "    <InfoContentPKID>" + row.text(0) + "</InfoContentPKID>\n";
            xml += "    <InfoContentTitle>" + escaped(row.text(1)) + "</InfoContentTitle>\n";
            xml += "    <InfoContentSummary>" + (isMarkup(summary) ? summary : cdata(summary)) +
                   "</InfoContentSummary>\n";
            xml += "    <InfoContentTime>" + escaped(row.text(3)) + "</InfoContentTime>\n";
            if (!row.text(4).empty())
                xml += "    <InfoContentImgUrl>" + escaped(siteUrl + row.text(4)) + "</InfoContentImgUrl>\n";
            xml += "  </Table1>\n";
        }
    }
    return xml + "</NewDataSet>\n";
}

void setNewsFeedBody(Database& db, const std::optional<std::string>& body) {
    if (!body) {
        db.prepare("DELETE FROM app_setting WHERE name = ?").bind(1, kOverrideName).run();
        return;
    }
    db.prepare("INSERT OR REPLACE INTO app_setting (name, value) VALUES (?, ?)")
        .bind(1, kOverrideName)
        .bind(2, *body)
        .run();
}

void registerNewsFeed(MethodRegistry& registry) {
    registry.add({.path = "NewsWebService.asmx/SetNews",
                  .field = "News",
                  .keys = {"ClassType", "ComId", "Page", "Top"}},
                 setNews);
}

} // namespace server
