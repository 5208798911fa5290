/*
 * Fits a 16:9 picture into the view's bounds and centres it there.
 */
#include "platform/ui/MovieView.h"

#include <algorithm>

namespace ui {

Rect MovieView::pictureRect() const {
    const Rect area = bounds();
    if (m_scalingMode == MovieScalingMode::Fill || area.size.width <= 0 || area.size.height <= 0) return area;
    const double aspect = kNaturalWidth / kNaturalHeight;
    double width = area.size.width, height = area.size.height;
    const bool wider = width / height > aspect;
    // In a 320 x 240 view, narrower than 16:9, AspectFit gives 320 x 180 with 30 above and below;
    // AspectFill gives about 427 x 240, overhanging both sides by about 53.
    if (m_scalingMode == MovieScalingMode::AspectFill ? !wider : wider)
        width = height * aspect;
    else
        height = width / aspect;
    if (m_scalingMode == MovieScalingMode::None) {
        width = std::min(width, area.size.width);
        height = std::min(height, area.size.height);
    }
    return {{area.origin.x + (area.size.width - width) / 2, area.origin.y + (area.size.height - height) / 2},
            {width, height}};
}

} // namespace ui
