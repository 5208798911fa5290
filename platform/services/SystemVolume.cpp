/*
 * Holds one process-wide volume and copies it into a slider once, when a view is built.
 */
#include "platform/services/SystemVolume.h"

#include <algorithm>

namespace services {

MusicPlayer& MusicPlayer::applicationMusicPlayer() {
    static MusicPlayer player;
    return player;
}

void MusicPlayer::setVolume(float volume) {
    // NaN is the one value unequal to itself; it becomes 0 because clamp would pass it through.
    m_volume = volume != volume ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

VolumeView::VolumeView() {
    auto slider = std::make_shared<VolumeSlider>();
    slider->setValue(MusicPlayer::applicationMusicPlayer().volume());
    addSubview(slider);
}

} // namespace services
