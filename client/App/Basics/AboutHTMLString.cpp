#include "client/App/Basics/AboutHTMLString.h"

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start);
    text = std::move(out);
}

} // namespace

std::string AboutHTMLString::replaceStringWithStr(std::string_view text) {
    std::string result(text);
    replaceAll(result, "&amp;", "&");
    replaceAll(result, "&nbsp;", " ");
    replaceAll(result, "&amp;", "&");
    replaceAll(result, "<br/>", "\n");
    replaceAll(result, "<br>", "\n");
    return result;
}
