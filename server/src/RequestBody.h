#pragma once

#include "BodyBudget.h"

#include <httplib.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace server {

// The body of a request, read by the server itself rather than by the HTTP library: the library caps
// only a body whose length is announced (and reads all of a refused one before answering), caps none
// sent in chunks, and refuses a url-encoded form past 8 KB.
struct RequestBody {
    // No request of the school's protocol comes near this (an avatar upload is a few dozen KB).
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;
    // The bodies held at once, across all requests: three at the cap. What a body is made into while
    // it is answered (its form, the request log's copy) takes a few times its size beside it.
    static constexpr std::size_t kMaxBytesInFlight = 3 * kMaxBytes;

    // What reading a body came to.
    enum class Outcome {
        Whole,
        TooLarge,   // more than the limit arrived: reading stopped there
        Broken,     // the framing was wrong, or the connection ended or failed before the end
        OverBudget, // the bodies of other requests left no room for it in time: reading stopped there
    };

    // The status a request is refused with, without reading its body, when the length it announces
    // is past `limit` (413) or no number (400); nothing when the announced length may be read.
    static std::optional<int> refusalOfAnnouncedLength(const httplib::Request& request, std::size_t limit);
    // Whether `request` comes with a body: a length past 0 is announced, or it is sent in chunks.
    static bool announcesBody(const httplib::Request& request);

    // Reads the body of `request` through the library's `reader` into `whole`, a copy of the request
    // that the handlers answer: the bytes, the parts of a multipart form (by name, at most
    // kMaxParts), and the fields of a url-encoded form among its parameters, as the library would
    // fill them. Bytes are counted as they arrive, whatever the framing, and reading stops as soon
    // as they pass `limit`, so no more than that is ever held.
    //
    // The body's bytes are taken from `share` of the budget of all bodies as they arrive, before they
    // are held, whatever the framing: a client that announces a large body and sends little holds
    // little. The first bytes wait up to `wait` for room; later ones never wait.
    struct Result {
        Outcome outcome = Outcome::Whole;
        std::size_t bytes = 0; // read before it ended, held in `whole`
    };
    static Result read(const httplib::Request& request, const httplib::ContentReader& reader,
                       std::size_t limit, BodyBudget::Share& share, std::chrono::milliseconds wait,
                       httplib::Request& whole);

    static constexpr std::size_t kMaxParts = 1024;
};

} // namespace server
