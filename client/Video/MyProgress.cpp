/*
 * Draws a ring-shaped progress display from three filled shapes laid over each other: a full
 * background disc, a wedge for the progress, and a smaller disc that covers the middle. The order
 * in drawRect() makes the ring, since each shape covers part of the one before. setPercent() only
 * stores the value and asks for a redraw, and display() draws on demand and keeps the result.
 */
#include "client/Video/MyProgress.h"

#include <numbers>

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;
constexpr float kDefaultRing = 8;

} // namespace

MyProgress::MyProgress(ui::Rect frame) : ui::View(frame) {
    setBackgroundColor(ui::Color::clear());
}

void MyProgress::setPercent(float percent) {
    m_percent = percent;
    setNeedsDisplay();
}

void MyProgress::drawRect(ui::DrawingContext& context) {
    addArcBackColor(context);
    drawArc(context);
    addCenterBack(context);
}

const ui::DrawingContext& MyProgress::display() {
    if (m_needsDisplay) {
        m_needsDisplay = false;
        // The old drawing is cleared first, or the new shapes would be added on top of it.
        m_drawn.clear();
        drawRect(m_drawn);
    }
    return m_drawn;
}

void MyProgress::addArcBackColor(ui::DrawingContext& context) const {
    const ui::Rect b = bounds();
    const ui::Point centre{b.width() / 2, b.height() / 2};
    context.moveToPoint(centre);
    context.addArc(centre, b.width() / 2, 0, kFullTurn, false);
    context.fillPath(m_arcBackColor.value_or(ui::Color::rgb(170, 170, 170)));
}

void MyProgress::drawArc(ui::DrawingContext& context) const {
    // Nothing for 0, and nothing above a whole turn (no screen asks for more than 1).
    if (m_percent == 0 || m_percent > 1) return;
    const ui::Rect b = bounds();
    const ui::Point centre{b.width() / 2, b.height() / 2};
    const double radius = b.width() / 2;
    // A whole turn is filled as a plain disc in the finished colour, with no line to the centre.
    if (m_percent == 1) {
        context.addArc(centre, radius, 0, kFullTurn, false);
        context.fillPath(m_arcFinishColor.value_or(ui::Color::rgb(0, 255, 0)));
        return;
    }
    // Starting the path at the centre turns the arc into a wedge. A percent of 0.25 ends at a
    // quarter turn, about 1.571 radians.
    const float end = static_cast<float>(m_percent * kFullTurn);
    context.moveToPoint(centre);
    context.addArc(centre, radius, 0, end, false);
    context.fillPath(m_arcUnfinishColor.value_or(ui::Color::rgb(0, 0, 255)));
}

void MyProgress::addCenterBack(ui::DrawingContext& context) const {
    const ui::Rect b = bounds();
    const ui::Point centre{b.width() / 2, b.height() / 2};
    // A width of 0 means the default ring of 8: in a view 100 wide the inner disc then has a
    // radius of 50 - 8 = 42.
    const float ring = m_width == 0 ? kDefaultRing : m_width;
    context.addArc(centre, b.width() / 2 - ring, 0, kFullTurn, false);
    context.fillPath(m_centerColor.value_or(ui::Color::white()));
}
