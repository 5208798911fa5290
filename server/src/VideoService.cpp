/*
 * Answers the video requests: play information as JSON, a signed download, and media files whose
 * bytes are computed as they are sent rather than stored. answer() routes by path, and both the
 * download and the media path end in answerMedia(), which builds the header, reads the range and
 * hands the HTTP library a callback producing the body. Per-video knobs bend these answers to
 * imitate slow, broken or refusing services. Knobs and cached digests share m_mutex, which is held
 * just for the lookup or update and not while a body is sent.
 */
#include "VideoService.h"

#include "platform/core/MediaContainer.h"
#include "platform/core/ParamText.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <regex>
#include <string_view>
#include <thread>

namespace server {

namespace {

constexpr const char* kTextPlain = "text/plain; charset=utf-8";

const char* qualityName(int quality) {
    switch (quality) {
    case 10:
        return "普通";
    case 20:
        return "清晰";
    case 30:
        return "高清";
    default:
        return "原画";
    }
}

// A row of the video table. `qualities` keeps the order of the stored list and may be empty, and
// `defaultQuality` need not be in it, so callers check both.
struct Video {
    std::string title;
    int duration = 0;
    std::vector<int> qualities;
    int defaultQuality = 0;
};

std::optional<Video> findVideo(Database& db, const std::string& videoId) {
    auto row = db.prepare("SELECT Title, Duration, Qualities, DefaultQuality FROM video WHERE VID = ?");
    row.bind(1, videoId);
    if (!row.step()) return std::nullopt;
    Video video{row.text(0), static_cast<int>(row.integer(1)), {}, static_cast<int>(row.integer(3))};
    const std::string list = row.text(2);
    // Splits on commas and skips empty items. For "10,,20" the item at 0 ends at 2 and gives 10,
    // the one at 3 is empty, and the one at 4 runs to the end and gives 20; `at` then becomes 7,
    // past the size of 6, and the loop ends.
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        if (comma > at) video.qualities.push_back(std::atoi(list.substr(at, comma - at).c_str()));
        at = comma + 1;
    }
    return video;
}

// An error answer, sent whole whatever range was asked (the HTTP library applies no range to the
// service's answers: see answer()).
void answerError(httplib::Response& response, int status, const std::string& text) {
    response.status = status;
    response.set_content(text, kTextPlain);
}

// Accepts plain digits only, so a sign, a space or an empty text is refused. Twelve digits at most
// keep std::stoll within range.
std::optional<long long> parseCount(const std::string& text) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoll(text);
}

// What a Range header asks of a file of `size` bytes.
struct AskedRange {
    enum class Kind {
        Whole,         // no range the service answers by part: the whole file
        Part,          // the bytes from `first` to `last`, both within the file
        Unsatisfiable, // nothing of the file: a start at or past its end, or an empty suffix
    };
    // `first` and `last` have a meaning only for Part.
    Kind kind = Kind::Whole;
    long long first = 0;
    long long last = 0;
};

// The HTTP library refused a malformed header already: here it is "bytes=" and one or more "A-B", "A-"
// or "-N". An end past the file is cut to it and a suffix longer than the file is all of it. A list
// of ranges is answered with the whole file, as HTTP lets a server do.
AskedRange askedRange(const std::string& header, long long size) {
    // For a file of 1000 bytes, "bytes=0-99" gives 0 to 99, "bytes=900-" gives 900 to 999,
    // "bytes=-200" gives 800 to 999 and "bytes=1000-" is unsatisfiable.
    constexpr std::string_view kUnit = "bytes=";
    if (header.rfind(kUnit, 0) != 0 || header.find(',') != std::string::npos) return {};
    const std::string_view range = std::string_view(header).substr(kUnit.size());
    const auto dash = range.find('-');
    if (dash == std::string_view::npos) return {};
    // A number of more digits than any file's size reads as past every file.
    const auto number = [](std::string_view digits) -> std::optional<long long> {
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        // Eighteen digits always fit a long long, so the conversion below cannot throw.
        if (digits.size() > 18) return std::numeric_limits<long long>::max();
        return std::stoll(std::string(digits));
    };
    const auto first = number(range.substr(0, dash));
    const auto last = number(range.substr(dash + 1));
    using Kind = AskedRange::Kind;
    if (!first) {
        if (!last) return {};
        if (*last == 0 || size == 0) return {Kind::Unsatisfiable};
        // The maximum handles a suffix longer than the file: 5000 asked of 1000 bytes starts at 0,
        // not at -4000.
        return {Kind::Part, std::max(0LL, size - *last), size - 1};
    }
    // Tested before the reversed range, so with 1000 bytes "bytes=2000-5" is unsatisfiable while
    // "bytes=50-5" is answered with the whole file. It also catches every start in an empty file.
    if (*first >= size) return {Kind::Unsatisfiable};
    if (last && *last < *first) return {};
    return {Kind::Part, *first, last ? std::min(*last, size - 1) : size - 1};
}

} // namespace

bool VideoService::setKnob(const std::string& videoId, const std::string& knob, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (videoId.empty()) return fail("no video id");
    std::lock_guard lock(m_mutex);
    // Creates the entry even if the knob is refused further down. That changes nothing for
    // readers, since knobs() gives the same defaults for an absent video.
    Knobs& knobs = m_knobs[videoId];
    const auto equals = knob.find('=');
    // Without an "=" this takes the whole knob. The bare knobs also check that there was none, so
    // "down=" is refused as unknown.
    const std::string name = knob.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : knob.substr(equals + 1);
    if (name == "up" && equals == std::string::npos) {
        // Drops all knobs of the video, not just "down". The reference `knobs` dangles from here
        // on and must not be used.
        m_knobs.erase(videoId);
    } else if (name == "down" && equals == std::string::npos) {
        knobs.down = true;
    } else if (name == "ignore-range" && equals == std::string::npos) {
        knobs.ignoreRange = true;
    } else if (name == "rate" || name == "drop") {
        // A missing value arrives as empty text and is refused. Zero is accepted: "rate=0" means
        // no pacing, and "drop=0" ends the connection before the first byte.
        const auto count = parseCount(value);
        if (!count) return fail(name + " takes a number of bytes: " + knob);
        if (name == "rate")
            knobs.rate = *count;
        else
            knobs.drop = *count;
    } else if (name == "status") {
        char* end = nullptr;
        const long status = std::strtol(value.c_str(), &end, 10);
        // strtol stops at the first character it cannot use, so anything left over, as in "12x",
        // is refused. The bounds keep the cast to int exact.
        if (value.empty() || *end != '\0' || status < -99999 || status > 99999)
            return fail("status takes a whole number: " + knob);
        knobs.status = static_cast<int>(status);
    } else {
        return fail("no such knob: " + knob + " (rate=N, drop=N, ignore-range, status=N, down, up)");
    }
    return true;
}

// Returns a copy, so an answer under way keeps the knobs it started with when they are changed or
// cleared.
VideoService::Knobs VideoService::knobs(const std::string& videoId) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_knobs.find(videoId);
    return found == m_knobs.end() ? Knobs{} : found->second;
}

void VideoService::clearKnobs() {
    std::lock_guard lock(m_mutex);
    m_knobs.clear();
}

// Computes the digest between two short locks, so that a long file does not hold up the knobs of
// other requests. Two threads may both miss and compute it; the later one then simply overwrites
// the entry.
std::string VideoService::digest(const std::string& videoId, int quality, long long length) {
    const std::string key = videoId + "/" + std::to_string(quality);
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_digests.find(key); found != m_digests.end()) return found->second;
    }
    std::string value = core::mediaPayloadDigest(videoId, quality, length);
    std::lock_guard lock(m_mutex);
    m_digests[key] = value;
    return value;
}

void VideoService::answer(const std::string& path, const httplib::Request& request,
                          httplib::Response& response, Database& db, const std::string& siteUrl) {
    static const std::regex kMedia(R"(video/media/([0-9A-Za-z]{1,64})/([0-9]{1,3})\.pcm)");
    std::smatch match;
    std::string videoId;
    // Finds the video id before routing so that one check of "down" serves all three paths.
    // "video/media/abc/20.pcm" yields "abc" here and quality 20 further down.
    if (path == "video/playinfo" || path == "video/download")
        videoId = request.get_param_value("videoid");
    else if (std::regex_match(path, match, kMedia))
        videoId = match[1];
    // Comes before signature and lookup, so a video that is down answers 503 even to a badly
    // signed request or for an id the database lacks.
    if (!videoId.empty() && knobs(videoId).down) {
        answerError(response, 503, "视频服务维护中");
        return;
    }
    if (path == "video/playinfo") {
        answerPlayInfo(request, response, db, siteUrl);
        return;
    }
    if (path == "video/download") {
        answerDownload(request, response, db);
        return;
    }
    // `match` is still empty unless the media pattern fitted above. Its quality has three digits
    // at most, so std::stoi cannot overflow.
    if (!match.empty()) {
        answerMedia(videoId, std::stoi(match[2]), response, db, request.get_header_value("Range"));
        return;
    }
    answerError(response, 404, "404 没有找到该视频");
}

// Returns nothing when the signature holds, otherwise a negative status and its text. Play
// information reports both, a download only the text.
std::optional<std::pair<int, const char*>> VideoService::checkSignature(const httplib::Request& request,
                                                                        Database& db) {
    const std::string userId = request.get_param_value("userid");
    auto account = db.prepare("SELECT ApiKey FROM video_account WHERE UserId = ?");
    account.bind(1, userId);
    if (!account.step()) return std::pair{-1, "账户不存在"};
    // The order of the fields is part of the signature: the MD5 is taken over
    // "userid=U&videoid=V&time=T&key=K", with K the account's stored key. The comparison is exact,
    // so the hex digits must match in case too.
    const std::string expected =
        core::md5Hex("userid=" + userId + "&videoid=" + request.get_param_value("videoid") +
                     "&time=" + request.get_param_value("time") + "&key=" + account.text(0));
    if (request.get_param_value("hash") != expected) return std::pair{-2, "签名错误"};
    return std::nullopt;
}

void VideoService::answerDownload(const httplib::Request& request, httplib::Response& response,
                                  Database& db) {
    if (const auto refusal = checkSignature(request, db)) {
        answerError(response, 403, refusal->second);
        return;
    }
    const std::string videoId = request.get_param_value("videoid");
    const auto video = findVideo(db, videoId);
    if (!video || video->qualities.empty()) {
        answerError(response, 404, "404 没有找到该视频");
        return;
    }
    // Falls back to the first quality listed when the default is not offered: a default of 20 with
    // 10 and 30 on offer sends 10. The check above guarantees that there is a first.
    const bool hasDefault = std::find(video->qualities.begin(), video->qualities.end(),
                                      video->defaultQuality) != video->qualities.end();
    answerMedia(videoId, hasDefault ? video->defaultQuality : video->qualities.front(), response, db,
                request.get_header_value("Range"));
}

void VideoService::answerPlayInfo(const httplib::Request& request, httplib::Response& response, Database& db,
                                  const std::string& siteUrl) {
    using Json = nlohmann::ordered_json;
    const std::string videoId = request.get_param_value("videoid");
    // Leaves the HTTP status untouched: a refusal is told by the "status" field inside the JSON,
    // where 0 means success.
    auto refuse = [&](int status, const char* info) {
        response.set_content(Json{{"status", status}, {"statusinfo", info}}.dump(), kTextPlain);
    };

    if (const auto refusal = checkSignature(request, db)) return refuse(refusal->first, refusal->second);
    const auto video = findVideo(db, videoId);
    if (!video) return refuse(-3, "视频不存在");
    // Comes after the other checks, so the "status" knob shows only for a known video asked for
    // with a valid signature.
    if (const auto status = knobs(videoId).status) return refuse(*status, "视频暂时无法播放");

    auto qualities = Json::array();
    auto names = Json::array();
    for (int quality : video->qualities) {
        // siteUrl must end in a slash. The link has the form that the media pattern in answer()
        // takes apart again.
        qualities.push_back(
            {{"quality", quality},
             {"desp", qualityName(quality)},
             {"playurl", siteUrl + "video/media/" + videoId + "/" + std::to_string(quality) + ".pcm"}});
        names.push_back(qualityName(quality));
    }
    Json reply{{"status", 0},
               {"statusinfo", "成功"},
               {"title", video->title},
               {"duration", video->duration},
               {"defaultquality", video->defaultQuality},
               {"qualities", std::move(qualities)},
               {"qualityDescription", std::move(names)}};
    response.set_content(reply.dump(), kTextPlain);
}

// Shared by the download and the media path. `range` is the raw Range header, empty when the
// client sent none.
void VideoService::answerMedia(const std::string& videoId, int quality, httplib::Response& response,
                               Database& db, const std::string& range) {
    const auto video = findVideo(db, videoId);
    if (!video ||
        std::find(video->qualities.begin(), video->qualities.end(), quality) == video->qualities.end()) {
        answerError(response, 404, "404 没有找到该视频");
        return;
    }
    core::MediaHeader header;
    header.duration = video->duration;
    header.quality = quality;
    // The payload length follows from duration and quality alone, so the size is known before any
    // byte is made.
    header.length = video->duration * core::mediaBytesPerSecond(quality);
    header.sealed = true;
    header.videoId = videoId;
    header.digest = digest(videoId, quality, header.length);
    // The header is encoded once here and copied into the callback; a video whose data cannot be
    // encoded is answered with 500 before any body starts.
    const auto headerText = header.encode();
    if (!headerText) {
        answerError(response, 500, "视频信息有误");
        return;
    }
    const auto total = static_cast<std::size_t>(core::MediaHeader::kHeaderSize + header.length);
    const Knobs knobs = this->knobs(videoId);

    // Writes the file's bytes from `offset` on, at most `limit` of them, at the video's rate, until
    // the connection is to be dropped; false ends the connection.
    auto sent = std::make_shared<long long>(0);
    // The captures are copies because the callback runs after answerMedia() has returned. Only
    // `this` is borrowed, so the service must outlive its answers.
    auto write = [this, knobs, sent, videoId, quality,
                  text = *headerText](std::size_t offset, std::size_t limit, httplib::DataSink& sink) {
        std::size_t count = std::min<std::size_t>(limit, 16384);
        // Aims at twenty chunks a second: rate=1000 sends 50 bytes and waits 50 ms. The minimum of
        // one byte keeps very low rates moving, so rate=10 sends one byte every 100 ms.
        if (knobs.rate > 0) count = std::min<std::size_t>(count, std::max<long long>(knobs.rate / 20, 1));
        // A negative value means no drop. With drop=20000 the chunks are 16384 and 3616 bytes, and
        // the next call ends the connection.
        if (knobs.drop >= 0) {
            if (*sent >= knobs.drop) return false;
            count = std::min<std::size_t>(count, static_cast<std::size_t>(knobs.drop - *sent));
        }
        std::string chunk(count, '\0');
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = offset + i;
            // The header goes out as encoded, unsealed; payload positions count from the first
            // byte after it.
            if (at < core::MediaHeader::kHeaderSize) {
                chunk[i] = text[at];
                continue;
            }
            const auto payloadAt = static_cast<std::int64_t>(at - core::MediaHeader::kHeaderSize);
            chunk[i] = static_cast<char>(core::mediaPayloadByte(videoId, quality, payloadAt));
        }
        // Sealed, a whole run of payload at a time.
        if (offset + count > core::MediaHeader::kHeaderSize) {
            // Skips the header bytes of a chunk that straddles the border: one starting 4 bytes
            // before the payload has first = 4 and is sealed from payload position 0. Passing the
            // position makes a part match the same stretch of the whole file.
            const std::size_t first =
                offset < core::MediaHeader::kHeaderSize ? core::MediaHeader::kHeaderSize - offset : 0;
            core::toggleMediaSeal(videoId,
                                  static_cast<std::int64_t>(offset + first - core::MediaHeader::kHeaderSize),
                                  chunk.data() + first, count - first);
        }
        if (knobs.rate > 0) {
            const auto pause = std::chrono::microseconds(
                static_cast<long long>(count * 1e6 / static_cast<double>(knobs.rate)));
            const auto until = std::chrono::steady_clock::now() + pause;
            // Waits in slices of 5 ms so that m_stopping is noticed soon, however long the pause
            // for a slow rate is.
            while (!m_stopping && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (m_stopping) return false;
        }
        if (!sink.write(chunk.data(), chunk.size())) return false;
        *sent += static_cast<long long>(count);
        return true;
    };

    if (knobs.ignoreRange && !range.empty()) {
        // The whole file whatever was asked, without a length the client could take for a range.
        response.status = 200;
        auto offset = std::make_shared<std::size_t>(0);
        // The provider keeps its own offset and ignores the one it is given. write() does not say
        // how much it sent, so the step is read from the change in *sent; done() closes the
        // chunked body once the whole file is out.
        response.set_chunked_content_provider(
            "application/octet-stream", [write, offset, sent, total](std::size_t, httplib::DataSink& sink) {
                if (*offset >= total) {
                    sink.done();
                    return true;
                }
                const long long before = *sent;
                if (!write(*offset, total - *offset, sink)) return false;
                *offset += static_cast<std::size_t>(*sent - before);
                return true;
            });
        return;
    }
    // Set only past the ignore-range branch, so an answer that ignores the range does not claim to
    // support it.
    response.set_header("Accept-Ranges", "bytes");
    const AskedRange asked = askedRange(range, static_cast<long long>(total));
    if (asked.kind == AskedRange::Kind::Unsatisfiable) {
        // No body: the size is in the header, for a client resuming a file it already has whole.
        response.status = 416;
        response.set_header("Content-Range", "bytes */" + std::to_string(total));
        return;
    }
    if (asked.kind == AskedRange::Kind::Whole) {
        // Also the way for a list of ranges or a reversed one, which askedRange() reports as
        // Whole.
        response.set_content_provider(total, "application/octet-stream", write);
        return;
    }
    response.status = 206;
    response.set_header("Content-Range", "bytes " + std::to_string(asked.first) + "-" +
                                             std::to_string(asked.last) + "/" + std::to_string(total));
    const auto first = static_cast<std::size_t>(asked.first);
    // Both ends are inclusive, hence the added one: 900 to 999 is 100 bytes. The library counts
    // from 0 within the part, so its offset 0 becomes file position 900.
    response.set_content_provider(
        static_cast<std::size_t>(asked.last - asked.first + 1), "application/octet-stream",
        [write, first](std::size_t offset, std::size_t limit, httplib::DataSink& sink) {
            return write(first + offset, limit, sink);
        });
}

} // namespace server
