#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

#include <array>
#include <memory>

// The box of a pop-up menu of the player, with a triangular pointer on top (or at the bottom, upside
// down). Its rows are a table laid on top of it.
class DWPlayerMenuView : public ui::View {
public:
    DWPlayerMenuView(ui::Rect frame, ui::Color fillColor) : DWPlayerMenuView(frame, 10, false, fillColor) {}
    DWPlayerMenuView(ui::Rect frame, int triangleHeight, ui::Color fillColor)
        : DWPlayerMenuView(frame, triangleHeight, false, fillColor) {}
    DWPlayerMenuView(ui::Rect frame, int triangleHeight, bool upsideDown, ui::Color fillColor);
    std::string className() const override { return "DWPlayerMenuView"; }

    ui::Color fillColor() const { return m_fillColor; }
    void setFillColor(ui::Color color);
    int triangleHeight() const { return m_triangleHeight; }
    void setTriangleHeight(int height);
    bool upsideDown() const { return m_upsideDown; }
    void setUpsideDown(bool upsideDown);

    // The filled box and the pointer: (x, y, width, height) in the view, the pointer's three corners.
    ui::Rect boxRect() const;
    std::array<ui::Point, 3> pointer() const;

    void layoutSubviews() override;

private:
    ui::Color m_fillColor;
    int m_triangleHeight;
    bool m_upsideDown;
    std::shared_ptr<ui::View> m_box;
};
