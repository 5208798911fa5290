#pragma once

#include <initializer_list>
#include <string>
#include <utility>

// Server texts as the live screens clean them.
namespace livetext {

// The text with each replacement made in turn, every occurrence of the first by the second.
std::string cleaned(std::string text,
                    std::initializer_list<std::pair<const char*, const char*>> replacements);

inline constexpr std::pair<const char*, const char*> kNbsp{"&nbsp;", " "};
inline constexpr std::pair<const char*, const char*> kAmp{"&amp;", "&"};
inline constexpr std::pair<const char*, const char*> kBreak{"<br/>", "\n"};

} // namespace livetext
