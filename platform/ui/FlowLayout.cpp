/*
 * Places the items, headers and footers of a collection view in one pass, and later finds which
 * items a rectangle meets. layout walks the sections with a running position, cross, and gathers
 * items into a line until the next one does not fit; flush then gives that line's items their
 * origins. itemsIn reads the lines left in the Result and needs the direction layout used, since
 * line extents are measured along it.
 */
#include "platform/ui/FlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>

namespace ui {

const Rect* FlowLayout::Result::item(const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= static_cast<int>(sections.size()) || ip.row < 0) return nullptr;
    const auto& items = sections[static_cast<std::size_t>(ip.section)].items;
    return ip.row < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(ip.row)] : nullptr;
}

std::vector<IndexPath> FlowLayout::Result::itemsIn(const Rect& rect, ScrollDirection direction) const {
    std::vector<IndexPath> found;
    bool vertical = direction == ScrollDirection::Vertical;
    double low = vertical ? rect.minY() : rect.minX();
    double high = vertical ? rect.maxY() : rect.maxX();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        const Section& section = sections[s];
        auto line = section.lines.begin();
        // Lines in order: skip by bisection those that end before the rectangle.
        if (linesInOrder)
            line = std::partition_point(section.lines.begin(), section.lines.end(),
                                        [&](const Line& l) { return l.end <= low; });
        for (; line != section.lines.end(); ++line) {
            // Later lines of this section start no earlier, so its scan can stop; the following
            // sections are still searched.
            if (linesInOrder && line->start >= high) break;
            auto next = line + 1;
            // A line stores only its first item, so it ends where the next line begins or, for the
            // last line, at the section's item count.
            int end = next == section.lines.end() ? static_cast<int>(section.items.size()) : next->first;
            for (int i = line->first; i < end; ++i)
                if (section.items[static_cast<std::size_t>(i)].intersects(rect))
                    found.push_back({static_cast<int>(s), i});
        }
    }
    return found;
}

void FlowLayout::layout(CollectionView& view, Result& result) const {
    bool vertical = scrollDirection == ScrollDirection::Vertical;
    Size bounds = view.bounds().size;
    double lineLength = vertical ? bounds.width : bounds.height;
    auto d = view.delegate();
    double cross = 0; // position along the scrolling direction
    int sections = view.sectionCountForLayout();
    result.headers.clear();
    result.footers.clear();
    result.linesInOrder = true;
    // resize keeps the room of sections that stay.
    result.sections.resize(static_cast<std::size_t>(sections));
    for (int s = 0; s < sections; ++s) {
        EdgeInsets inset = sectionInset;
        if (d)
            if (auto given = d->insetForSectionAtIndex(view, s)) inset = *given;
        // A negative answer, like having no delegate, selects the layout's own value; zero is a
        // real spacing and is kept.
        double lineSpacing = d ? d->minimumLineSpacingForSectionAtIndex(view, s) : -1;
        if (lineSpacing < 0) lineSpacing = minimumLineSpacing;
        double itemSpacing = d ? d->minimumInteritemSpacingForSectionAtIndex(view, s) : -1;
        if (itemSpacing < 0) itemSpacing = minimumInteritemSpacing;
        Size header = d ? d->referenceSizeForHeaderInSection(view, s) : Size{-1, -1};
        if (header.width < 0 || header.height < 0) header = headerReferenceSize;
        Size footer = d ? d->referenceSizeForFooterInSection(view, s) : Size{-1, -1};
        if (footer.width < 0 || footer.height < 0) footer = footerReferenceSize;
        // Still negative here means the layout's own spacing is negative: lines can overlap, and
        // itemsIn must then look at each line instead of bisecting.
        if (lineSpacing < 0) result.linesInOrder = false;

        double headerExtent = vertical ? header.height : header.width;
        // A section without header extent gets no entry in the map and takes no room.
        if (headerExtent > 0) {
            result.headers[s] = vertical ? Rect(0, cross, bounds.width, headerExtent)
                                         : Rect(cross, 0, headerExtent, bounds.height);
            cross += headerExtent;
        }
        double startInset = vertical ? inset.left : inset.top;
        double endInset = vertical ? inset.right : inset.bottom;
        cross += vertical ? inset.top : inset.left;
        double available = lineLength - startInset - endInset;

        int count = view.itemCountForLayout(s);
        Section& section = result.sections[static_cast<std::size_t>(s)];
        // Each item's size first; its origin once its line is complete.
        section.items.assign(static_cast<std::size_t>(count), Rect{});
        section.lines.clear();
        auto mainOf = [vertical](const Size& size) { return vertical ? size.width : size.height; };
        auto crossOf = [vertical](const Size& size) { return vertical ? size.height : size.width; };
        int lineStart = 0;
        double lineUsed = 0;
        double previousSpacing = itemSpacing;
        // Closes the line of items from lineStart up to lineEnd: measures it, picks its spacing,
        // sets the origins and moves cross past it. Line spacing is left to the caller, so none
        // follows a section's last line.
        auto flush = [&](int lineEnd, bool last) {
            if (lineStart == lineEnd) return;
            double sizes = 0;
            double thickness = 0;
            for (int i = lineStart; i < lineEnd; ++i) {
                const Size& size = section.items[static_cast<std::size_t>(i)].size;
                sizes += mainOf(size);
                thickness = std::max(thickness, crossOf(size));
            }
            double spacing = itemSpacing;
            int itemsInLine = lineEnd - lineStart;
            // With 320 available, items 90 wide and a minimum of 10, three fit (290) and a fourth
            // would need 390. The full line is spread by (320 - 270) / 2 = 25, and a last line
            // after it also uses 25. A full line of one item has no gap to widen and keeps the
            // minimum.
            if (!last && itemsInLine > 1)
                spacing = (available - sizes) / static_cast<double>(itemsInLine - 1);
            else if (last && !section.lines.empty())
                spacing = previousSpacing;
            previousSpacing = spacing;
            double main = startInset;
            for (int i = lineStart; i < lineEnd; ++i) {
                Rect& frame = section.items[static_cast<std::size_t>(i)];
                double itemCross = cross + (thickness - crossOf(frame.size)) / 2;
                frame.origin = vertical ? Point{main, itemCross} : Point{itemCross, main};
                main += mainOf(frame.size) + spacing;
            }
            section.lines.push_back({lineStart, cross, cross + thickness});
            cross += thickness;
            lineStart = lineEnd;
            lineUsed = 0;
        };
        for (int i = 0; i < count; ++i) {
            Size size = d ? d->sizeForItemAtIndexPath(view, {s, i}) : Size{-1, -1};
            if (size.width < 0 || size.height < 0) size = itemSize;
            if (size.width < 0 || size.height < 0) result.linesInOrder = false;
            double mainSize = mainOf(size);
            // The first item of a line is accepted whatever its size, so one longer than the line
            // gets a line of its own and no empty line is flushed.
            bool lineEmpty = lineStart == i;
            double needed = lineEmpty ? mainSize : lineUsed + itemSpacing + mainSize;
            // The small tolerance keeps rounding from breaking a line that fits exactly: three
            // items of 100 with gaps of 10 need 320 and stay together in 320.
            if (!lineEmpty && needed > available + 1e-9) {
                flush(i, false);
                cross += lineSpacing;
                needed = mainSize;
            }
            section.items[static_cast<std::size_t>(i)].size = size;
            lineUsed = needed;
        }
        // The remaining items form the last line, which is not stretched; a section without items
        // adds no line but still takes its insets.
        flush(count, true);
        cross += vertical ? inset.bottom : inset.right;
        double footerExtent = vertical ? footer.height : footer.width;
        if (footerExtent > 0) {
            result.footers[s] = vertical ? Rect(0, cross, bounds.width, footerExtent)
                                         : Rect(cross, 0, footerExtent, bounds.height);
            cross += footerExtent;
        }
    }
    result.contentSize = vertical ? Size{bounds.width, cross} : Size{cross, bounds.height};
}

} // namespace ui
