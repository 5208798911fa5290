#pragma once

#include <string>

namespace ui {

// A font: a name, a point size, a weight and a slant. Only the size and the weight matter to the text
// metrics; a slanted text keeps the widths of its upright form.
struct Font {
    std::string name = "System";
    double size = 17;
    bool bold = false;
    bool oblique = false;

    bool operator==(const Font&) const = default;

    static Font system(double size) { return {"System", size, false}; }
    static Font boldSystem(double size) { return {"System-Bold", size, true}; }
    // A font by its name, which carries its style as the platform's names do ("Helvetica-Bold",
    // "Helvetica-BoldOblique", "Georgia-Italic"), in any case.
    static Font named(std::string name, double size);
    // The lines of text in this font are this far apart.
    double lineHeight() const;
};

} // namespace ui
