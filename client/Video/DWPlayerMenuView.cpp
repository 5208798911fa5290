#include "client/Video/DWPlayerMenuView.h"

DWPlayerMenuView::DWPlayerMenuView(ui::Rect frame, int triangleHeight, bool upsideDown, ui::Color fillColor)
    : View(frame), m_fillColor(fillColor), m_triangleHeight(triangleHeight), m_upsideDown(upsideDown),
      m_box(std::make_shared<ui::View>()) {
    setBackgroundColor(ui::Color::clear());
    m_box->setUserInteractionEnabled(false);
    m_box->setBackgroundColor(fillColor);
    addSubview(m_box);
    layoutSubviews();
}

void DWPlayerMenuView::setFillColor(ui::Color color) {
    m_fillColor = color;
    m_box->setBackgroundColor(color);
}

void DWPlayerMenuView::setTriangleHeight(int height) {
    m_triangleHeight = height;
    setNeedsLayout();
}

void DWPlayerMenuView::setUpsideDown(bool upsideDown) {
    m_upsideDown = upsideDown;
    setNeedsLayout();
}

ui::Rect DWPlayerMenuView::boxRect() const {
    const ui::Size size = frame().size;
    const double t = m_triangleHeight;
    return m_upsideDown ? ui::Rect(0, 0, size.width, size.height - t)
                        : ui::Rect(0, t, size.width, size.height - t);
}

std::array<ui::Point, 3> DWPlayerMenuView::pointer() const {
    const ui::Size size = frame().size;
    const double t = m_triangleHeight, mid = size.width / 2;
    if (m_upsideDown)
        return {ui::Point{mid - t, size.height - t}, {mid, size.height}, {mid + t, size.height - t}};
    return {ui::Point{mid - t, t}, {mid, 0}, {mid + t, t}};
}

void DWPlayerMenuView::layoutSubviews() {
    m_box->setFrame(boxRect());
}
