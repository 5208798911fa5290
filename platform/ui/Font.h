#pragma once

#include <string>

namespace ui {

// A font: a name, a point size and a weight. Only the size and weight matter to the text metrics.
struct Font {
    std::string name = "System";
    double size = 17;
    bool bold = false;

    bool operator==(const Font&) const = default;

    static Font system(double size) { return {"System", size, false}; }
    static Font boldSystem(double size) { return {"System-Bold", size, true}; }
    static Font named(std::string name, double size) {
        bool bold = name.find("Bold") != std::string::npos;
        return {std::move(name), size, bold};
    }
    // The lines of text in this font are this far apart.
    double lineHeight() const;
};

} // namespace ui
