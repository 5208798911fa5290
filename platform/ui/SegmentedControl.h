#pragma once

#include "platform/ui/Control.h"

#include <string>
#include <vector>

namespace ui {

// A row of titled segments; selecting a different one sends value-changed.
class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(std::vector<std::string> titles = {}) : m_titles(std::move(titles)) {}
    std::string className() const override { return "SegmentedControl"; }

    int numberOfSegments() const { return static_cast<int>(m_titles.size()); }
    std::string titleForSegment(int index) const;
    void setTitle(const std::string& title, int index);
    void insertSegment(const std::string& title, int index);
    void removeAllSegments();
    int selectedSegmentIndex() const { return m_selected; }
    // Setting the index in code sends nothing; an index out of range selects no segment.
    void setSelectedSegmentIndex(int index);
    Color tintColor() const { return m_tint; }
    void setTintColor(Color c) { m_tint = c; }

    // A tap on a segment (sends value-changed when the selection changes).
    bool tapSegment(int index);
    // A tap at a point of the control chooses the segment under it (the segments share the width).
    bool tapAt(Point point) override;
    // The segment titled title, or kNoSegment.
    int segmentTitled(const std::string& title) const;
    std::string visibleText() const override;

private:
    std::vector<std::string> m_titles;
    int m_selected = kNoSegment;
    Color m_tint = Color::systemBlue();
};

} // namespace ui
