#pragma once

#include "platform/ui/Geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace render {
class Painter;
}

namespace window {

// The column beside the screen with what a phone's owner does outside the application: going back,
// sending it to the background and back, relaunching it, changing the network. Each entry is a
// caption and what it does; the window's owner supplies them.
class SidePanel {
public:
    static constexpr double kWidth = 110;
    static constexpr double kRowHeight = 34;

    struct Entry {
        std::string title;
        std::function<void()> action;
    };

    SidePanel() = default;
    explicit SidePanel(std::vector<Entry> entries) : m_entries(std::move(entries)) {}
    bool empty() const { return m_entries.empty(); }
    const std::vector<Entry>& entries() const { return m_entries; }

    // The entry's frame in the panel's points (its origin is the panel's top left).
    ui::Rect frameOf(std::size_t index) const;
    // The entry under a point, -1 when none.
    int entryAt(ui::Point point) const;
    // Runs an entry; false when there is none at the index.
    bool run(int index) const;
    void draw(render::Painter& painter, double height, int pressed) const;

private:
    std::vector<Entry> m_entries;
};

} // namespace window
