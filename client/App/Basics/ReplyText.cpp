/*
 * Turns a reply's value into text by testing its kind before calling text(), so each reader
 * decides for itself what missing, null and container values become.
 */
#include "client/App/Basics/ReplyText.h"

core::OptText fieldText(const core::Value& value) {
    if (value.isMissing()) return std::nullopt;
    return value.text();
}

core::OptText scalarField(const core::Value& value) {
    if (value.isString() || value.isNumber()) return value.text();
    return std::nullopt;
}

std::string scalarText(const core::Value& value) {
    return scalarField(value).value_or(std::string());
}

std::string shownText(const core::Value& value) {
    return value.isNothing() ? std::string() : value.text();
}
