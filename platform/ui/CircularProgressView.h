#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/DrawingContext.h"
#include "platform/ui/View.h"

#include <memory>

namespace ui {

// A round progress indicator: a thin circle in the tint colour and, inside it, an arc of the tint that
// grows clockwise from twelve o'clock through the progress. A central view (a label with the
// percentage, say) sits in the middle, its centre on the view's centre. Drawn on demand: a new
// progress, tint or width redraws it once.
class CircularProgressView : public View {
public:
    explicit CircularProgressView(Rect frame = {});
    std::string className() const override { return "CircularProgressView"; }

    // 0 to 1; values outside are drawn as the nearest end.
    float progress() const { return m_progress; }
    void setProgress(float progress);
    Color tintColor() const { return m_tint; }
    void setTintColor(Color color);
    // Thickness of the outer circle.
    double circleBorderWidth() const { return m_circleBorderWidth; }
    void setCircleBorderWidth(double width);
    // Thickness of the progress arc.
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double width);
    // Replaces the central view (nothing removes it); it is placed centred in layout passes.
    const std::shared_ptr<View>& centralView() const { return m_centralView; }
    void setCentralView(std::shared_ptr<View> view);

    const DrawingContext* drawnContent() override;
    void layoutSubviews() override;

protected:
    void boundsSizeDidChange() override;

private:
    void draw(DrawingContext& context) const;

    float m_progress = 0;
    Color m_tint = Color::systemBlue();
    double m_circleBorderWidth = 1;
    double m_lineWidth = 2;
    std::shared_ptr<View> m_centralView;
    bool m_needsDisplay = true;
    DrawingContext m_drawn;
};

} // namespace ui
