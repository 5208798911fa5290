#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace net {

// Form fields in the order they go into the body.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart/form-data body: a text value, or a file when it has a file name.
struct FormPart {
    std::string name;
    std::string value;
    std::string fileName;
    std::string contentType = {};

    bool isFile() const { return !fileName.empty(); }
};

// Requests that set no time-out of their own wait this long.
constexpr double kDefaultTimeout = 60.0;
// A reply body longer than this is cut off and the request fails, so a hostile or broken server
// cannot make the process hold more than this of one reply.
constexpr std::size_t kDefaultMaxReplyBytes = 16 * 1024 * 1024;

struct HttpRequest {
    enum class Method { Get, Post };

    Method method = Method::Get;
    std::string url;
    // A POST sends these form-encoded as its body; a GET appends them as the query.
    FormFields form;
    // A POST with parts sends them, in this order, as multipart/form-data instead of the form.
    std::vector<FormPart> parts;
    double timeout = kDefaultTimeout;
    std::size_t maxReplyBytes = kDefaultMaxReplyBytes;
    // A POST with a content type sends this body as it is instead of the form.
    std::string body = {};
    std::string contentType = {};
};

} // namespace net
