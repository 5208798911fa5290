/*
 * Collects one current path at a time and appends each fill or text as a Command to m_commands, so
 * the list keeps the drawing order.
 */
#include "platform/ui/DrawingContext.h"

namespace ui {

void DrawingContext::moveToPoint(Point point) {
    m_path = Path{};
    m_path.startsAtPoint = true;
    m_path.start = point;
}

void DrawingContext::addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise) {
    m_path.arcs.push_back({center, radius, startAngle, endAngle, clockwise});
}

void DrawingContext::addLineToPoint(Point point) {
    m_path.arcs.push_back({point, 0, 0, 0, false});
}

void DrawingContext::fillPath(Color color) {
    Command command;
    command.kind = Kind::FillPath;
    command.color = color;
    command.path = std::move(m_path);
    m_commands.push_back(std::move(command));
    // The move leaves startsAtPoint and start as they were; without a fresh Path the next one
    // would begin at the old point.
    m_path = Path{};
}

void DrawingContext::drawText(const std::string& text, Rect rect, const Font& font, Color color) {
    Command command;
    command.kind = Kind::DrawText;
    command.color = color;
    command.text = text;
    command.rect = rect;
    command.font = font;
    m_commands.push_back(std::move(command));
}

} // namespace ui
