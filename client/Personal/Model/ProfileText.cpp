/*
 * Passes strings and numbers on as text, any other value as an empty string.
 */
#include "client/Personal/Model/ProfileText.h"

std::string profileText(const core::Value& value) {
    return value.isString() || value.isNumber() ? value.text() : std::string();
}
