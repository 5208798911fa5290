/*
 * Plays media by calculation: a position is an anchor plus the rate times the loop time since,
 * held back by how much data has arrived. A Load reads the content through the proxy on its own
 * thread, checks it and posts to the main loop, where onLoadProgress copies its findings and
 * updates duration, load state and stalls. A timer runs only while the state is Playing and moves
 * the picture, detects a stall and ends playback. Whatever changes the state, rate or limits
 * settles the position first, so that time already passed counts under the old values.
 */
#include "platform/services/MoviePlayer.h"

#include "platform/core/Log.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/services/PlaybackProxy.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace services {

namespace {

// How often a playing movie looks at its position, in seconds of the loop's clock.
constexpr double kTickInterval = 0.25;
// Loading tells the main loop of its progress at most once per this many bytes.
constexpr std::int64_t kProgressStep = 32 * 1024;
// Loading counts as work of the main loop (settling waits for it, so a script's time does not run
// ahead of the media) until it ends or has taken this long in real time: slow media then plays
// behind its data, stalling, as it would.
constexpr double kSettleWhileLoading = 3;

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

// One read of the content through the proxy, on a thread of its own. What it found is kept here under
// the mutex and read by the main loop when told.
struct MoviePlayer::Load {
    std::mutex mutex;
    std::atomic<bool> cancelled{false};
    std::thread thread;

    std::string headerBytes;
    std::optional<core::MediaHeader> header;
    std::int64_t payload = 0;
    bool done = false;
    std::string error;

    // From here on the members belong to the reading thread once it runs and need no lock; tell
    // has to be set before the thread starts.
    core::MediaDigest digest;
    std::int64_t lastPosted = 0;
    double lastTold = wallSeconds();
    std::function<void()> tell;

    ~Load() {
        // The flag makes the next curl callback abort the transfer, so the join does not wait for
        // the whole media. The thread uses this object by raw pointer and must have ended before
        // the members go.
        cancelled = true;
        if (thread.joinable()) thread.join();
    }

    static size_t onBody(char* data, size_t size, size_t count, void* self) {
        auto* load = static_cast<Load*>(self);
        const size_t total = size * count;
        // A count other than the one given makes curl end the transfer with a write error.
        if (load->cancelled) return 0;
        bool tell = false;
        {
            std::lock_guard lock(load->mutex);
            std::size_t at = 0;
            if (!load->header) {
                // The header may come in pieces. If 10 bytes of it are missing and 1000 arrive,
                // take and at are 10, and the other 990 are payload.
                const std::size_t take =
                    std::min(total, core::MediaHeader::kHeaderSize - load->headerBytes.size());
                load->headerBytes.append(data, take);
                at = take;
                if (load->headerBytes.size() < core::MediaHeader::kHeaderSize) return total;
                load->header = core::MediaHeader::decode(load->headerBytes);
                if (!load->header)
                    load->error = "the media's header cannot be read";
                else if (load->header->sealed)
                    load->error = "the media is sealed";
                if (!load->error.empty()) {
                    // No unusable header is left for the main loop to take a duration from. The
                    // error also makes this callback return 0, and run keeps this text instead of
                    // curl's write error.
                    load->header.reset();
                    tell = true;
                }
                tell = true;
            }
            if (load->error.empty() && at < total) {
                load->digest.update(data + at, total - at);
                load->payload += static_cast<std::int64_t>(total - at);
                // With payload growing by 16384 bytes a call, the second call reaches 32768 and
                // tells; the next telling comes at 65536.
                if (load->payload - load->lastPosted >= kProgressStep) {
                    load->lastPosted = load->payload;
                    tell = true;
                }
            }
        }
        // Called after the lock's block has ended, so the main loop can take the mutex as soon as
        // it is told.
        if (tell) load->tell();
        std::lock_guard lock(load->mutex);
        return load->error.empty() ? total : 0;
    }

    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* load = static_cast<Load*>(self);
        if (load->cancelled) return 1;
        // A slow read still tells the main loop now and then, so it can stop waiting for it.
        const double now = wallSeconds();
        if (now - load->lastTold > 0.5) {
            load->lastTold = now;
            load->tell();
        }
        return 0;
    }

    void run(const std::string& address) {
        CURL* curl = curl_easy_init();
        // Stays the result when no curl handle could be made, so that case is reported as an error
        // below.
        CURLcode result = CURLE_FAILED_INIT;
        long status = 0;
        if (curl) {
            curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
            curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
            curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Load::onBody);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
            // curl calls the progress function only with this set to 0; without it a read that
            // gets no data could not be cancelled promptly.
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Load::onProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
            result = curl_easy_perform(curl);
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_cleanup(curl);
        }
        // Whoever cancelled is waiting in the destructor's join and wants no more news.
        if (cancelled) return;
        {
            std::lock_guard lock(mutex);
            // An error found in the header stays. Otherwise the first failing check names the
            // cause: a header length of 1000 with 900 bytes read gives "ended after 900 of 1000
            // bytes", and the digest is compared only when the length is right.
            if (error.empty()) {
                if (result != CURLE_OK)
                    error =
                        status >= 400 ? "HTTP status " + std::to_string(status) : curl_easy_strerror(result);
                else if (!header)
                    error = "the media ended before its header";
                else if (payload != header->length)
                    error = "the media ended after " + std::to_string(payload) + " of " +
                            std::to_string(header->length) + " bytes";
                else if (digest.hex() != header->digest)
                    error = "the media does not match its digest";
                else
                    done = true;
            }
        }
        tell();
    }
};

std::shared_ptr<MoviePlayer> MoviePlayer::create() {
    return std::make_shared<MoviePlayer>();
}

MoviePlayer::MoviePlayer() : m_view(std::make_shared<ui::MovieView>()) {}

MoviePlayer::~MoviePlayer() {
    if (m_timer) m_timer->invalidate();
    cancelLoading();
}

void MoviePlayer::holdActivity(bool hold) {
    // The run loop's activities are begun and ended in pairs; this flag limits a player to one, so
    // releasing it twice does no harm.
    if (hold == m_activityHeld) return;
    m_activityHeld = hold;
    if (hold)
        core::RunLoop::main().beginActivity();
    else
        core::RunLoop::main().endActivity();
}

void MoviePlayer::setContentURL(std::string address) {
    cancelLoading();
    m_contentURL = std::move(address);
    m_duration = 0;
    m_bytesPerSecond = 0;
    m_loadedBytes = 0;
    m_allLoaded = false;
    m_stalled = false;
    m_anchorPosition = 0;
    m_anchorTime = core::RunLoop::main().now();
    m_loadState = LoadUnknown;
    m_view->setHasPicture(false);
    m_view->setSecond(0);
    m_view->setDuration(0);
    // A subclass has to know the address's quality before it calls this. Loading does not start
    // here but with prepareToPlay or play.
    m_view->setQuality(qualityNameOf(m_contentURL));
}

void MoviePlayer::cancelLoading() {
    m_load.reset(); // joins the reading thread
    // Tellings posted by the old load may still be queued; the new number makes onLoadProgress
    // ignore them.
    ++m_generation;
    holdActivity(false);
}

void MoviePlayer::startLoading() {
    if (m_contentURL.empty()) return;
    auto load = std::make_shared<Load>();
    const std::uint64_t generation = ++m_generation;
    // Runs on the reading thread, so it only posts. The player is locked inside the posted block,
    // on the main loop, and the weak pointer keeps a load from holding its own player alive.
    load->tell = [weak = weak_from_this(), generation] {
        core::RunLoop::main().post([weak, generation] {
            if (auto self = weak.lock()) self->onLoadProgress(generation);
        });
    };
    const std::string address = PlaybackProxy::playAddress(proxyPort(), m_contentURL);
    m_load = load;
    m_loadStartedWall = wallSeconds();
    holdActivity(true);
    // A raw pointer is enough because the destructor joins the thread; a shared one could make the
    // thread destroy, and so join, itself.
    load->thread = std::thread([raw = load.get(), address] { raw->run(address); });
}

void MoviePlayer::onLoadProgress(std::uint64_t generation) {
    if (generation != m_generation || !m_load) return;
    std::optional<core::MediaHeader> header;
    std::string error;
    std::int64_t payload = 0;
    bool done = false;
    {
        std::lock_guard lock(m_load->mutex);
        header = m_load->header;
        error = m_load->error;
        payload = m_load->payload;
        done = m_load->done;
    }
    if (!error.empty()) {
        core::log("movie player: " + m_contentURL + ": " + error);
        // The mutex is free again by now, which matters because the reset joins a thread that may
        // still want it. With no load left, a later prepareToPlay tries again.
        m_load.reset();
        ++m_generation;
        holdActivity(false);
        finish(PlaybackError, error);
        return;
    }
    if (!done && wallSeconds() - m_loadStartedWall > kSettleWhileLoading) holdActivity(false);
    if (header && m_duration <= 0) {
        settlePosition();
        m_duration = header->duration;
        m_bytesPerSecond = header->bytesPerSecond();
        // A start of 90 in media of 60 seconds becomes 60. The anchor time is set to now, so
        // waiting for the header does not count as playing.
        m_anchorPosition = std::clamp(m_initialTime, 0.0, m_duration);
        m_anchorTime = core::RunLoop::main().now();
        m_view->setHasPicture(true);
        m_view->setDuration(m_duration);
        m_view->setSecond(m_anchorPosition);
        notify(kDurationAvailableNotification);
        setLoadState(Playable);
    }
    m_loadedBytes = payload;
    if (done && !m_allLoaded) {
        holdActivity(false);
        // Settled while the old limit and the stall still hold, so time spent waiting for data
        // does not turn into movement.
        settlePosition();
        m_allLoaded = true;
        m_stalled = false;
        setLoadState(Playable | PlaythroughOK);
    } else if (m_stalled && loadedSeconds() > m_anchorPosition + kTickInterval) {
        // Resuming takes more than one tick's worth of data ahead, or the next tick could stall
        // again: at position 2.0 and 1000 bytes per second, 2250 bytes are not enough and 2300
        // are.
        m_stalled = false;
        m_anchorTime = core::RunLoop::main().now();
        setLoadState(Playable);
    }
}

double MoviePlayer::loadedSeconds() const {
    // The exact duration, not a quotient of bytes, so that the position can reach the end tick
    // tests for.
    if (m_allLoaded) return m_duration;
    if (m_bytesPerSecond <= 0) return 0;
    return std::min(m_duration, static_cast<double>(m_loadedBytes) / static_cast<double>(m_bytesPerSecond));
}

double MoviePlayer::positionAt(double now) const {
    if (m_state != Playing || m_stalled || m_duration <= 0) return m_anchorPosition;
    // From anchor 5 at rate 2, 1.5 seconds lead to 8, but with 7 seconds loaded the position is 7.
    // After a seek beyond the loaded data the outer max keeps it at the anchor instead of falling
    // back.
    const double moved = m_anchorPosition + m_rate * std::max(0.0, now - m_anchorTime);
    const double limit = std::min(loadedSeconds(), m_duration);
    return std::max(m_anchorPosition, std::min(moved, limit));
}

double MoviePlayer::currentPlaybackTime() const {
    return positionAt(core::RunLoop::main().now());
}

void MoviePlayer::settlePosition() {
    const double now = core::RunLoop::main().now();
    m_anchorPosition = positionAt(now);
    m_anchorTime = now;
}

void MoviePlayer::setCurrentPlaybackTime(double seconds) {
    if (seconds != seconds) seconds = 0; // NaN
    if (m_duration <= 0) {
        m_initialTime = std::max(0.0, seconds);
        return;
    }
    m_anchorPosition = std::clamp(seconds, 0.0, m_duration);
    m_anchorTime = core::RunLoop::main().now();
    m_view->setSecond(m_anchorPosition);
    // Seeking back into loaded data ends a stall at once: stalled at 10 with 10 seconds loaded, a
    // seek to 4 plays on.
    if (m_stalled && loadedSeconds() > m_anchorPosition) {
        m_stalled = false;
        setLoadState(m_allLoaded ? (Playable | PlaythroughOK) : Playable);
    }
}

void MoviePlayer::setCurrentPlaybackRate(double rate) {
    // After 4 seconds at rate 1, changing to 2 goes on from 4; without settling, those seconds
    // would count double and the position would jump to 8.
    settlePosition();
    // Zero, negative and NaN rates all become 0: the position stands while the state may still be
    // Playing.
    m_rate = rate > 0 ? rate : 0;
}

void MoviePlayer::prepareToPlay() {
    // A finished load stays in m_load, so the content is not read twice; after stop or an error
    // there is none and reading starts afresh.
    if (!m_load && !m_allLoaded) startLoading();
}

void MoviePlayer::play() {
    if (m_contentURL.empty()) return;
    prepareToPlay();
    settlePosition();
    // Playing again from the end starts over.
    if (m_duration > 0 && m_anchorPosition >= m_duration) m_anchorPosition = 0;
    setPlaybackState(Playing);
}

void MoviePlayer::pause() {
    // Has to come before the state changes: positionAt counts movement only while Playing, and
    // setPlaybackState moves the anchor time.
    settlePosition();
    setPlaybackState(Paused);
}

void MoviePlayer::stop() {
    cancelLoading();
    m_duration = 0;
    m_loadedBytes = 0;
    m_allLoaded = false;
    m_stalled = false;
    m_anchorPosition = 0;
    m_loadState = LoadUnknown;
    // Stopping this way posts the state change but no finish notification.
    setPlaybackState(Stopped);
}

void MoviePlayer::setPlaybackState(int state) {
    if (state == m_state) return;
    m_state = state;
    m_anchorTime = core::RunLoop::main().now();
    updateTimer();
    notify(kPlaybackStateDidChangeNotification);
}

void MoviePlayer::setLoadState(int state) {
    if (state == m_loadState) return;
    m_loadState = state;
    notify(kLoadStateDidChangeNotification);
}

void MoviePlayer::finish(FinishReason reason, const std::string& error) {
    if (!error.empty()) m_errorLog += error + "\n";
    settlePosition();
    // Set directly, so only the finish notification is posted from here; tick goes through
    // setPlaybackState first when the media ends.
    m_state = Stopped;
    updateTimer();
    notify(kPlaybackDidFinishNotification, reason);
}

void MoviePlayer::updateTimer() {
    const bool wanted = m_state == Playing;
    if (wanted && !m_timer) {
        // The timer holds the player weakly, so a playing player can still be released; its
        // destructor then invalidates the timer.
        m_timer = core::Timer::scheduled(kTickInterval, true, [weak = weak_from_this()](core::Timer&) {
            if (auto self = weak.lock()) self->tick();
        });
    } else if (!wanted && m_timer) {
        m_timer->invalidate();
        m_timer.reset();
    }
}

void MoviePlayer::tick() {
    if (m_state != Playing || m_duration <= 0) return;
    settlePosition();
    m_view->setSecond(m_anchorPosition);
    // Without all data loaded, standing at the limit is a stall and not the end.
    if (m_allLoaded && m_anchorPosition >= m_duration) {
        setPlaybackState(Stopped);
        finish(Ended);
        return;
    }
    if (!m_stalled && !m_allLoaded && m_anchorPosition >= loadedSeconds()) {
        // The state stays Playing during a stall, so the timer goes on; more data or a seek clears
        // the flag.
        m_stalled = true;
        setLoadState(Stalled);
    }
}

void MoviePlayer::notify(const char* name, int reason) {
    core::Value info;
    // Ended is 0 and still a reason; only the default of -1 leaves the info empty.
    if (reason >= 0) {
        info = core::Value::object();
        info.set(kFinishReasonKey, reason);
    }
    // Listeners run after the change is complete and may call the player freely. They read its
    // state as it is by then, which can be newer than the change told of; a player gone by then
    // posts nothing.
    core::RunLoop::main().post([weak = weak_from_this(), name = std::string(name), info] {
        if (auto self = weak.lock())
            core::NotificationCenter::defaultCenter().post(name, std::static_pointer_cast<void>(self), info);
    });
}

std::string MoviePlayer::accessLog() const {
    return "content " + m_contentURL + ", " + std::to_string(m_loadedBytes) + " bytes read";
}

} // namespace services
