#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

#include <string>
#include <vector>

namespace ui {

// A drawing target that records what a view draws, in order, so tests can read it and a renderer can
// replay it. Paths are built as on the platform: move to a point, add arcs (angles in radians from
// three o'clock; with y pointing down, growing angles run clockwise on screen) and lines, then fill.
class DrawingContext {
public:
    struct Arc {
        Point center;
        double radius = 0;
        double startAngle = 0;
        double endAngle = 0;
        bool clockwise = false;
    };
    struct Path {
        bool startsAtPoint = false;
        Point start;
        std::vector<Arc> arcs;
    };
    enum class Kind { FillPath, DrawText };
    struct Command {
        Kind kind = Kind::FillPath;
        Color color;
        Path path;
        std::string text;
        Rect rect;
        Font font;
    };

    void moveToPoint(Point point);
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    // A straight line to the point, kept as an arc of no radius around it: an arc's path begins with a
    // line from the current point, and one of no radius is that line alone.
    void addLineToPoint(Point point);
    // Fills the current path (closing it) with the colour, then starts a new path.
    void fillPath(Color color);
    void drawText(const std::string& text, Rect rect, const Font& font, Color color);

    const std::vector<Command>& commands() const { return m_commands; }
    void clear() { m_commands.clear(); }

private:
    Path m_path;
    std::vector<Command> m_commands;
};

} // namespace ui
