#pragma once

#include "platform/ui/MovieView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace core {
class Timer;
}

namespace services {

// A movie player on the main run loop's clock. It reads its content, an "http://" address of the
// video service or a "file://" address of a downloaded ".pcm" file, through the local playback proxy
// on the port it was given, and plays it: while playing the position moves by the rate times the
// time passed, as far as the data that has arrived reaches. It tells of its progress with four
// notifications whose object is the player; they come on a later loop pass than the change.
class MoviePlayer : public std::enable_shared_from_this<MoviePlayer> {
public:
    static constexpr const char* kDurationAvailableNotification = "MoviePlayerDurationAvailable";
    static constexpr const char* kLoadStateDidChangeNotification = "MoviePlayerLoadStateDidChange";
    static constexpr const char* kPlaybackDidFinishNotification = "MoviePlayerPlaybackDidFinish";
    static constexpr const char* kPlaybackStateDidChangeNotification = "MoviePlayerPlaybackStateDidChange";
    // The finish notification's user info: {kFinishReasonKey: 0 ended, 1 playback error, 2 user exited}.
    static constexpr const char* kFinishReasonKey = "FinishReason";

    enum PlaybackState {
        Stopped = 0,
        Playing = 1,
        Paused = 2,
        Interrupted = 3,
        SeekingForward = 4,
        SeekingBackward = 5
    };
    // Load state flags.
    enum LoadState { LoadUnknown = 0, Playable = 1, PlaythroughOK = 2, Stalled = 4 };
    enum FinishReason { Ended = 0, PlaybackError = 1, UserExited = 2 };
    enum ControlStyle {
        ControlNone = 0,
        ControlEmbedded = 1,
        ControlFullscreen = 2,
        ControlDefault = ControlEmbedded
    };

    static std::shared_ptr<MoviePlayer> create();
    MoviePlayer();
    virtual ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // The port of the playback proxy each load goes through: the one set, or, with a source, the one
    // the source tells as the load starts (the application's proxy may have moved to another port
    // since the player was made: another program took its port while the application was inactive).
    std::uint16_t proxyPort() const { return m_proxyPortSource ? m_proxyPortSource() : m_proxyPort; }
    void setProxyPort(std::uint16_t port) { m_proxyPort = port; }
    void setProxyPortSource(std::function<std::uint16_t()> source) { m_proxyPortSource = std::move(source); }

    // A new content drops what was loaded; "" is none.
    const std::string& contentURL() const { return m_contentURL; }
    virtual void setContentURL(std::string address);

    // Starts loading the content (play does so too).
    void prepareToPlay();
    void play();
    void pause();
    // Ends playback and loading; the position returns to 0.
    void stop();

    // Seconds; 0 until the duration is known, never NaN.
    double currentPlaybackTime() const;
    // Clamped to 0..duration; before the duration is known, kept as where playback begins.
    void setCurrentPlaybackTime(double seconds);
    double initialPlaybackTime() const { return m_initialTime; }
    void setInitialPlaybackTime(double seconds) { m_initialTime = seconds; }
    double duration() const { return m_duration; }
    double currentPlaybackRate() const { return m_rate; }
    void setCurrentPlaybackRate(double rate);
    int playbackState() const { return m_state; }
    int loadState() const { return m_loadState; }
    ui::MovieScalingMode scalingMode() const { return m_view->scalingMode(); }
    void setScalingMode(ui::MovieScalingMode mode) { m_view->setScalingMode(mode); }
    int controlStyle() const { return m_controlStyle; }
    void setControlStyle(int style) { m_controlStyle = style; }
    const std::shared_ptr<ui::MovieView>& view() const { return m_view; }

    // What the player read and why it failed, for the log.
    std::string accessLog() const;
    std::string errorLog() const { return m_errorLog; }

protected:
    // The quality shown on the picture for a content address.
    virtual std::string qualityNameOf(const std::string& address) const { return {}; }

private:
    struct Load;

    void startLoading();
    void cancelLoading();
    void onLoadProgress(std::uint64_t generation);
    void tick();
    void setPlaybackState(int state);
    void setLoadState(int state);
    void finish(FinishReason reason, const std::string& error = {});
    // The seconds of media that have arrived.
    double loadedSeconds() const;
    double positionAt(double now) const;
    // Moves the anchor of the position to now.
    void settlePosition();
    void updateTimer();
    void notify(const char* name, int reason = -1);
    void holdActivity(bool hold);

    std::uint16_t m_proxyPort = 0;
    std::function<std::uint16_t()> m_proxyPortSource;
    std::string m_contentURL;
    std::shared_ptr<Load> m_load;
    std::uint64_t m_generation = 0;
    bool m_activityHeld = false;
    double m_loadStartedWall = 0;

    double m_duration = 0;
    std::int64_t m_bytesPerSecond = 0;
    std::int64_t m_loadedBytes = 0;
    bool m_allLoaded = false;
    double m_initialTime = 0;
    double m_anchorPosition = 0;
    double m_anchorTime = 0;
    double m_rate = 1;
    bool m_stalled = false;
    int m_state = Stopped;
    int m_loadState = LoadUnknown;
    int m_controlStyle = ControlDefault;
    std::string m_errorLog;
    std::shared_ptr<core::Timer> m_timer;
    std::shared_ptr<ui::MovieView> m_view;
};

} // namespace services
