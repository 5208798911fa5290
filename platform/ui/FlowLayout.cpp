#include "platform/ui/FlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>

namespace ui {

namespace {
// Layout in "main" (along a line) and "cross" (across lines) coordinates, mapped to x/y at the end.
struct Placed {
    IndexPath ip;
    double main;
    double cross;
    double mainSize;
    double crossSize;
};
} // namespace

FlowLayout::Result FlowLayout::layout(CollectionView& view) const {
    Result result;
    bool vertical = scrollDirection == ScrollDirection::Vertical;
    Size bounds = view.bounds().size;
    double lineLength = vertical ? bounds.width : bounds.height;
    auto d = view.delegate();
    double cross = 0; // position along the scrolling direction
    int sections = view.sectionCountForLayout();
    for (int s = 0; s < sections; ++s) {
        EdgeInsets inset = sectionInset;
        if (d)
            if (auto given = d->insetForSectionAtIndex(view, s)) inset = *given;
        double lineSpacing = d ? d->minimumLineSpacingForSectionAtIndex(view, s) : -1;
        if (lineSpacing < 0) lineSpacing = minimumLineSpacing;
        double itemSpacing = d ? d->minimumInteritemSpacingForSectionAtIndex(view, s) : -1;
        if (itemSpacing < 0) itemSpacing = minimumInteritemSpacing;
        Size header = d ? d->referenceSizeForHeaderInSection(view, s) : Size{-1, -1};
        if (header.width < 0 || header.height < 0) header = headerReferenceSize;
        Size footer = d ? d->referenceSizeForFooterInSection(view, s) : Size{-1, -1};
        if (footer.width < 0 || footer.height < 0) footer = footerReferenceSize;

        double headerExtent = vertical ? header.height : header.width;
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
        std::vector<Placed> line;
        double lineUsed = 0;
        double previousSpacing = itemSpacing;
        bool firstLine = true;
        auto flush = [&](bool last) {
            if (line.empty()) return;
            double sizes = 0;
            double thickness = 0;
            for (const auto& p : line) {
                sizes += p.mainSize;
                thickness = std::max(thickness, p.crossSize);
            }
            double spacing = itemSpacing;
            if (!last && line.size() > 1)
                spacing = (available - sizes) / static_cast<double>(line.size() - 1);
            else if (last && !firstLine)
                spacing = previousSpacing;
            previousSpacing = spacing;
            double main = startInset;
            for (auto& p : line) {
                p.main = main;
                p.cross = cross + (thickness - p.crossSize) / 2;
                main += p.mainSize + spacing;
                result.items[p.ip] = vertical ? Rect(p.main, p.cross, p.mainSize, p.crossSize)
                                              : Rect(p.cross, p.main, p.crossSize, p.mainSize);
            }
            cross += thickness;
            line.clear();
            lineUsed = 0;
            firstLine = false;
        };
        for (int i = 0; i < count; ++i) {
            IndexPath ip{s, i};
            Size size = d ? d->sizeForItemAtIndexPath(view, ip) : Size{-1, -1};
            if (size.width < 0 || size.height < 0) size = itemSize;
            double mainSize = vertical ? size.width : size.height;
            double crossSize = vertical ? size.height : size.width;
            double needed = line.empty() ? mainSize : lineUsed + itemSpacing + mainSize;
            if (!line.empty() && needed > available + 1e-9) {
                flush(false);
                cross += lineSpacing;
                needed = mainSize;
            }
            line.push_back({ip, 0, 0, mainSize, crossSize});
            lineUsed = needed;
        }
        flush(true);
        cross += vertical ? inset.bottom : inset.right;
        double footerExtent = vertical ? footer.height : footer.width;
        if (footerExtent > 0) {
            result.footers[s] = vertical ? Rect(0, cross, bounds.width, footerExtent)
                                         : Rect(cross, 0, footerExtent, bounds.height);
            cross += footerExtent;
        }
    }
    result.contentSize = vertical ? Size{bounds.width, cross} : Size{cross, bounds.height};
    return result;
}

} // namespace ui
