/*
 * Unescapes server text by running five replacements in turn, each over the previous result.
 */
#include "client/App/Basics/AboutHTMLString.h"
#include "platform/core/TextUtil.h"

#include <utility>

std::string AboutHTMLString::replaceStringWithStr(std::string_view text) {
    // Order limits the depth: "&amp;amp;nbsp;" ends as the literal "&nbsp;", because the space
    // pass is over when the second "&amp;" pass exposes it.
    std::string result(text);
    for (const auto& [entity, plain] : {std::pair<std::string_view, std::string_view>{"&amp;", "&"},
                                        {"&nbsp;", " "},
                                        {"&amp;", "&"},
                                        {"<br/>", "\n"},
                                        {"<br>", "\n"}})
        result = core::replacingOccurrences(result, entity, plain);
    return result;
}
