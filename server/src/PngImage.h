#pragma once

#include <string>

namespace server {

// The site's pictures are drawn by the server from its own data, so that a banner shows what it
// advertises and a book cover its title: the same words and seed always give the same picture.
enum class PictureStyle {
    Banner,   // a wide promotion: the title large on a designed background, the school's name above
    Tile,     // a class, course, live or news picture: its name on a coloured card, a detail line above
    Cover,    // a book: title and author on a cover with a spine
    Portrait, // a person: the initials on a coloured disc
};

struct PictureSpec {
    PictureStyle style = PictureStyle::Tile;
    int width = 0;
    int height = 0;
    std::string title;
    std::string detail;
    std::string seed; // picks the colours (the picture's path, an id)
};

// A PNG of the picture (empty for a size that is not positive or too large). Drawn pictures are
// kept, up to a bound, so a page that asks for the same pictures again gets them at once.
std::string drawnPng(const PictureSpec& picture);

// The initials a portrait shows: a Chinese name's surname (its first character), else the first
// letters of up to two words, upper case; "?" when there is nothing to take them from.
std::string initialsOf(const std::string& name);

} // namespace server
