/*
 * Lays out, hit-tests, runs and paints a column of buttons; drawing and hit testing share the
 * rectangles of frameOf, so a point matches the button painted there, and the index entryAt finds
 * suits run and draw.
 */
#include "platform/window/SidePanel.h"

#include "platform/render/Painter.h"

namespace window {

ui::Rect SidePanel::frameOf(std::size_t index) const {
    // Rows repeat every 42 points: index 2 starts at 12 + 2 * 42 = 96.
    return {8, 12 + static_cast<double>(index) * (kRowHeight + 8), kWidth - 16, kRowHeight};
}

int SidePanel::entryAt(ui::Point point) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (frameOf(i).contains(point)) return static_cast<int>(i);
    return -1;
}

bool SidePanel::run(int index) const {
    if (index < 0 || index >= static_cast<int>(m_entries.size())) return false;
    // An entry without an action still answers true; calling an empty std::function would throw.
    if (m_entries[static_cast<std::size_t>(index)].action)
        m_entries[static_cast<std::size_t>(index)].action();
    return true;
}

void SidePanel::draw(render::Painter& painter, double height, int pressed) const {
    painter.fill({0, 0, kWidth, height}, ui::Color::rgb(44, 47, 51));
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        ui::Rect r = frameOf(i);
        bool down = static_cast<int>(i) == pressed;
        painter.fill(r, down ? ui::Color::rgb(90, 96, 104) : ui::Color::rgb(64, 68, 74), 6);
        painter.textLine(m_entries[i].title, {r.x() + 6, r.y(), r.width() - 12, r.height()},
                         {ui::Font::system(13), ui::Color::white(0.95), ui::TextAlignment::Center});
    }
}

} // namespace window
