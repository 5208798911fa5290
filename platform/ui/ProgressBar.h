/*
 * Stores a progress fraction and the fill and track colours of a bar that takes no user
 * interaction.
 */
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

#include <optional>

namespace ui {

// A thin bar filled from the left by a progress of 0 to 1; values outside are clamped.
class ProgressBar : public View {
public:
    ProgressBar() { setUserInteractionEnabled(false); }
    explicit ProgressBar(Rect frame) : View(frame) { setUserInteractionEnabled(false); }
    std::string className() const override { return "ProgressBar"; }

    float progress() const { return m_progress; }
    void setProgress(float progress) {
        // A NaN is the one value unequal to itself. It would fail both range comparisons and be
        // stored as it is, so it is tested first and becomes 0. An input of 1.5 becomes 1.
        m_progress = progress != progress ? 0.0f : progress < 0 ? 0.0f : progress > 1 ? 1.0f : progress;
    }
    Color progressTintColor() const { return m_progressTint; }
    void setProgressTintColor(Color color) { m_progressTint = color; }
    Color trackTintColor() const { return m_trackTint; }
    void setTrackTintColor(Color color) { m_trackTint = color; }

private:
    float m_progress = 0;
    Color m_progressTint = Color::rgb(0, 122, 255);
    Color m_trackTint = Color::rgb(182, 182, 182);
};

} // namespace ui
