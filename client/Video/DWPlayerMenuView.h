#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/View.h"

#include <array>

// The box of a pop-up menu of the player, with a triangular pointer on top (or at the bottom, upside
// down). It draws itself; its rows are a table laid on top of it.
class DWPlayerMenuView : public ui::View {
public:
    DWPlayerMenuView(ui::Rect frame, ui::Color fillColor) : DWPlayerMenuView(frame, 10, false, fillColor) {}
    DWPlayerMenuView(ui::Rect frame, int triangleHeight, ui::Color fillColor)
        : DWPlayerMenuView(frame, triangleHeight, false, fillColor) {}
    DWPlayerMenuView(ui::Rect frame, int triangleHeight, bool upsideDown, ui::Color fillColor);
    std::string className() const override { return "DWPlayerMenuView"; }

    ui::Color fillColor() const { return m_fillColor; }
    void setFillColor(ui::Color color) { m_fillColor = color; }
    int triangleHeight() const { return m_triangleHeight; }
    void setTriangleHeight(int height) { m_triangleHeight = height; }
    bool upsideDown() const { return m_upsideDown; }
    void setUpsideDown(bool upsideDown) { m_upsideDown = upsideDown; }

    // The filled box and the pointer: (x, y, width, height) in the view, the pointer's three corners.
    ui::Rect boxRect() const;
    std::array<ui::Point, 3> pointer() const;

    // Draws the pointer and the box into the context, in the order the pointer's side asks for.
    void drawRect(ui::DrawingContext& context) const;
    const ui::DrawingContext* drawnContent() override;

private:
    void drawPointer(ui::DrawingContext& context) const;

    ui::Color m_fillColor;
    int m_triangleHeight;
    bool m_upsideDown;
    ui::DrawingContext m_drawn;
};
