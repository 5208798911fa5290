/*
 * Builds a form-encoded body: formBody joins names and values that percentEscape has made free of
 * '&' and '='.
 */
#include "platform/net/FormEncoding.h"

namespace net {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

} // namespace

std::string percentEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Room for the worst case, three characters per byte.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (isUnreserved(c)) {
            out += ch;
            continue;
        }
        // Works byte by byte: '/' is 0x2F and gives "%2F", a blank gives "%20" rather than '+',
        // and a UTF-8 "é" gives "%C3%A9".
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
    return out;
}

std::string formBody(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += percentEscape(name);
        body += '=';
        body += percentEscape(value);
    }
    return body;
}

} // namespace net
