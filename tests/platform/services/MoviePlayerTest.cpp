/*
 * Plays movies from the test server through a local PlaybackProxy and checks the player's
 * notifications, position and loading. Two kinds of time are at work: media data arrives in real
 * time while the loop runs, and advance() moves the clock that playback follows. Recorder turns
 * notifications into short texts; loadFully() collects them until the content is read or has
 * failed. The fixture sets up the server first, then the proxy, and players are given the proxy's
 * port.
 */
#include "platform/core/FileUtil.h"
#include "platform/core/MediaContainer.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/services/HostedVideoPlayer.h"
#include "platform/services/PlaybackProxy.h"
#include "tests/support/VeltaroTest.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

constexpr const char* kUser = "7E51A08F3C26B4D9";
constexpr const char* kKey = "Hq7TbWzoNe3RsLxcVu9GpKd2AyJmFfiE";
constexpr const char* kVideo = "8F3A1C2B7D6E4F5098A1B2C3D4E5F602"; // 1805 s, default 清晰

// The notifications of one player, in the order they came, as "name" or "finished:reason".
class Recorder {
public:
    // The player's address is passed as the sender, so notifications of other players are not
    // recorded.
    explicit Recorder(const std::shared_ptr<services::MoviePlayer>& player) : m_player(player) {
        using P = services::MoviePlayer;
        for (const char* name : {P::kDurationAvailableNotification, P::kLoadStateDidChangeNotification,
                                 P::kPlaybackDidFinishNotification, P::kPlaybackStateDidChangeNotification})
            core::NotificationCenter::defaultCenter().addObserver(
                this, name,
                [this, name](const core::Notification& note) {
                    // The handler holds the player weakly and locks it for the length of the call,
                    // so the recorder does not keep it alive.
                    auto player = m_player.lock();
                    std::string entry = name;
                    if (entry == P::kLoadStateDidChangeNotification)
                        entry = "load:" + std::to_string(player->loadState());
                    if (entry == P::kPlaybackStateDidChangeNotification)
                        entry = "state:" + std::to_string(player->playbackState());
                    if (entry == P::kPlaybackDidFinishNotification)
                        entry = "finished:" + note.userInfo[P::kFinishReasonKey].text();
                    if (entry == P::kDurationAvailableNotification) entry = "duration";
                    m_events.push_back(entry);
                },
                player.get());
    }
    // The observers hold a pointer to this recorder and must be gone before it is.
    ~Recorder() { core::NotificationCenter::defaultCenter().removeObserver(this); }
    // Hands over the events and leaves the list empty, so the next call returns only what came
    // since.
    std::vector<std::string> take() { return std::exchange(m_events, {}); }

private:
    std::weak_ptr<services::MoviePlayer> m_player;
    std::vector<std::string> m_events;
};

class MoviePlayerTest : public support::VeltaroTest {
protected:
    void SetUp() override {
        VeltaroTest::SetUp();
        m_service = server().baseUrl() + "video/";
        services::HostedVideoPlayer::setServiceAddress(m_service);
        // Port 0 lets the system choose a free port, which is why the real one is asked from
        // listenPort(). The routes name what may be served: the service's address and the
        // documents folder.
        m_proxy = std::make_unique<services::PlaybackProxy>(
            0, services::PlaybackProxy::Routes{m_service, core::Sandbox::documents()});
        ASSERT_TRUE(m_proxy->start());
    }
    void TearDown() override {
        // The proxy goes first because its routes lead to the server and folder that belong to the
        // base class.
        m_proxy.reset();
        VeltaroTest::TearDown();
    }

    std::shared_ptr<services::HostedVideoPlayer> player() {
        auto player = services::HostedVideoPlayer::create(kUser, kKey);
        player->setProxyPort(static_cast<std::uint16_t>(m_proxy->listenPort()));
        return player;
    }
    // Runs the loop in real time until the player has read its whole content or failed.
    static void loadFully(const std::shared_ptr<services::MoviePlayer>& player, Recorder& recorder,
                          std::vector<std::string>& events) {
        // Events are added to the caller's list, since a pass of the loop may bring only some of
        // them. An old load:3 or finished:1 in that list would end the wait at once.
        core::RunLoop::main().runUntil([&] {
            for (auto& event : recorder.take())
                events.push_back(event);
            return std::find(events.begin(), events.end(), "load:3") != events.end() ||
                   std::find(events.begin(), events.end(), "finished:1") != events.end();
        });
    }
    std::string proxyGet(const std::string& content) {
        httplib::Client client("127.0.0.1", m_proxy->listenPort());
        const std::string address = services::PlaybackProxy::playAddress(m_proxy->listenPort(), content);
        // The client already knows host and port, so only the part from /play on is sent.
        auto reply = client.Get(address.substr(address.find("/play")).c_str());
        return reply ? std::to_string(reply->status) : "no answer";
    }

    std::string m_service;
    std::unique_ptr<services::PlaybackProxy> m_proxy;
};

TEST_F(MoviePlayerTest, PlaysTheDefaultQualityOnTheLoopsClock) {
    auto movie = player();
    Recorder recorder(movie);
    core::Value info;
    movie->setVideoId(kVideo);
    movie->setGetPlayUrlsBlock([&](const core::Value& value) { info = value; });
    movie->startRequestPlayInfo();
    settle();
    ASSERT_EQ(info["status"].text(), "0");
    EXPECT_NE(movie->contentURL().find("/20.pcm"), std::string::npos) << "the default quality is the content";
    EXPECT_EQ(movie->currentPlaybackTime(), 0);
    EXPECT_EQ(movie->duration(), 0) << "nothing is known before the header";

    movie->prepareToPlay();
    movie->play();
    std::vector<std::string> events;
    loadFully(movie, recorder, events);
    // load:1 is playable and load:3 is fully read. The duration is announced before either of
    // them.
    EXPECT_EQ(events, (std::vector<std::string>{"state:1", "duration", "load:1", "load:3"}));
    EXPECT_EQ(movie->duration(), 1805);
    EXPECT_EQ(movie->view()->quality(), "清晰");

    advance(30);
    EXPECT_DOUBLE_EQ(movie->currentPlaybackTime(), 30);
    movie->setCurrentPlaybackRate(1.5);
    advance(10);
    // The first 30 seconds ran at the normal rate and the next 10 at 1.5, so 30 + 15 = 45.
    EXPECT_DOUBLE_EQ(movie->currentPlaybackTime(), 45);
    movie->pause();
    advance(10);
    EXPECT_DOUBLE_EQ(movie->currentPlaybackTime(), 45);

    // Seeks clamp to the movie; playing on at the end stops, then finishes with reason 0.
    movie->setCurrentPlaybackTime(-5);
    EXPECT_EQ(movie->currentPlaybackTime(), 0);
    movie->setCurrentPlaybackTime(1e9);
    EXPECT_EQ(movie->currentPlaybackTime(), 1805);
    movie->setCurrentPlaybackTime(1800);
    // Drops what the pause and the seeks may have left, so that the check below sees only the
    // events of the ending.
    recorder.take();
    movie->play();
    // The rate of 1.5 is still in force: 1800 + 4 x 1.5 = 1806, which passes the end at 1805. At a
    // rate of 1 the movie would stand at 1804 and not finish.
    advance(4);
    settle();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"state:1", "state:0", "finished:0"}));
}

TEST_F(MoviePlayerTest, FallsBehindSlowMediaAndCatchesUp) {
    ASSERT_TRUE(server().setVideoKnob(kVideo, "rate=6000")); // five seconds of media per second
    auto movie = player();
    Recorder recorder(movie);
    movie->setContentURL(m_service + "media/" + kVideo + "/20.pcm");
    movie->play();
    // Waits only until the header is known. The rest of the media is still on its way at the slow
    // rate.
    core::RunLoop::main().runUntil([&] { return movie->duration() > 0; });
    settle();
    recorder.take();
    // The clock jumps 600 seconds while hardly any real time passes, so playback reaches the end
    // of the data that has arrived and stops there.
    advance(600);
    settle();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"load:4"})) << "stalled behind the data";
    const double stalledAt = movie->currentPlaybackTime();
    EXPECT_LT(stalledAt, 600);
    // This wait passes in real time, so more data can come in; the state then goes back from
    // stalled to playable.
    core::RunLoop::main().runUntil([&] { return movie->loadState() == services::MoviePlayer::Playable; }, 5);
    settle();
    EXPECT_EQ(recorder.take(), (std::vector<std::string>{"load:1"}));
    advance(1);
    EXPECT_GT(movie->currentPlaybackTime(), stalledAt) << "playing on once data came";
}

TEST_F(MoviePlayerTest, BrokenRoadsFinishWithAnError) {
    // The first round breaks the way between player and proxy; the others disturb the video on the
    // server behind the proxy.
    for (const std::string knob : {"stopped proxy", "down", "drop=20000"}) {
        SCOPED_TRACE(knob);
        if (knob == "stopped proxy")
            m_proxy->stop();
        else
            ASSERT_TRUE(server().setVideoKnob(kVideo, knob));
        auto movie = player();
        Recorder recorder(movie);
        movie->setContentURL(m_service + "media/" + kVideo + "/10.pcm");
        movie->play();
        std::vector<std::string> events;
        loadFully(movie, recorder, events);
        // Asserted because back() on an empty list is undefined.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), "finished:1");
        EXPECT_EQ(movie->currentPlaybackTime(), 0);
        // Server and proxy are both put right after a round, whichever was broken, so the next
        // round meets one fault only.
        server().setVideoKnob(kVideo, "up");
        m_proxy->start();
    }
}

TEST_F(MoviePlayerTest, DownloadedFilesPlayOnlyThroughTheProxyAndOnlyFromDocuments) {
    // A downloaded file is stored sealed, as the service sent it.
    httplib::Client direct("127.0.0.1", server().port());
    // Fetched straight from the server, past the proxy, to get the bytes a download would store.
    auto sealed = direct.Get(("/video/media/" + std::string(kVideo) + "/10.pcm").c_str());
    ASSERT_TRUE(sealed);
    const std::string path = core::Sandbox::documents() + "/lesson.pcm";
    ASSERT_TRUE(core::writeFileAtomically(path, sealed->body));

    auto movie = player();
    Recorder recorder(movie);
    movie->setContentURL("file://" + path);
    movie->play();
    std::vector<std::string> events;
    loadFully(movie, recorder, events);
    EXPECT_EQ(events.back(), "load:3");
    EXPECT_EQ(movie->duration(), 1805);

    // A file changed on disk no longer matches its digest.
    std::string damaged = sealed->body;
    // XOR with a value other than zero always changes the byte, and the length stays the same.
    damaged[damaged.size() / 2] ^= 0x55;
    ASSERT_TRUE(core::writeFileAtomically(path, damaged));
    movie->setContentURL("file://" + path);
    movie->play();
    // Without this the load:3 of the first run would end loadFully() before the damaged file was
    // read.
    events.clear();
    loadFully(movie, recorder, events);
    EXPECT_EQ(events.back(), "finished:1");

    // The same media outside the documents folder. The file exists, so the 404 is a refusal and
    // not a missing file.
    const std::string outside = home() + "/Library/lesson.pcm";
    ASSERT_TRUE(core::writeFileAtomically(outside, sealed->body));
    ASSERT_TRUE(core::writeFileAtomically(core::Sandbox::documents() + "/notes.txt", "text"));
    // This path begins with the documents folder but leaves it through the .. and names that same
    // outside file.
    EXPECT_EQ(proxyGet("file://" + core::Sandbox::documents() + "/../Library/lesson.pcm"), "404");
    EXPECT_EQ(proxyGet("file://" + outside), "404");
    // Lying in the documents folder is not enough, as this text file shows.
    EXPECT_EQ(proxyGet("file://" + core::Sandbox::documents() + "/notes.txt"), "404");
    EXPECT_EQ(proxyGet("http://example.com/video/media/" + std::string(kVideo) + "/10.pcm"), "404");
    EXPECT_EQ(proxyGet(m_service + "playinfo"), "404") << "only media of the service";
    // A permitted address comes last and shows that the proxy was answering normally during the
    // refusals.
    EXPECT_EQ(proxyGet(m_service + "media/" + kVideo + "/10.pcm"), "200");
}

TEST_F(MoviePlayerTest, PlayInformationThatCannotPlayIsAFailureAndCancelSilencesIt) {
    auto movie = player();
    int failures = 0, infos = 0;
    movie->setFailBlock([&](const std::string&) { ++failures; });
    movie->setGetPlayUrlsBlock([&](const core::Value&) { ++infos; });
    movie->setVideoId(kVideo);

    // The server still answers, but with a status that does not allow playing: the information
    // block runs, the fail block does not, and no content is set.
    server().setVideoKnob(kVideo, "status=5");
    movie->startRequestPlayInfo();
    settle();
    EXPECT_EQ(infos, 1) << "a refusal is handed on for the caller to show";
    EXPECT_TRUE(movie->contentURL().empty());

    server().setVideoKnob(kVideo, "up");
    movie->startRequestPlayInfo();
    // Cancelled before the loop has run, so no reply can have been delivered yet. The sum stays at
    // the 1 from the refusal above.
    movie->cancelRequestPlayInfo();
    settle();
    EXPECT_EQ(infos + failures, 1) << "nothing comes after cancel";

    server().setVideoKnob(kVideo, "down");
    movie->startRequestPlayInfo();
    settle();
    EXPECT_EQ(failures, 1);
}

} // namespace
