/*
 * Splits a form body at its ampersands, then each pair at its first equals sign, and decodes the
 * parts last. That order lets an escaped %26 or %3D stay inside a name or value. Repeated names
 * are kept as separate fields.
 */
#include "FormBody.h"

namespace server {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            // Only a literal plus becomes a blank: %2B gives 2 * 16 + 11 = 43, a plus that is not
            // looked at again.
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

FormFields parseFormBody(std::string_view body) {
    FormFields fields;
    std::size_t start = 0;
    // With no ampersand left, end is the body's size and start passes it, ending the loop. Empty
    // pairs are skipped: a=1&&b gives a with 1 and b with an empty value.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            if (equals == std::string_view::npos)
                fields.emplace_back(percentDecode(pair), std::string());
            else
                fields.emplace_back(percentDecode(pair.substr(0, equals)),
                                    percentDecode(pair.substr(equals + 1)));
        }
        start = end + 1;
    }
    return fields;
}

} // namespace server
