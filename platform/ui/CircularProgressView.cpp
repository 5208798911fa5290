/*
 * Draws a ring and a progress arc into a stored drawing and hands that out until something
 * changes. Setters and size changes raise m_needsDisplay; the next drawnContent() then clears the
 * old drawing and runs draw() once. The central view is a plain subview, kept apart from the
 * drawing.
 */
#include "platform/ui/CircularProgressView.h"

#include <algorithm>
#include <numbers>

namespace ui {

namespace {

// Angle 0 points right and angles grow clockwise on screen, so a quarter turn back is the top.
constexpr double kTwelveOClock = -std::numbers::pi / 2;
constexpr double kFullTurn = 2 * std::numbers::pi;
// Space between the outer circle and the progress arc.
constexpr double kGap = 1;

// Fills the band between two radii from one angle to another (growing clockwise on screen): out along
// the outer edge, back along the inner one.
void fillBand(DrawingContext& context, Point centre, double outer, double inner, double from, double to,
              Color color) {
    // Zero progress gives equal angles and draws nothing, as does a view too small to leave room
    // for the arc.
    if (outer <= 0 || to <= from) return;
    context.addArc(centre, outer, from, to, false);
    // A band thicker than its radius ends at the centre and fills as a full wedge.
    context.addArc(centre, std::max(0.0, inner), to, from, true);
    context.fillPath(color);
}

} // namespace

CircularProgressView::CircularProgressView(Rect frame) : View(frame) {
    setBackgroundColor(Color::clear());
}

void CircularProgressView::setProgress(float progress) {
    m_progress = progress;
    m_needsDisplay = true;
}

void CircularProgressView::setTintColor(Color color) {
    m_tint = color;
    m_needsDisplay = true;
}

void CircularProgressView::setCircleBorderWidth(double width) {
    m_circleBorderWidth = std::max(0.0, width);
    m_needsDisplay = true;
}

void CircularProgressView::setLineWidth(double width) {
    m_lineWidth = std::max(0.0, width);
    m_needsDisplay = true;
}

void CircularProgressView::setCentralView(std::shared_ptr<View> view) {
    // Setting the same view again must not detach and re-add it.
    if (m_centralView == view) return;
    if (m_centralView) m_centralView->removeFromSuperview();
    m_centralView = std::move(view);
    if (m_centralView) {
        addSubview(m_centralView);
        m_centralView->setCenter({bounds().width() / 2, bounds().height() / 2});
    }
}

void CircularProgressView::layoutSubviews() {
    if (m_centralView) m_centralView->setCenter({bounds().width() / 2, bounds().height() / 2});
}

void CircularProgressView::boundsSizeDidChange() {
    m_needsDisplay = true;
    View::boundsSizeDidChange();
}

const DrawingContext* CircularProgressView::drawnContent() {
    if (m_needsDisplay) {
        m_needsDisplay = false;
        m_drawn.clear();
        draw(m_drawn);
    }
    return &m_drawn;
}

void CircularProgressView::draw(DrawingContext& context) const {
    const Rect b = bounds();
    const Point centre{b.width() / 2, b.height() / 2};
    const double radius = std::min(b.width(), b.height()) / 2;
    fillBand(context, centre, radius, radius - m_circleBorderWidth, 0, kFullTurn, m_tint);
    // Not a number draws as nothing done.
    const double progress = m_progress > 0 ? std::min(1.0, static_cast<double>(m_progress)) : 0.0;
    const double outer = radius - m_circleBorderWidth - kGap;
    // In a 40 by 40 view with border 1 and line width 2, the ring spans radii 19 to 20 and the arc
    // 16 to 18; progress 0.25 runs from the top to angle 0.
    fillBand(context, centre, outer, outer - m_lineWidth, kTwelveOClock, kTwelveOClock + progress * kFullTurn,
             m_tint);
}

} // namespace ui
