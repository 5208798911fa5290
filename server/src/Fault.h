#pragma once

#include <string>

namespace server {

// A fault the server plays instead of (or on top of) a method's normal answer.
struct Fault {
    enum class Kind {
        Delay,            // hold the request until released (or `seconds` pass), then answer normally
        EmptyBody,        // 200, "text/plain", no body
        OneSpace,         // 200, "text/plain", the body " "
        BareText,         // 200, "text/plain", the body `text`
        NonJson,          // 200, "text/plain", a body that is not JSON
        Http500,          // 500 with a short text
        WrongContentType, // the normal answer labelled "application/json"
        DropConnection,   // headers announce a body that never comes; the connection closes
        NullFields,       // the normal JSON answer with null in every field of every row
        ObjectForArray,   // the normal JSON answer with its first row object in place of an array
    };

    Kind kind = Kind::EmptyBody;
    std::string text;
    double seconds = 30;
    // A sticky fault stays until cleared; otherwise it is used up by the next request.
    bool sticky = false;

    static Fault of(Kind kind, bool sticky = false) { return Fault{kind, {}, 30, sticky}; }
    static Fault bareText(std::string text, bool sticky = false) {
        return Fault{Kind::BareText, std::move(text), 30, sticky};
    }
    static Fault delay(double seconds, bool sticky = false) {
        return Fault{Kind::Delay, {}, seconds, sticky};
    }
};

} // namespace server
