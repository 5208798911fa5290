#pragma once

#include "platform/core/ParamText.h"
#include "platform/core/Value.h"

#include <initializer_list>
#include <string>
#include <utility>

// The texts the live screens take from replies.
namespace livetext {

// A reply value as text: a text or number as it is, anything else (nothing, null, a list) empty.
std::string of(const core::Value& value);
// The signed-in student: the user-defaults access_token, nothing while nobody is signed in.
core::OptText signedInStudent();
// The text with each replacement made in turn, every occurrence of the first by the second.
std::string cleaned(std::string text,
                    std::initializer_list<std::pair<const char*, const char*>> replacements);

inline constexpr std::pair<const char*, const char*> kNbsp{"&nbsp;", " "};
inline constexpr std::pair<const char*, const char*> kAmp{"&amp;", "&"};
inline constexpr std::pair<const char*, const char*> kBreak{"<br/>", "\n"};

} // namespace livetext
