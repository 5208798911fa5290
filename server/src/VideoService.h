#pragma once

#include "Database.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace server {

// The hosted-video service: play information of a video for a signed request of a service account,
// and the media of each quality, generated, sent only sealed and with byte ranges.
//
//   GET video/playinfo?userid=U&videoid=V&time=T&hash=H   H = MD5 of "userid=U&videoid=V&time=T&key=K"
//   GET video/media/VID/QUALITY.pcm
//   GET video/download?userid=U&videoid=V&time=T&hash=H   the default quality's file, signed as above
//
// Each video has knobs for tests and the shell: a byte rate, a connection dropped after some bytes,
// ranges answered with the whole file, a play-information status, and refusing everything.
class VideoService {
public:
    struct Knobs {
        long long rate = 0;  // bytes per second; 0: as fast as it goes
        long long drop = -1; // close the connection after this many bytes; -1: never
        bool ignoreRange = false;
        std::optional<int> status;
        bool down = false;
    };

    static bool handles(const std::string& path) { return path.rfind("video/", 0) == 0; }

    // Applies one knob text: "rate=N", "drop=N", "ignore-range", "status=N", "down" or "up" (which
    // lifts every knob of the video). False with a message for anything else.
    bool setKnob(const std::string& videoId, const std::string& knob, std::string* error = nullptr);
    Knobs knobs(const std::string& videoId) const;
    void clearKnobs();

    // Answers a request under `path` ("video/..."); `db` is used only within the call. siteUrl is the
    // address the client reached the server at, for the media addresses. The service answers a byte
    // range of media itself, against the file's size: the HTTP library is to apply none of the
    // request's ranges (it would send bytes past the file's end as if they were there).
    void answer(const std::string& path, const httplib::Request& request, httplib::Response& response,
                Database& db, const std::string& siteUrl);

    // Lets media being sent slowly stop at once (server stopping).
    void shutdown() { m_stopping = true; }
    void reopen() { m_stopping = false; }

private:
    void answerPlayInfo(const httplib::Request& request, httplib::Response& response, Database& db,
                        const std::string& siteUrl);
    // Nothing when the request's hash is the account's signature, else the refusal's status and text.
    static std::optional<std::pair<int, const char*>> checkSignature(const httplib::Request& request,
                                                                     Database& db);
    void answerDownload(const httplib::Request& request, httplib::Response& response, Database& db);
    // range: the request's Range header, empty when it had none.
    void answerMedia(const std::string& videoId, int quality, httplib::Response& response, Database& db,
                     const std::string& range);
    std::string digest(const std::string& videoId, int quality, long long length);

    mutable std::mutex m_mutex;
    std::map<std::string, Knobs> m_knobs;
    std::map<std::string, std::string> m_digests; // "VID/quality" -> digest
    std::atomic<bool> m_stopping{false};
};

} // namespace server
