/*
 * Lets MyProgress paint the pie and ring first, then writes the label, which would otherwise be
 * covered by the centre disc.
 */
#include "client/Video/ProgressView.h"

#include <cmath>
#include <cstdio>

void ProgressView::drawRect(ui::DrawingContext& context) {
    MyProgress::drawRect(context);
    addCenterLabel(context);
}

void ProgressView::addCenterLabel(ui::DrawingContext& context) const {
    const float product = percent() * 100.0f;
    char text[64];
    // Rounds to whole percent: 0.256 gives "26%".
    std::snprintf(text, sizeof text, "%0.0f%%", static_cast<double>(product));
    const ui::Rect b = bounds();
    context.drawText(text, {5, (b.height() - 40) / 2, b.width() - 10, 40}, ui::Font::boldSystem(40),
                     ui::Color::black());
}
