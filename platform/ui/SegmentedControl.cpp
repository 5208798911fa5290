/*
 * Keeps a list of titles and a selected index that is either a valid position or kNoSegment.
 * Changes made in code are silent; a tap goes through tapSegment, which sends value-changed once
 * the new index is stored.
 */
#include "platform/ui/SegmentedControl.h"

#include <algorithm>

namespace ui {

std::string SegmentedControl::titleForSegment(int index) const {
    if (index < 0 || index >= numberOfSegments()) return {};
    return m_titles[static_cast<std::size_t>(index)];
}

void SegmentedControl::setTitle(const std::string& title, int index) {
    if (index >= 0 && index < numberOfSegments()) m_titles[static_cast<std::size_t>(index)] = title;
}

void SegmentedControl::insertSegment(const std::string& title, int index) {
    index = index < 0 ? 0 : index > numberOfSegments() ? numberOfSegments() : index;
    m_titles.insert(m_titles.begin() + index, title);
    // Keeps the same segment selected: with 1 selected, inserting at 0 or 1 makes it 2. With
    // kNoSegment (-1) the test fails and nothing is selected.
    if (m_selected >= index) ++m_selected;
}

void SegmentedControl::removeAllSegments() {
    m_titles.clear();
    m_selected = kNoSegment;
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    m_selected = index >= 0 && index < numberOfSegments() ? index : kNoSegment;
}

bool SegmentedControl::tapSegment(int index) {
    if (!isEnabled() || isHidden() || index < 0 || index >= numberOfSegments()) return false;
    // An action may release the last outside reference to the control.
    auto keep = shared_from_this();
    // The tap counts as handled, but no action is sent.
    if (index == m_selected) return true;
    m_selected = index;
    sendActionsForControlEvents(ControlEvent::ValueChanged);
    return true;
}

bool SegmentedControl::tapAt(Point point) {
    const double width = bounds().width();
    if (numberOfSegments() == 0 || width <= 0) return false;
    // With three segments over 300 points, x = 150 gives 1; x = 300 gives 3, which the clamp
    // brings back to 2.
    const int index = static_cast<int>(point.x / (width / numberOfSegments()));
    return tapSegment(std::clamp(index, 0, numberOfSegments() - 1));
}

int SegmentedControl::segmentTitled(const std::string& title) const {
    for (int i = 0; i < numberOfSegments(); ++i)
        if (m_titles[static_cast<std::size_t>(i)] == title) return i;
    return kNoSegment;
}

std::string SegmentedControl::visibleText() const {
    std::string out;
    for (std::size_t i = 0; i < m_titles.size(); ++i)
        out += (i ? " | " : "") + m_titles[i];
    return out;
}

} // namespace ui
