#pragma once

#include "platform/core/Value.h"

#include <string>

// A profile value as a screen of the personal centre shows it: a text as it is, a number as its
// text, and nothing for a null, a missing key, a list or a record.
std::string profileText(const core::Value& value);
