/*
 * Turns a site path into a finished HTML page by matching it against three patterns. Activity
 * pages take their words from a fixed table, news pages from the database, and consultation and
 * live pages from their kind and the name in the path. All of them go through one page frame. A
 * path that fits no pattern, or a news number without a row, yields nullopt.
 */
#include "DiscoverySite.h"

#include <map>
#include <regex>

namespace server {

namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";

// Title and body are inserted as given, without escaping, so markup in them takes effect; the
// title appears twice, in the head and as the heading.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head>\n<body>\n<h1>" + title + "</h1>\n" + body + "\n</body></html>\n";
}

// An activity page: what the banner promises, a way on to the school's news and the telephone
// number of the consultation desk.
std::string activityPage(const std::string& name) {
    const auto [title, text] = activityWords(name);
    return page(title, "<p>" + text +
                           "</p>\n<p><a href=\"/news/900101.html\">查看学校最新资讯</a></p>\n"
                           "<p>咨询电话：400-820-1234</p>");
}

} // namespace

std::pair<std::string, std::string> activityWords(const std::string& name) {
    static const std::map<std::string, std::pair<std::string, std::string>> kPages = {
        {"2024summer", {"2024暑期特训营", "暑期特训营开放报名，全科课程限时八折。"}},
        {"zqcy2024", {"2024证券从业通关计划", "两个月通关两科，名师全程带学。"}},
        {"zqcy_free", {"证券从业免费试听", "精选课程免费试听，先听后报。"}},
        {"cfa2024", {"CFA一级2024冲刺班", "考前八周冲刺，覆盖全部十大科目。"}},
        {"yhcy2024", {"银行从业2024备考指南", "初级、中级两个级别的备考安排。"}},
        {"cpa2024", {"CPA六科联报优惠", "六科联报享受专属学习规划。"}},
        {"cpa_free", {"CPA会计免费公开课", "长期股权投资专题免费直播。"}},
        {"cpa_live", {"CPA名师直播周", "一周七场直播串讲核心考点。"}},
    };
    const auto found = kPages.find(name);
    // An unknown name still gets a general pair, so its activity page answers 200 rather than
    // nullopt.
    return found != kPages.end()
               ? found->second
               : std::pair<std::string, std::string>{"Veltaro教育活动", "活动详情即将公布。"};
}

std::optional<SiteReply> discoverySite(const std::string& path, Database& db) {
    // The patterns must match the whole path, and their opening segments differ, so at most one
    // fits and their order does not matter. They are static because compiling a regex is costly.
    static const std::regex kActivity(R"(activity/([A-Za-z0-9_]{1,40})\.html)");
    static const std::regex kNews(R"(news/([0-9]{1,9})\.html)");
    static const std::regex kOther(
        R"((consult|live/on|live/replay|live/share|live/files)/([A-Za-z0-9_]{1,40})\.html)");
    std::smatch match;
    if (std::regex_match(path, match, kActivity)) return SiteReply{200, kHtml, activityPage(match[1])};
    if (std::regex_match(path, match, kNews)) {
        auto news =
            db.prepare("SELECT InfoContentTitle, InfoContentContent FROM news WHERE InfoContentPKID = ?");
        // At most nine digits pass the pattern, so the largest number is 999999999 and stoll
        // cannot overflow.
        news.bind(1, std::stoll(match[1]));
        if (!news.step()) return std::nullopt;
        return SiteReply{200, kHtml, page(news.text(0), news.text(1))};
    }
    if (std::regex_match(path, match, kOther)) {
        const std::string kind = match[1];
        static const std::map<std::string, std::string> kTitles = {{"consult", "课程咨询"},
                                                                   {"live/on", "直播间"},
                                                                   {"live/replay", "直播回放"},
                                                                   {"live/share", "直播分享"},
                                                                   {"live/files", "直播资料"}};
        // at() cannot throw while the keys of kTitles equal the alternatives in kOther; a new kind
        // needs both. For live/on/room7.html, kind is live/on and the second group is room7.
        const std::string& title = kTitles.at(kind);
        return SiteReply{
            200, kHtml,
            page(title, "<p>" + title + " " + std::string(match[2]) + "</p>\n<p>咨询电话：400-820-1234</p>")};
    }
    return std::nullopt;
}

} // namespace server
