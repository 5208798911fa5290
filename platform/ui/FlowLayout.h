#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/IndexPath.h"

#include <map>
#include <vector>

namespace ui {

class CollectionView;

enum class ScrollDirection { Vertical, Horizontal };

// The flow layout of a collection view. Items fill lines (rows when scrolling vertically, columns when
// scrolling horizontally) within the section's insets, at least the inter-item spacing apart; a full
// line is spread to span the whole width (the space between its items evened out), the last line of a
// section keeps the spacing of the line before it (the minimum when it is the only line) and starts at
// the inset. Items are centred across their line; lines are the line spacing apart. A section's header
// and footer take their reference size across the scrolling direction. Per-section and per-item values
// come from the collection view's delegate when it gives them.
class FlowLayout {
public:
    Size itemSize = {50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    Size headerReferenceSize;
    Size footerReferenceSize;

    // A line of items: the first item's index and the line's extent along the scrolling direction.
    struct Line {
        int first = 0;
        double start = 0;
        double end = 0;
    };
    struct Section {
        std::vector<Rect> items;
        std::vector<Line> lines;
    };
    struct Result {
        std::vector<Section> sections;
        std::map<int, Rect> headers;
        std::map<int, Rect> footers;
        Size contentSize;
        // Lines follow each other (no negative line spacing or size): found by bisection.
        bool linesInOrder = true;

        // The frame of an item, or nothing when there is no such item.
        const Rect* item(const IndexPath& indexPath) const;
        // The items whose frames meet a rectangle of the content, in order.
        std::vector<IndexPath> itemsIn(const Rect& rect, ScrollDirection direction) const;
    };
    // Lays out every item of the collection view (asks its data source for the counts) into
    // `result`, whose room is reused.
    void layout(CollectionView& view, Result& result) const;
};

} // namespace ui
