#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>

namespace server {

// What a method answers: JSON text or bare text, both labelled "text/plain; charset=utf-8" as the
// school's services label them, with an HTTP status (200 unless the request was refused).
struct Reply {
    enum class Kind { Json, Text };

    Kind kind = Kind::Text;
    nlohmann::ordered_json json;
    std::string text;
    int status = 200;
    // The label of the reply; empty: "text/plain; charset=utf-8".
    std::string contentType;

    static Reply ofJson(nlohmann::ordered_json value) {
        Reply reply;
        reply.kind = Kind::Json;
        reply.json = std::move(value);
        return reply;
    }
    static Reply ofText(std::string value, int status = 200) {
        Reply reply;
        reply.text = std::move(value);
        reply.status = status;
        return reply;
    }
};

} // namespace server
