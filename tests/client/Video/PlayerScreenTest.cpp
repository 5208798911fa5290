#include "LessonFixture.h"

#include "client/Video/DWCustomPlayerViewController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/services/PlaybackProxy.h"
#include "platform/services/SystemVolume.h"
#include "platform/ui/TableViewCell.h"
#include "server/SchoolServer.h"

namespace {

constexpr const char* kVideo = "8F3A1C2B7D6E4F5098A1B2C3D4E5F602"; // 1805 s, default 清晰

class PlayerScreenTest : public LessonTest {
protected:
    void SetUp() override {
        LessonTest::SetUp();
        services::MusicPlayer::applicationMusicPlayer().reset();
        show(std::make_shared<ui::ViewController>());
    }
    std::shared_ptr<DWCustomPlayerViewController> open(const std::string& videoId,
                                                       const std::string& path = "") {
        auto player = std::make_shared<DWCustomPlayerViewController>();
        player->setTitleStr("第二节 全球金融体系");
        if (!videoId.empty()) player->setVideoId(videoId);
        if (!path.empty()) player->setVideoLocalPath(path);
        m_nav->pushViewController(player, false);
        settle();
        return player;
    }
    // Real time passes until the media's header has come and the first tick showed it.
    static void waitForDuration(const DWCustomPlayerViewController& player) {
        core::RunLoop::main().runUntil([&] { return player.player()->duration() > 0; });
        settle();
    }
    static void choose(DWTableView& table, int row) {
        table.layoutIfNeeded();
        table.didSelectRowAtIndexPath(table, {0, row});
        settle();
    }
};

TEST_F(PlayerScreenTest, PlaysOnlineWithSpeedQualityAndSubtitles) {
    auto player = open(kVideo);
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), 3);
    EXPECT_EQ(player->landscapeView()->bounds().size, (ui::Size{568, 320})) << "the view turns to landscape";
    EXPECT_EQ(player->videoStatusLabel()->text(), "正在加载...");
    waitForDuration(*player);
    advance(1);
    EXPECT_EQ(player->durationLabel()->text(), "00:30:05");
    EXPECT_TRUE(player->videoStatusLabel()->isHidden());
    EXPECT_EQ(player->qualityButton()->currentTitle(), "清晰");
    EXPECT_EQ(player->currBeisu(), "正常");

    advance(29);
    EXPECT_EQ(player->currentPlaybackTimeLabel()->text(), "00:00:30");
    choose(*player->beisuTable(), 1);
    EXPECT_EQ(player->beisuButton()->currentTitle(), "1.5倍");
    EXPECT_EQ(player->beisuButton()->font().size, 15);
    advance(10);
    EXPECT_EQ(player->currentPlaybackTimeLabel()->text(), "00:00:45");

    // Another quality resumes at the last tick's second.
    choose(*player->qualityTable(), 0);
    EXPECT_EQ(player->qualityButton()->currentTitle(), "普通");
    EXPECT_EQ(player->videoStatusLabel()->text(), "正在加载...");
    waitForDuration(*player);
    EXPECT_NEAR(player->player()->currentPlaybackTime(), 45, 0.01);
    EXPECT_NE(player->player()->contentURL().find("/10.pcm"), std::string::npos);
    choose(*player->qualityTable(), 0);
    EXPECT_NEAR(player->player()->currentPlaybackTime(), 45, 0.01) << "the quality playing is kept";

    // Subtitles: "开启" shows the cue of the moment.
    choose(*player->subtitleTable(), 0);
    advance(1);
    EXPECT_FALSE(player->movieSubtitleLabel()->isHidden());
    EXPECT_EQ(player->movieSubtitleLabel()->text(), "主要包括政府、企业、金融机构和个人");
    choose(*player->subtitleTable(), 1);
    EXPECT_TRUE(player->movieSubtitleLabel()->isHidden());

    // Leaving stops everything in its order.
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(ui::Application::shared().statusBarOrientation(), 1);
    EXPECT_EQ(player->player()->playbackState(), services::MoviePlayer::Stopped);
    EXPECT_TRUE(player->player()->contentURL().empty());
}

TEST_F(PlayerScreenTest, ControlsHideOnTheTenthTickAndTapsOnTheBareVideoToggleThem) {
    auto player = open(kVideo);
    advance(9);
    EXPECT_FALSE(player->hiddenAll());
    advance(1);
    EXPECT_TRUE(player->hiddenAll());
    EXPECT_TRUE(player->playbackButton()->isHidden());

    // The tap recogniser skips controls and rows, and takes the bare video.
    auto& overlay = *player->overlayView();
    ui::TapGestureRecognizer& tap = *player->signelTap();
    auto rowLabel = [&] {
        player->beisuTable()->layoutIfNeeded();
        auto cell = player->beisuTable()->cellForRowAtIndexPath({0, 0});
        return std::static_pointer_cast<ui::View>(std::shared_ptr<ui::Label>(cell, &cell->textLabel()));
    }();
    struct Case {
        const char* name;
        ui::View* view;
        bool taken;
    } cases[] = {{"button", player->playbackButton().get(), false},
                 {"slider", player->durationSlider().get(), false},
                 {"menu table", player->beisuTable().get(), false},
                 {"row text", rowLabel.get(), false},
                 {"status text", player->videoStatusLabel().get(), true},
                 {"bare video", &overlay, true}};
    for (const auto& c : cases)
        EXPECT_EQ(player->gestureRecognizerShouldReceiveTouch(tap, *c.view), c.taken) << c.name;

    EXPECT_TRUE(ui::query::tapAt(m_window, {160, 284}));
    EXPECT_FALSE(player->hiddenAll());
    EXPECT_EQ(player->hiddenDelaySeconds(), 5);
    advance(5);
    EXPECT_TRUE(player->hiddenAll());
}

TEST_F(PlayerScreenTest, SwipesStepOnEvenDisplacements) {
    auto player = open(kVideo);
    // Fingers move over the landscape picture; the screen hears them in its own view.
    auto at = [&](double x, double y) {
        return std::vector<ui::Point>{player->landscapeView()->toSuperview({x, y})};
    };
    const float start = player->systemVolume();
    ASSERT_FLOAT_EQ(start, 0.5f);
    player->touchesBegan(at(300, 100));
    for (double dy : {1, 2, 3, 4})
        player->touchesMoved(at(300, 100 + dy));
    EXPECT_FLOAT_EQ(player->systemVolume(), 0.4f) << "down twice, at 2 and at 4";
    EXPECT_FLOAT_EQ(services::MusicPlayer::applicationMusicPlayer().volume(), 0.4f);
    player->touchesBegan(at(300, 100));
    for (double dy : {-2, -4, -6})
        player->touchesMoved(at(300, 100 + dy));
    EXPECT_NEAR(player->systemVolume(), 0.55f, 1e-6);

    // At position 0 a horizontal swipe does not seek; playing at 100 s it jumps 20 s.
    player->touchesBegan(at(300, 100));
    player->touchesMoved(at(302, 100));
    EXPECT_EQ(player->player()->currentPlaybackTime(), 0);
    waitForDuration(*player);
    player->player()->setCurrentPlaybackTime(100);
    player->touchesMoved(at(302, 100));
    EXPECT_DOUBLE_EQ(player->player()->currentPlaybackTime(), 120);
    EXPECT_EQ(player->currentPlaybackTimeLabel()->text(), "00:02:00");
    player->touchesMoved(at(298, 100));
    EXPECT_DOUBLE_EQ(player->player()->currentPlaybackTime(), 100);
}

TEST_F(PlayerScreenTest, StatusTextFollowsThePlayersStates) {
    ASSERT_TRUE(server().setVideoKnob(kVideo, "down"));
    auto player = open(kVideo);
    EXPECT_EQ(player->videoStatusLabel()->text(), "加载失败");
    EXPECT_EQ(requestsTo("video/playinfo").size(), 1u);

    // The play button asks again; once the service is up the video plays.
    ASSERT_TRUE(server().setVideoKnob(kVideo, "up"));
    player->playbackButton()->tap();
    advance(0.2);
    settle();
    EXPECT_EQ(requestsTo("video/playinfo").size(), 2u);
    waitForDuration(*player);
    EXPECT_EQ(player->player()->playbackState(), services::MoviePlayer::Playing);
    player->playbackButton()->tap();
    advance(0.2);
    settle();
    EXPECT_EQ(player->videoStatusLabel()->text(), "暂停");

    // A stopped proxy fails the next quality's media.
    m_app->drmServer()->stop();
    choose(*player->qualityTable(), 2);
    core::RunLoop::main().runUntil([&] { return player->videoStatusLabel()->text() == "加载失败"; });
    EXPECT_EQ(player->videoStatusLabel()->text(), "加载失败");
}

// A player left open while the application resigns and comes back plays from the proxy the
// application has then: when another program took the proxy's port meanwhile, the proxy listens on
// another one, and the next media the player asks for (here another quality) comes through it, not
// through the other program.
TEST_F(PlayerScreenTest, AnOpenPlayerFollowsTheProxyToTheFreePortItTookAfterAResignation) {
    auto player = open(kVideo);
    waitForDuration(*player);
    const int before = m_app->drmServer()->listenPort();
    m_app->willResignActive(ui::Application::shared());
    services::PlaybackProxy other(before);
    ASSERT_TRUE(other.start());
    m_app->didBecomeActive(ui::Application::shared());
    ASSERT_TRUE(m_app->drmServer()->isRunning());
    ASSERT_NE(m_app->drmServer()->listenPort(), before);

    choose(*player->qualityTable(), 0);
    core::RunLoop::main().runUntil(
        [&] { return player->player()->duration() > 0 || player->videoStatusLabel()->text() == "加载失败"; });
    EXPECT_NE(player->videoStatusLabel()->text(), "加载失败");
    EXPECT_GT(player->player()->duration(), 0);
}

// Only a single load state changes the status text: once the whole lesson has arrived the player reads
// "playable and plays through" (1 | 2), and a notification of that leaves the text as it is.
TEST_F(PlayerScreenTest, ACombinedLoadStateLeavesTheStatusTextAlone) {
    auto player = open(kVideo);
    waitForDuration(*player);
    const auto movie = player->player();
    using Movie = services::MoviePlayer;
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] { return movie->loadState() == (Movie::Playable | Movie::PlaythroughOK); }, 20));
    player->playbackButton()->tap();
    advance(0.2);
    settle();
    ASSERT_EQ(player->videoStatusLabel()->text(), "暂停");
    core::NotificationCenter::defaultCenter().post(Movie::kLoadStateDidChangeNotification, movie.get());
    settle();
    EXPECT_EQ(player->videoStatusLabel()->text(), "暂停");
    EXPECT_FALSE(player->videoStatusLabel()->isHidden());
}

TEST_F(PlayerScreenTest, WithoutVideoOrFileTheAlertShows) {
    open("");
    EXPECT_EQ(alertText(), "提示/没有可以播放的视频");
}

} // namespace
