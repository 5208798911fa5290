#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"

namespace ui {

// A value between a minimum and a maximum. slideTo is what a finger does: it sets the value (clamped)
// and sends value-changed (continuously or once at the end, as one event here).
class Slider : public Control {
public:
    Slider() = default;
    explicit Slider(Rect frame) : Control(frame) {}
    std::string className() const override { return "Slider"; }

    double value() const { return m_value; }
    void setValue(double value, bool animated = false);
    double minimumValue() const { return m_min; }
    void setMinimumValue(double v);
    double maximumValue() const { return m_max; }
    void setMaximumValue(double v);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }
    Color minimumTrackTintColor() const { return m_minTint; }
    void setMinimumTrackTintColor(Color c) { m_minTint = c; }
    Color maximumTrackTintColor() const { return m_maxTint; }
    void setMaximumTrackTintColor(Color c) { m_maxTint = c; }
    ImagePtr minimumTrackImage() const { return m_minTrack; }
    void setMinimumTrackImage(ImagePtr image) { m_minTrack = std::move(image); }
    ImagePtr maximumTrackImage() const { return m_maxTrack; }
    void setMaximumTrackImage(ImagePtr image) { m_maxTrack = std::move(image); }
    ImagePtr thumbImage() const { return m_thumb; }
    void setThumbImage(ImagePtr image) { m_thumb = std::move(image); }

    // A drag of the thumb to a value, ended by lifting the finger.
    void slideTo(double value);
    // A finger dragged along the slider between two points of its own: value-changed at every step
    // while it moves (the value read along the track), touch-up-inside when it lifts.
    bool dragFromTo(Point from, Point to);

private:
    double m_value = 0;
    double m_min = 0;
    double m_max = 1;
    bool m_continuous = true;
    Color m_minTint = Color::systemBlue();
    Color m_maxTint = Color::lightGray();
    ImagePtr m_thumb;
    ImagePtr m_minTrack;
    ImagePtr m_maxTrack;
};

} // namespace ui
