#include "client/App/Basics/ReplyText.h"

core::OptText fieldText(const core::Value& value) {
    if (value.isMissing()) return std::nullopt;
    return value.text();
}

std::string scalarText(const core::Value& value) {
    return value.isString() || value.isNumber() ? value.text() : std::string();
}

std::string shownText(const core::Value& value) {
    return value.isNothing() ? std::string() : value.text();
}
