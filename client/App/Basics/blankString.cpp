/*
 * Decides blankness in the string_view overload, to which the others hand their text.
 */
#include "client/App/Basics/blankString.h"

bool isBlankString(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return true;
    // The text is compared untrimmed, so " null" is content.
    return text == "(null)" || text == "null" || text == "<null>";
}

bool isBlankString(const std::string& text) {
    // The explicit view picks the other overload; passing text itself would recurse endlessly.
    return isBlankString(std::string_view(text));
}

bool isBlankString(const char* text) {
    return text == nullptr || isBlankString(std::string_view(text));
}

bool isBlankString(const core::Value& value) {
    if (value.isNothing()) return true;
    if (!value.isString()) return false;
    return isBlankString(std::string_view(value.string()));
}
