/*
 * Maps a picture path to a PNG drawn on request, with its caption taken from the database.
 * sitePicture() is the way in: it compares the default avatar path, then tries the avatar, class
 * and kind patterns in turn, each against the whole path. Kind pictures go on to kindPicture(),
 * which finds the row that stores this very path and uses a stock caption when there is none. An
 * empty result means that the path fits no pattern or that the student or class id is unknown.
 * Nothing drawn is kept between calls.
 */
#include "SitePictures.h"

#include "DiscoverySite.h"
#include "platform/core/TextUtil.h"
#include "PngImage.h"

#include <regex>
#include <utility>
#include <vector>

namespace server {

namespace {

// Pixel sizes: twice the points the screens show them at, so they stay sharp on the device.
constexpr int kBannerWidth = 640, kBannerHeight = 360;
constexpr int kTileWidth = 440, kTileHeight = 280;
constexpr int kCoverWidth = 300, kCoverHeight = 400;
constexpr int kPortraitSide = 200;

// A title as a picture shows it: entities decoded, tags and line breaks gone.
std::string plain(const std::string& text) {
    static const std::regex kTag("<[^>]*>");
    // Tags go before entities are decoded, so an escaped "&lt;b&gt;" survives as visible text
    // while a real tag becomes a space: "A<br>B" gives "A B".
    std::string out = core::decodingHtmlEntities(std::regex_replace(text, kTag, " "));
    // Runs last so that it also catches a break or tab that decoding brings in.
    for (char& c : out)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return out;
}

// The first row of the first query that has one: its first two columns. A query of a table the
// database lacks is passed over.
std::optional<std::pair<std::string, std::string>>
firstRow(Database& db, const std::vector<const char*>& queries, const std::string& key) {
    // The order of the queries is their priority. Each must take the key as parameter 1 and yield
    // two columns, which is why one-column lookups select '' as the second.
    for (const char* sql : queries) {
        // The catch covers binding and stepping as well as preparing, so any database error counts
        // as "no row here" and the next query gets its turn.
        try {
            auto row = db.prepare(sql);
            row.bind(1, key);
            if (row.step()) return std::make_pair(plain(row.text(0)), plain(row.text(1)));
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

SiteReply png(const PictureSpec& picture) {
    return SiteReply{200, "image/png", drawnPng(picture)};
}

// Draws a banner in every case, so an unknown path still gets a picture. The stored link decides
// the words: "activity/spring_1.html" looks up "spring_1", while a missing row or a link of
// another form falls back to the words for an empty name.
std::optional<SiteReply> bannerPicture(const std::string& path, const std::string& name, Database& db) {
    if (name == "bookmall")
        return png({PictureStyle::Banner, kBannerWidth, kBannerHeight, "图书商城",
                    "考试教材 · 真题试卷 · 名师讲义", path});
    auto row = firstRow(db, {"SELECT BannerUrl, '' FROM banner WHERE BannerImg = ?"}, path);
    static const std::regex kActivity(R"(activity/([A-Za-z0-9_]{1,40})\.html)");
    std::smatch match;
    // Needs a variable of its own because `match` keeps iterators into it.
    std::string activity = row ? row->first : std::string();
    const auto [title, text] =
        std::regex_match(activity, match, kActivity) ? activityWords(match[1]) : activityWords("");
    return png({PictureStyle::Banner, kBannerWidth, kBannerHeight, title, text, path});
}

// `kind` comes from the kKind pattern, so the last branch below can only be "news". Like
// bannerPicture(), this never returns an empty result.
std::optional<SiteReply> kindPicture(const std::string& kind, const std::string& name,
                                     const std::string& path, Database& db) {
    if (kind == "banner") return bannerPicture(path, name, db);
    if (kind == "book") {
        auto row = firstRow(db,
                            {"SELECT BookTitle, BookAuthor FROM book WHERE BookPic = ?",
                             "SELECT ProductName, '' FROM order_item WHERE ProductImg = ?"},
                            path);
        return png({PictureStyle::Cover, kCoverWidth, kCoverHeight, row ? row->first : "Veltaro网校图书",
                    row ? row->second : std::string(), path});
    }
    if (kind == "teacher") {
        auto row =
            firstRow(db,
                     {"SELECT ClassTypeTeacherName, '' FROM course_teacher WHERE ClassTypeTeacherPic = ?",
                      "SELECT TeacherName, '' FROM live_teacher WHERE TeacherPic = ?"},
                     path);
        // Without a row the file name serves as caption: "images/teacher/li.png" shows "li".
        return png({PictureStyle::Portrait, kPortraitSide, kPortraitSide, row ? row->first : name, "", path});
    }
    std::optional<std::pair<std::string, std::string>> row;
    std::string detail;
    if (kind == "live") {
        // The left join keeps a live session that has no teacher, which then reads as an empty
        // name and leaves the detail at "直播" alone.
        row = firstRow(db,
                       {"SELECT l.LiveTitle, COALESCE(t.TeacherName, '') FROM live l "
                        "LEFT JOIN live_teacher t ON t.id = l.teacher_id WHERE l.LivePic = ?"},
                       path);
        detail = "直播" + (row && !row->second.empty() ? " · 讲师 " + row->second : std::string());
    } else if (kind == "course") {
        row = firstRow(db,
                       {"SELECT C_Name, Teachers FROM catalogue_course WHERE ClassPic = ?",
                        "SELECT ProductName, '' FROM order_item WHERE ProductImg = ?"},
                       path);
        // A row from order_item has an empty second column, so it supplies the title but still
        // gets the stock detail.
        detail = row && !row->second.empty() ? "讲师 " + row->second : "Veltaro网校课程";
    } else {
        row = firstRow(db, {"SELECT InfoContentTitle, '' FROM news WHERE InfoContentImgUrl = ?"}, path);
        detail = "Veltaro网校资讯";
    }
    return png({PictureStyle::Tile, kTileWidth, kTileHeight, row ? row->first : "Veltaro网校", detail, path});
}

} // namespace

std::optional<SiteReply> sitePicture(const std::string& path, Database& db) {
    if (path == WebSite::kDefaultAvatarPath)
        return png({PictureStyle::Portrait, kPortraitSide, kPortraitSide, "学员", "", path});

    // The limit of nine digits keeps std::stoll below from ever overflowing.
    static const std::regex kAvatar(R"(images/avatar/([0-9]{1,9})\.png)");
    static const std::regex kClass(R"(images/class/([0-9]{1,9})\.png)");
    static const std::regex kKind(
        R"(images/(banner|news|live|course|teacher|book)/([A-Za-z0-9_]{1,40})\.png)");
    std::smatch match;
    if (std::regex_match(path, match, kAvatar)) {
        auto student = db.prepare("SELECT S_RealName, S_Name FROM student WHERE S_ID = ?");
        student.bind(1, std::stoll(match[1]));
        // Unlike the kinds, a numbered picture needs its row: without one the path counts as not
        // found.
        if (!student.step()) return std::nullopt;
        // A NULL real name reads as empty text, so it too falls back to S_Name.
        const std::string name = student.text(0).empty() ? student.text(1) : student.text(0);
        return png({PictureStyle::Portrait, kPortraitSide, kPortraitSide, name, "", path});
    }
    if (std::regex_match(path, match, kClass)) {
        auto found = db.prepare("SELECT C_Name FROM class WHERE C_ID = ?");
        found.bind(1, std::stoll(match[1]));
        if (!found.step()) return std::nullopt;
        return png({PictureStyle::Tile, kTileWidth, kTileHeight, plain(found.text(0)), "我的课程", path});
    }
    if (std::regex_match(path, match, kKind)) return kindPicture(match[1], match[2], path, db);
    return std::nullopt;
}

} // namespace server
