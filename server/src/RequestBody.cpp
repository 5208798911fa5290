#include "RequestBody.h"

#include "FormBody.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace server {

namespace {

// As the library tells a body sent in chunks: chunks win over an announced length.
bool isChunked(const httplib::Request& request) {
    return ::strcasecmp(request.get_header_value("Transfer-Encoding").c_str(), "chunked") == 0;
}

// The announced length as a number, or nothing when it is not one (or past any).
std::optional<std::uint64_t> announcedLength(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

std::optional<int> RequestBody::refusalOfAnnouncedLength(const httplib::Request& request, std::size_t limit) {
    if (!request.has_header("Content-Length") || isChunked(request)) return std::nullopt;
    const std::string text = request.get_header_value("Content-Length");
    const auto length = announcedLength(text);
    if (!length) {
        // All digits yet past any number is a length too large, not a malformed one.
        const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                         [](char c) { return c >= '0' && c <= '9'; });
        return digits ? 413 : 400;
    }
    if (*length > limit) return 413;
    return std::nullopt;
}

bool RequestBody::announcesBody(const httplib::Request& request) {
    if (isChunked(request)) return true;
    const auto length = announcedLength(request.get_header_value("Content-Length"));
    return length && *length > 0;
}

RequestBody::Result RequestBody::read(const httplib::Request& request, const httplib::ContentReader& reader,
                                      std::size_t limit, BodyBudget::Share& share,
                                      std::chrono::milliseconds wait, httplib::Request& whole) {
    whole = request;
    Result result;
    std::optional<std::uint64_t> length;
    if (!isChunked(request)) length = announcedLength(request.get_header_value("Content-Length"));
    bool tooLarge = false;
    bool overBudget = false;
    const auto count = [&](std::size_t bytes) {
        result.bytes += bytes;
        tooLarge = tooLarge || result.bytes > limit;
        // The share covers the bytes held, taken as they arrive. Only a body that holds none yet waits
        // for room: bodies each holding part of theirs and waiting for more could wait on each other
        // until all were refused.
        const auto until =
            BodyBudget::Clock::now() + (share.held() == 0 ? wait : std::chrono::milliseconds(0));
        overBudget = overBudget || (!tooLarge && !share.growTo(result.bytes, until));
        return !tooLarge && !overBudget;
    };

    bool read = false;
    if (request.is_multipart_form_data()) {
        auto part = whole.files.end();
        read = reader(
            [&](const httplib::MultipartFormData& header) {
                if (whole.files.size() >= kMaxParts) {
                    tooLarge = true;
                    return false;
                }
                if (!count(header.name.size() + header.filename.size() + header.content_type.size()))
                    return false;
                part = whole.files.emplace(header.name, header);
                return true;
            },
            [&](const char* data, std::size_t size) {
                if (part == whole.files.end() || !count(size)) return false;
                part->second.content.append(data, size);
                return true;
            });
    } else {
        // Grown once instead of doubling on the way (a copy of half the limit beside the whole): to the
        // announced length, else to the limit, whose pages the system lends only as bytes fill them.
        whole.body.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(length.value_or(limit), limit)));
        read = reader([&](const char* data, std::size_t size) {
            if (!count(size)) return false;
            whole.body.append(data, size);
            return true;
        });
    }

    if (tooLarge)
        result.outcome = Outcome::TooLarge;
    else if (overBudget)
        result.outcome = Outcome::OverBudget;
    else if (!read)
        result.outcome = Outcome::Broken;
    else if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded"))
        for (auto& [name, value] : parseFormBody(whole.body))
            whole.params.emplace(std::move(name), std::move(value));
    return result;
}

} // namespace server
