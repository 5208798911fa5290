/*
 * Fills a menu box and its triangle in one color, both computed from the current frame size and
 * triangle height, so they still meet after either changes.
 */
#include "client/Video/DWPlayerMenuView.h"

DWPlayerMenuView::DWPlayerMenuView(ui::Rect frame, int triangleHeight, bool upsideDown, ui::Color fillColor)
    : View(frame), m_fillColor(fillColor), m_triangleHeight(triangleHeight), m_upsideDown(upsideDown) {
    // The strips beside the pointer are not filled, so what lies behind shows there only through a
    // clear background.
    setBackgroundColor(ui::Color::clear());
}

ui::Rect DWPlayerMenuView::boxRect() const {
    const ui::Size size = frame().size;
    const double t = m_triangleHeight;
    // A 100 by 60 frame with height 10 gives (0, 10, 100, 50), or (0, 0, 100, 50) upside down.
    return m_upsideDown ? ui::Rect(0, 0, size.width, size.height - t)
                        : ui::Rect(0, t, size.width, size.height - t);
}

std::array<ui::Point, 3> DWPlayerMenuView::pointer() const {
    const ui::Size size = frame().size;
    const double t = m_triangleHeight, mid = size.width / 2;
    // The base lies on the box's edge and is twice the height wide: (40, 50), (50, 60), (60, 50)
    // for that frame.
    if (m_upsideDown)
        return {ui::Point{mid - t, size.height - t}, {mid, size.height}, {mid + t, size.height - t}};
    return {ui::Point{mid - t, t}, {mid, 0}, {mid + t, t}};
}

void DWPlayerMenuView::drawPointer(ui::DrawingContext& context) const {
    const auto corners = pointer();
    context.moveToPoint(corners[0]);
    context.addLineToPoint(corners[1]);
    context.addLineToPoint(corners[2]);
    context.fillPath(m_fillColor);
}

void DWPlayerMenuView::drawRect(ui::DrawingContext& context) const {
    const ui::Rect box = boxRect();
    const auto fillBox = [&] {
        context.moveToPoint(box.origin);
        context.addLineToPoint({box.maxX(), box.y()});
        context.addLineToPoint({box.maxX(), box.maxY()});
        context.addLineToPoint({box.x(), box.maxY()});
        context.fillPath(m_fillColor);
    };
    if (m_upsideDown) {
        fillBox();
        drawPointer(context);
    } else {
        drawPointer(context);
        fillBox();
    }
}

const ui::DrawingContext* DWPlayerMenuView::drawnContent() {
    // The context is reused, so the previous drawing goes first; the returned pointer lives only
    // as long as the view.
    m_drawn.clear();
    drawRect(m_drawn);
    return &m_drawn;
}
