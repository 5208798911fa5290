/*
 * Derives a font's style flags from its name and its line height from its size.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace ui {

namespace {

// Only the text is lowered, so word must be given in lower case.
bool containsIgnoringCase(const std::string& text, std::string_view word) {
    return std::search(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           }) != text.end();
}

} // namespace

Font Font::named(std::string name, double size) {
    const bool bold = containsIgnoringCase(name, "bold");
    const bool oblique = containsIgnoringCase(name, "oblique") || containsIgnoringCase(name, "italic");
    // The flags are computed beforehand because name is moved from here.
    return {std::move(name), size, bold, oblique};
}

double Font::lineHeight() const {
    return size * 1.2;
}

} // namespace ui
