/*
 * Backs the typed accessors of the header with one shared store: the text accessors go through
 * text and setText, the switches through flag and setFlag, and the date has a pair of its own.
 */
#include "client/App/Basics/SignInKeys.h"

#include "platform/core/UserDefaults.h"

namespace {

core::UserDefaults& defaults() {
    return core::UserDefaults::standard();
}

} // namespace

core::Value SignInKeys::text(const char* key) {
    return defaults().stringForKey(key);
}

// A status that arrives as the number 1 is stored as the text "1", so that comparing it with
// kStatusNormal holds.
void SignInKeys::setText(const core::Value& value, const char* key) {
    // Reply values are texts to this application, whatever JSON type the server gave them.
    if (value.isNumber() || value.isBool())
        defaults().setObject(core::Value(value.text()), key);
    else
        defaults().setObject(value, key);
}

bool SignInKeys::flag(const char* key) {
    return defaults().boolForKey(key);
}

void SignInKeys::setFlag(bool value, const char* key) {
    defaults().setBool(value, key);
}

std::optional<core::Value::Date> SignInKeys::date() {
    core::Value stored = defaults().objectForKey(kDate);
    // A value of another type under this key counts as no date, just like an absent one.
    if (!stored.isDate()) return std::nullopt;
    return stored.date();
}

void SignInKeys::setDate(core::Value::Date date) {
    defaults().setObject(core::Value(date), kDate);
}

void SignInKeys::removePro() {
    defaults().removeObjectForKey(kPro);
}

bool SignInKeys::synchronize() {
    return defaults().synchronize();
}
