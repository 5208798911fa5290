#pragma once

#include "platform/core/ParamText.h"
#include "platform/core/Value.h"

#include <string>

// A reply's field read as text, in the three ways the screens read one.

// To send back in a request: nothing for a missing field, else its text (a null reads "<null>").
core::OptText fieldText(const core::Value& value);

// A field that should hold a string or a number, kept as stored: its text, else nothing.
core::OptText scalarField(const core::Value& value);

// A label's text from a field that should hold a string or a number: anything else shows nothing.
std::string scalarText(const core::Value& value);

// A field shown as itself: missing and null show nothing, anything else its text.
std::string shownText(const core::Value& value);
