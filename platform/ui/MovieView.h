#pragma once

#include "platform/ui/View.h"

#include <string>

namespace ui {

// How a movie's picture fills its view.
enum class MovieScalingMode { None = 0, AspectFit = 1, AspectFill = 2, Fill = 3 };

// The surface a movie player shows its picture on. It holds what the picture shows now (the title,
// the quality, the second and the length of the movie) so that drawing can paint it; there is no
// decoded video behind it.
class MovieView : public View {
public:
    // The picture's own proportions (16:9).
    static constexpr double kNaturalWidth = 16, kNaturalHeight = 9;

    std::string className() const override { return "MovieView"; }

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const std::string& quality() const { return m_quality; }
    void setQuality(std::string quality) { m_quality = std::move(quality); }
    double second() const { return m_second; }
    void setSecond(double second) { m_second = second; }
    double duration() const { return m_duration; }
    void setDuration(double duration) { m_duration = duration; }
    // Whether there is a picture yet (the media's header has arrived).
    bool hasPicture() const { return m_hasPicture; }
    void setHasPicture(bool has) { m_hasPicture = has; }
    MovieScalingMode scalingMode() const { return m_scalingMode; }
    void setScalingMode(MovieScalingMode mode) { m_scalingMode = mode; }

    // Where the picture lies within the view's bounds under the scaling mode.
    Rect pictureRect() const;

private:
    std::string m_title;
    std::string m_quality;
    double m_second = 0;
    double m_duration = 0;
    bool m_hasPicture = false;
    MovieScalingMode m_scalingMode = MovieScalingMode::AspectFit;
};

} // namespace ui
