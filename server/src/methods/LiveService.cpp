// LiveService.asmx: live classes by product line, the live home, one live's detail and the
// bookings. Begin times are kept relative to the moment this server first served its lives (its
// origin), so the stage of every live (ahead, booked, on air, ended) is read against the clock the
// client runs on, and a live goes on air when that clock reaches its begin.
#include "methods/CatalogueSupport.h"

#include "platform/core/TextUtil.h"

#include <algorithm>

namespace server {

namespace {

using catalogue::envelope;
using catalogue::Json;

// Used both as the LIMIT and OFFSET step of a page and as the divisor given to pageCount, so the
// pages served and the PageCount reported stay in agreement.
constexpr long long kLivePageSize = 3;
constexpr long long kHomeRows = 6;
constexpr long long kReviewRows = 8;
constexpr long long kRecommended = 4;

// liveRow reads these columns by position, 0 for LiveID to 13 for time_form, so a column added,
// removed or moved here must be matched there. ?1 is the student whose booking the EXISTS looks
// for.
constexpr const char* kLiveColumns =
    "l.LiveID, l.LiveTitle, l.LiveSummary, l.LivePic, t.TeacherName, ll.ProName, l.begin_offset, l.duration, "
    "EXISTS (SELECT 1 FROM live_book b WHERE b.S_ID = ?1 AND b.LiveID = l.LiveID), l.LivePrice, l.LiveMoney, "
    "l.LiveOnUrl, l.LivePastUrl, l.time_form";
// Inner joins: a live whose teacher or product line has no row does not appear in the lists.
constexpr const char* kLiveTables =
    " FROM live l JOIN live_teacher t ON t.id = l.teacher_id JOIN live_line ll ON ll.ProID = l.ProID ";

// Time forms of a live (its time_form bits).
constexpr long long kPlainHour = 1;
// The two bits are independent and can be combined. For 5 March 2024, 09:07:02, form 0 gives
// "2024/03/05 09:07:02", form 1 gives "2024/03/05 9:07:02", and form 3 gives "2024/3/5 9:07:02".
constexpr long long kPlainDate = 2;

// A live's time "yyyy/MM/dd HH:mm:ss" in the school's zone; some lives write the hour, or the month
// and the day, without a leading zero, as the school's editors did.
std::string liveTime(const RequestContext& context, long long offset, long long form) {
    const double moment = catalogue::liveOrigin(context) + static_cast<double>(offset);
    // Formats one field and, if plain, drops a single leading zero: "09" becomes "9", "10" stays,
    // and midnight's "00" becomes "0". Minutes and seconds don't go through it, so they keep both
    // digits.
    const auto number = [&](const char* format, bool plain) {
        const std::string text = catalogue::chinaTime(moment, format);
        return plain && text.size() == 2 && text[0] == '0' ? text.substr(1) : text;
    };
    return catalogue::chinaTime(moment, "%Y/") + number("%m", form & kPlainDate) + "/" +
           number("%d", form & kPlainDate) + " " + number("%H", form & kPlainHour) +
           catalogue::chinaTime(moment, ":%M:%S");
}

// Seconds the server's clock has gone on since its origin: a live whose begin_offset is below it
// has begun.
double elapsed(const RequestContext& context) {
    // The first call on a fresh connection sets the origin to context.now, so it yields 0. Every
    // comparison with begin_offset goes through this value, which keeps the lists and the booking
    // check on the same clock.
    return context.now - catalogue::liveOrigin(context);
}

// An empty stored path stays empty instead of being turned into an address, so the client can tell
// that a live has no such page.
std::string pageAddress(const RequestContext& context, const std::string& stored) {
    return stored.empty() ? stored : siteAddress(context, stored);
}

// A live row of kLiveColumns, as the live lists read it.
Json liveRow(const RequestContext& context, const Statement& row) {
    Json entry;
    entry["LiveID"] = row.text(0);
    entry["LiveTitle"] = row.text(1);
    entry["LiveSummary"] = row.text(2);
    entry["LivePic"] = siteAddress(context, row.text(3));
    entry["LiveTeacher"] = row.text(4);
    entry["LiveProName"] = row.text(5);
    entry["LiveBeginTime"] = liveTime(context, row.integer(6), row.integer(13));
    // The end is the begin offset plus the duration in seconds, written in the same time form as
    // the begin.
    entry["LiveEndTime"] = liveTime(context, row.integer(6) + row.integer(7), row.integer(13));
    entry["LiveIsBook"] = row.integer(8) ? "1" : "0";
    entry["LivePrice"] = row.text(9);
    entry["LiveMoney"] = row.text(10);
    entry["LiveOnUrl"] = siteAddress(context, row.text(11));
    entry["LivePastUrl"] = pageAddress(context, row.text(12));
    return entry;
}

// Runs the shared live query with the caller's WHERE and ORDER BY text. That text is spliced into
// the SQL, so it must be fixed text, with values passed through placeholders: ?1 student, ?2
// limit, ?3 offset, ?4 product line, ?5 elapsed seconds.
Json liveRows(const RequestContext& context, long long user, const std::string& where, long long limit,
              long long offset = 0, long long line = 0) {
    auto rows = Json::array();
    auto row = context.db.prepare(std::string("SELECT ") + kLiveColumns + kLiveTables + where +
                                  " LIMIT ?2 OFFSET ?3");
    row.bind(1, user).bind(2, limit).bind(3, offset);
    // ?4 and ?5 are bound only when the caller's text mentions them, since SQLite rejects a bind
    // to a parameter number beyond those in the statement. A new placeholder needs a line of its
    // own here.
    if (where.find("?4") != std::string::npos) row.bind(4, line);
    if (where.find("?5") != std::string::npos) row.bind(5, elapsed(context));
    while (row.step())
        rows.push_back(liveRow(context, row));
    return rows;
}

// The count is a subquery on each line, not a join, so a line without lives is still listed, with
// a count of 0.
Json lineRows(Database& db) {
    auto rows = Json::array();
    auto row =
        db.prepare("SELECT ll.ProID, ll.ProName, (SELECT COUNT(*) FROM live l WHERE l.ProID = ll.ProID) "
                   "FROM live_line ll ORDER BY ll.position");
    while (row.step())
        rows.push_back({{"ProID", row.text(0)}, {"ProName", row.text(1)}, {"ProLiveCount", row.text(2)}});
    return rows;
}

// A missing or unreadable StudentID becomes -1 rather than an error, so the lives can still be
// read; they show as booked only if live_book holds a row for that id.
long long userOf(const RequestContext& context) {
    return parseId(context.param("StudentID")).value_or(-1);
}

Reply getLiveIndex(const RequestContext& context) {
    const long long user = userOf(context);
    // The latest: those ahead, the next first, then those on air.
    const std::string ahead =
        "WHERE l.begin_offset + l.duration > ?5 ORDER BY l.begin_offset <= ?5, l.begin_offset, l.LiveID";
    // The first sort key is 0 for lives still ahead and 1 for those begun. With 100 seconds
    // elapsed, unended lives beginning at 50, 200 and 300 come out as 200, 300, 50.
    Json latest = liveRows(context, user, ahead, kHomeRows);
    Json reply;
    // Copied out of latest before the list is moved into the reply below; with no live ahead or on
    // air it is an empty object.
    reply["LiveTop"] = latest.empty() ? Json::object() : latest.front();
    reply["ListLivePro"] = lineRows(context.db);
    reply["LiveLatest"] = std::move(latest);
    // A live counts as ended from the very second its begin plus duration is reached, so this
    // condition and the one for the latest never share a live.
    reply["LiveReview"] = liveRows(
        context, user, "WHERE l.begin_offset + l.duration <= ?5 ORDER BY l.begin_offset DESC, l.LiveID",
        kReviewRows);
    return Reply::ofJson(reply);
}

// One page of the lives of a product line ("0": every line): those ahead first, the next first,
// then the ended ones, the latest first.
Reply getLiveListByPage(const RequestContext& context) {
    // An unreadable ProID becomes -1, not 0, because 0 would widen the page to every line.
    const long long line = parseId(context.param("ProID")).value_or(-1);
    const long long page = catalogue::pageNumber(context.param("Page"));
    auto count = context.db.prepare("SELECT COUNT(*) FROM live WHERE ?1 = 0 OR ProID = ?1");
    count.bind(1, line);
    count.step();
    Json reply;
    // The CASE turns the order round for ended lives by negating their begin. With 1000 seconds
    // elapsed and lives of 100 seconds beginning at 500, 800, 950 and 1200, the order is 950
    // (still on air), 1200, 800, 500. LiveID settles ties, so a live keeps its place from one page
    // to the next.
    reply["LiveList"] =
        liveRows(context, userOf(context),
                 "WHERE (?4 = 0 OR l.ProID = ?4) ORDER BY l.begin_offset + l.duration <= ?5, "
                 "CASE WHEN l.begin_offset + l.duration > ?5 THEN l.begin_offset ELSE -l.begin_offset END, "
                 "l.LiveID",
                 kLivePageSize, (page - 1) * kLivePageSize, line);
    reply["PageCount"] = std::to_string(catalogue::pageCount(count.integer(0), kLivePageSize));
    return Reply::ofJson(reply);
}

Reply getLiveType(const RequestContext& context) {
    return Reply::ofJson(lineRows(context.db));
}

// The live's base_bookings plus its rows in live_book: a base of 120 and 3 rows give 123. Both the
// detail's figures and the capacity check use this sum; an unknown live gives 0.
long long bookings(Database& db, long long live) {
    auto row =
        db.prepare("SELECT l.base_bookings + (SELECT COUNT(*) FROM live_book b WHERE b.LiveID = l.LiveID) "
                   "FROM live l WHERE l.LiveID = ?");
    row.bind(1, live);
    return row.step() ? row.integer(0) : 0;
}

Reply getLiveDetails(const RequestContext& context) {
    const auto live = parseId(context.param("LiveID"));
    if (!live) return Reply::ofJson(Json::object());
    auto row = context.db.prepare(
        "SELECT l.LivePic, l.LiveTitle, t.TeacherName, l.begin_offset, l.duration, l.capacity, l.LivePrice, "
        "l.LiveMoney, "
        "       EXISTS (SELECT 1 FROM live_book b WHERE b.S_ID = ?2 AND b.LiveID = l.LiveID), l.LiveContent, "
        "       l.LiveOnUrl, l.LivePastUrl, l.LiveDownUrl, ll.ProName, t.TeacherPic, t.TeacherProject, "
        "       t.TeacherTeachingClass, t.TeacherSatisfaction, t.TeacherIntro, l.ProID, l.time_form "
        "  FROM live l JOIN live_teacher t ON t.id = l.teacher_id JOIN live_line ll ON ll.ProID = l.ProID "
        " WHERE l.LiveID = ?1");
    // The numbered placeholders are bound by number, not by their order in the text: ?2, the
    // student, appears before ?1, the live.
    row.bind(1, *live).bind(2, userOf(context));
    if (!row.step()) return Reply::ofJson(Json::object());
    const long long booked = bookings(context.db, *live);
    Json teacher;
    teacher["TeacherPic"] = siteAddress(context, row.text(14));
    teacher["TeacherName"] = row.text(2);
    teacher["TeacherProject"] = row.text(15);
    teacher["TeacherTeachingClass"] = row.text(16);
    teacher["TeacherSatisfaction"] = row.text(17);
    teacher["TeacherIntro"] = row.text(18);
    auto recommend = Json::array();
    // Other lives of the same line, nearest to the origin first, whether before or after it: an
    // offset of -3600 comes ahead of 7200. The distance is taken from the origin, not from the
    // present moment.
    auto other = context.db.prepare("SELECT LiveID, LiveTitle FROM live WHERE ProID = ? AND LiveID <> ? "
                                    "ORDER BY ABS(begin_offset), LiveID LIMIT ?");
    other.bind(1, row.integer(19)).bind(2, *live).bind(3, kRecommended);
    while (other.step())
        recommend.push_back({{"LiveRecommendID", other.text(0)}, {"LiveRecommendName", other.text(1)}});
    const long long form = row.integer(20);

    Json reply;
    reply["LiveID"] = std::to_string(*live);
    reply["LivePic"] = siteAddress(context, row.text(0));
    reply["LiveTitle"] = row.text(1);
    reply["LiveTeacherName"] = row.text(2);
    reply["LiveBeginTime"] = liveTime(context, row.integer(3), form);
    reply["LiveEndTime"] = liveTime(context, row.integer(3) + row.integer(4), form);
    reply["LiveAlreadyPeople"] = std::to_string(booked);
    // Clamped at 0, since the base figure can push the sum past the capacity: 103 booked of 100
    // leaves 0, not -3.
    reply["LiveRemainPeople"] = std::to_string(std::max(0LL, row.integer(5) - booked));
    reply["LivePrice"] = row.text(6);
    reply["LiveMoney"] = row.text(7);
    reply["LiveIsBook"] = row.integer(8) ? "1" : "0";
    // The stored content carries the marker "{site}" wherever it needs the site's address, which
    // is filled in as it is served.
    reply["LiveContent"] = core::replacingOccurrences(row.text(9), "{site}", context.siteUrl);
    reply["LiveOnUrl"] = siteAddress(context, row.text(10));
    reply["LivePastUrl"] = pageAddress(context, row.text(11));
    reply["LiveShareUrl"] = siteAddress(context, "live/share/" + std::to_string(*live) + ".html");
    reply["LiveDownUrl"] = siteAddress(context, row.text(12));
    reply["LiveProName"] = row.text(13);
    reply["LiveTeacher"] = std::move(teacher);
    // A live alone on its line recommends nothing: the key is left out.
    if (!recommend.empty()) reply["LiveRecommend"] = std::move(recommend);
    return Reply::ofJson(reply);
}

// "1" booked now, "0" booked before, "-1" not booked; ResultStr always says why.
Reply setLiveBook(const RequestContext& context) {
    // Unlike the reading methods, which fall back to -1, booking stops here when no student id is
    // obtained.
    const auto user = catalogue::studentId(context, "StudentID");
    if (!user) return Reply::ofJson(envelope("-1", "请先登录后再预约"));
    const auto live = parseId(context.param("LiveID"));
    if (!live) return Reply::ofJson(envelope("-1", "直播不存在"));
    auto row = context.db.prepare("SELECT begin_offset, capacity FROM live WHERE LiveID = ?");
    row.bind(1, *live);
    if (!row.step()) return Reply::ofJson(envelope("-1", "直播不存在"));
    const long long offset = row.integer(0);
    const long long capacity = row.integer(1);
    std::string state;
    // The checks and the insert run in one transaction, and their order decides the answer. An
    // existing booking is looked for first, so a student who has booked gets "0" even once the
    // live has begun or is full, and no second row is inserted.
    context.db.transaction([&] {
        auto present = context.db.prepare("SELECT 1 FROM live_book WHERE S_ID = ? AND LiveID = ?");
        present.bind(1, *user).bind(2, *live);
        if (present.step()) {
            state = "0";
        } else if (static_cast<double>(offset) <= elapsed(context)) {
            state = "started";
        } else if (bookings(context.db, *live) >= capacity) {
            state = "full";
        } else {
            auto book =
                context.db.prepare("INSERT INTO live_book (S_ID, LiveID, booked_at) VALUES (?, ?, ?)");
            book.bind(1, *user).bind(2, *live).bind(3, context.now).run();
            state = "1";
        }
    });
    // "started" and "full" are internal states only; both reach the client as "-1", told apart by
    // the message. What falls through to the last return is "started".
    if (state == "1") return Reply::ofJson(envelope("1", "预约成功，请准时参加"));
    if (state == "0") return Reply::ofJson(envelope("0", "您已预约过该直播"));
    if (state == "full") return Reply::ofJson(envelope("-1", "预约人数已满"));
    return Reply::ofJson(envelope("-1", "直播已开始，无法预约"));
}

} // namespace

namespace catalogue {

// Kept in a temporary table: it lasts as long as the server's connection, so a server started again
// over the same file sets its lives out afresh.
double liveOrigin(const RequestContext& context) {
    // Safe to repeat on each call, as an existing table is left alone along with the origin it
    // holds.
    context.db.execScript("CREATE TEMP TABLE IF NOT EXISTS live_origin (at REAL NOT NULL)");
    auto origin = context.db.prepare("SELECT at FROM live_origin");
    if (origin.step()) return origin.real(0);
    // Reached only when the table is empty, so it holds a single row and later calls return that
    // same moment. Changing the row would shift the time of every live at once.
    context.db.prepare("INSERT INTO live_origin (at) VALUES (?)").bind(1, context.now).run();
    return context.now;
}

} // namespace catalogue

void registerLiveService(MethodRegistry& registry) {
    const std::string service = "LiveService.asmx/";
    // Registers a signed method under the service path with the request keys it takes. It captures
    // service by reference, which holds because it is called only within this function.
    const auto signedMethod = [&](const char* method, std::vector<std::string> keys, MethodHandler handler) {
        registry.add(
            {.path = service + method, .field = "Student", .keys = std::move(keys), .isSigned = true},
            std::move(handler));
    };
    signedMethod("GetLiveIndex", {"StudentID"}, getLiveIndex);
    signedMethod("GetLiveListByPage", {"StudentID", "ProID", "Page"}, getLiveListByPage);
    signedMethod("GetLiveDetails", {"StudentID", "LiveID"}, getLiveDetails);
    signedMethod("SetLiveBook", {"StudentID", "LiveID"}, setLiveBook);
    // Takes no parameters and shows nothing about a student, so it is registered by path alone,
    // without keys or the signed flag.
    registry.add({.path = service + "GetLiveType"}, getLiveType);
}

} // namespace server
