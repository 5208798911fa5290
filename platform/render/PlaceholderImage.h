#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

#include <optional>
#include <string>

namespace render {

class Painter;

// The stand-in for a picture whose pixels the application does not have (its own icons and
// backgrounds are only names): a tinted panel with a small picture sign and a short form of the name,
// in a colour derived from the name, so the same picture looks the same on every screen.
class PlaceholderImage {
public:
    // "tabbar_mine_selected@2x.png" -> "tabbar_mine_selected"; a URL gives its last path part.
    static std::string shortName(const std::string& name);
    // A light colour for the panel and a dark one for its sign and text, from a hash of the name.
    static ui::Color fillColor(const std::string& name);
    static ui::Color inkColor(const std::string& name);

    // A tint (a tab bar's) draws the sign alone in that colour, as a template image is drawn.
    static void draw(Painter& painter, const std::string& name, ui::Rect rect,
                     std::optional<ui::Color> tint = std::nullopt);
};

} // namespace render
