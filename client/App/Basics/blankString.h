#pragma once

#include "platform/core/Value.h"

#include <string>
#include <string_view>

// Whether a server value is effectively empty: nothing, the null of a JSON reply, a text that is empty
// once spaces and tabs are trimmed from both ends (line breaks count as content), or exactly one of
// "(null)", "null", "<null>" (case-sensitive). Numbers, arrays and objects are never blank.
bool isBlankString(const core::Value& value);
bool isBlankString(std::string_view text);
bool isBlankString(const std::string& text);
// A null pointer is nothing, hence blank.
bool isBlankString(const char* text);
