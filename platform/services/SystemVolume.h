#pragma once

#include "platform/ui/Slider.h"
#include "platform/ui/View.h"

#include <memory>

namespace services {

// The application's music player, through which the volume of what the application plays is set.
class MusicPlayer {
public:
    static MusicPlayer& applicationMusicPlayer();
    // 0 to 1 (clamped).
    float volume() const { return m_volume; }
    void setVolume(float volume);
    // Back to the volume of a new start (between tests).
    void reset() { m_volume = kStartVolume; }

private:
    static constexpr float kStartVolume = 0.5f;
    float m_volume = kStartVolume;
};

// The system's volume view: it holds a slider, of class "MPVolumeSlider", showing the volume now.
class VolumeView : public ui::View {
public:
    class VolumeSlider : public ui::Slider {
    public:
        std::string className() const override { return "MPVolumeSlider"; }
    };

    VolumeView();
    std::string className() const override { return "MPVolumeView"; }
};

} // namespace services
