#pragma once

#include "platform/ui/DrawingContext.h"
#include "platform/ui/View.h"

#include <optional>

// A circular progress view that draws itself: a background disc, a pie sector from three o'clock
// clockwise through the fraction, and a centre disc that leaves a ring of the given width.
class MyProgress : public ui::View {
public:
    explicit MyProgress(ui::Rect frame = {});
    std::string className() const override { return "MyProgress"; }

    float percent() const { return m_percent; }
    // Stores the fraction and marks the view for redrawing.
    void setPercent(float percent);
    float width() const { return m_width; }
    void setWidth(float width) { m_width = width; }
    std::optional<ui::Color> arcBackColor() const { return m_arcBackColor; }
    void setArcBackColor(ui::Color color) { m_arcBackColor = color; }
    std::optional<ui::Color> arcFinishColor() const { return m_arcFinishColor; }
    void setArcFinishColor(ui::Color color) { m_arcFinishColor = color; }
    std::optional<ui::Color> arcUnfinishColor() const { return m_arcUnfinishColor; }
    void setArcUnfinishColor(ui::Color color) { m_arcUnfinishColor = color; }
    std::optional<ui::Color> centerColor() const { return m_centerColor; }
    void setCenterColor(ui::Color color) { m_centerColor = color; }

    bool needsDisplay() const { return m_needsDisplay; }
    void setNeedsDisplay() { m_needsDisplay = true; }
    // Draws the view into the context (the whole bounds).
    virtual void drawRect(ui::DrawingContext& context);
    // Draws into a fresh recording when the view is marked, and answers what it drew last.
    const ui::DrawingContext& display();
    const ui::DrawingContext* drawnContent() override { return &display(); }

protected:
    void addArcBackColor(ui::DrawingContext& context) const;
    void drawArc(ui::DrawingContext& context) const;
    void addCenterBack(ui::DrawingContext& context) const;

private:
    float m_percent = 0;
    float m_width = 0;
    std::optional<ui::Color> m_arcBackColor;
    std::optional<ui::Color> m_arcFinishColor;
    std::optional<ui::Color> m_arcUnfinishColor;
    std::optional<ui::Color> m_centerColor;
    bool m_needsDisplay = true;
    ui::DrawingContext m_drawn;
};
