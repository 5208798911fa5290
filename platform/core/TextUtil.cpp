#include "platform/core/TextUtil.h"

#include <utility>

namespace core {

std::string trim(std::string_view text, std::string_view blanks) {
    const auto begin = text.find_first_not_of(blanks);
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, text.find_last_not_of(blanks) - begin + 1));
}

std::string trimShown(std::string_view text) {
    constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";
    for (;;) {
        const std::size_t before = text.size();
        const auto begin = text.find_first_not_of(kAsciiBlanks);
        text = begin == std::string_view::npos ? std::string_view() : text.substr(begin);
        text = text.substr(0, text.find_last_not_of(kAsciiBlanks) + 1);
        while (text.starts_with(kFullWidthSpace))
            text.remove_prefix(kFullWidthSpace.size());
        while (text.ends_with(kFullWidthSpace))
            text.remove_suffix(kFullWidthSpace.size());
        if (text.size() == before) return std::string(text);
    }
}

std::string replacingOccurrences(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    out.append(text, start);
    return out;
}

std::string decodingHtmlEntities(std::string_view text) {
    std::string out(text);
    for (const auto& [entity, plain] : {std::pair<std::string_view, std::string_view>{"&nbsp;", " "},
                                        {"&lt;", "<"},
                                        {"&gt;", ">"},
                                        {"&quot;", "\""},
                                        {"&amp;", "&"}})
        out = replacingOccurrences(out, entity, plain);
    return out;
}

} // namespace core
