/*
 * Plays one video full screen in a view turned to landscape, either a hosted one by m_videoId or a
 * local file by m_videoLocalPath. The constructor starts the player notifications and a one-second
 * timer, and viewDidLoad builds the layers and begins playback. Notifications and timer keep
 * labels, slider and status text current, while buttons, slider and swipes steer the player.
 * m_historyPlaybackTime carries the position across a change of quality, and m_hiddenDelaySeconds
 * counts down to hiding the controls. Four popup menus share one set of functions selected by a
 * Menu value. Leaving the screen stops the player, the observers and the timer.
 */
#include "client/Video/DWCustomPlayerViewController.h"

#include "client/App/AppConfig.h"
#include "client/App/AppDelegate.h"
#include "client/App/ScreenFrames.h"
#include "client/App/WeakAction.h"
#include "client/Video/DWTools.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Sandbox.h"
#include "platform/core/Timer.h"
#include "platform/services/SystemVolume.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Debounce.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include <cmath>
#include <numbers>

namespace {

using Movie = services::MoviePlayer;

const ui::Color kChosenRow = ui::Color::rgb(198, 84, 24);
const ui::Color kMenuFill = ui::Color{0, 0, 0, 0.3};

// "%s():%d " and the rest: the log lines of the player.
void logAt(const char* function, int line, const std::string& text) {
    core::log(core::format("%s():%d %s", {function, std::to_string(line), text}));
}

// The port the application's playback proxy listens on: the one it really has, which is not the port
// asked for when another process held that one; none (0) while it does not listen, so the player never
// reads from whatever else holds a port.
std::uint16_t proxyPort() {
    const auto app = AppDelegate::current();
    const auto* proxy = app ? app->drmServer() : nullptr;
    return proxy && proxy->isRunning() ? static_cast<std::uint16_t>(proxy->listenPort()) : 0;
}

std::string clockText(double seconds) {
    // The fraction is cut off, not rounded, so 61.8 seconds shows as 61.
    return DWTools::formatSecondsToString(static_cast<std::int64_t>(std::trunc(seconds)));
}

std::shared_ptr<ui::Label> whiteLabel(ui::Rect frame, double fontSize, std::string text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setTextColor(ui::Color::white());
    label->setFont(ui::Font::system(fontSize));
    label->setBackgroundColor(ui::Color::clear());
    label->setText(std::move(text));
    return label;
}

std::shared_ptr<ui::View> blackBar(ui::Rect frame) {
    auto bar = std::make_shared<ui::View>(frame);
    bar->setBackgroundColor(ui::Color{0, 0, 0, 0.2});
    return bar;
}

// The position of an entry of the play information's qualities by its value; -1 when none.
int indexOfQuality(const core::Value& qualities, const core::Value& entry) {
    // Qualities are compared by their text. An entry that is nothing never matches, even where a
    // list item lacks a quality too, so "none chosen yet" gives -1.
    for (std::size_t i = 0; i < qualities.size(); ++i)
        if (qualities[i]["quality"].text() == entry["quality"].text() && !entry.isNothing())
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Observers and timer start here, before any view exists. The handlers therefore check labels,
// slider and buttons for null before they touch them. The quality names are placeholders that
// resetQualityView replaces once the play information of a hosted video has arrived.
DWCustomPlayerViewController::DWCustomPlayerViewController()
    : m_player(services::HostedVideoPlayer::create(AppConfig::kVideoUserId, AppConfig::kVideoApiKey)) {
    m_qualityDescription = {"普通", "清晰", "高清"};
    m_beisuArr = {"正常", "1.5", "2.0"};
    m_currentQuality = "普通";
    m_currBeisu = "正常";
    addObserverForMPMoviePlayController();
    addTimer();
}

DWCustomPlayerViewController::~DWCustomPlayerViewController() {
    // A screen that never showed still stops listening and ticking.
    removeAllObserver();
    removeTimer();
    if (m_player) m_player->cancelRequestPlayInfo();
}

// ---- Timer and notifications ----

void DWCustomPlayerViewController::addTimer() {
    // Held by the loop, not by the screen: the screen invalidates it when it goes or ends.
    m_timer = core::Timer::scheduled(1.0, true, [this](core::Timer&) { timerHandler(); });
}

void DWCustomPlayerViewController::removeTimer() {
    // The timer's callback holds a bare pointer to this screen, so it must be invalidated before
    // the screen goes. With the pointer reset, a second call from the destructor does nothing.
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
}

void DWCustomPlayerViewController::addObserverForMPMoviePlayController() {
    auto& center = core::NotificationCenter::defaultCenter();
    // Passing the player as the object limits the callbacks to notifications about this player, so
    // another one does not change this screen.
    const void* object = m_player.get();
    center.addObserver(
        this, Movie::kDurationAvailableNotification,
        [this](const core::Notification&) { moviePlayerDurationAvailable(); }, object);
    center.addObserver(
        this, Movie::kLoadStateDidChangeNotification,
        [this](const core::Notification&) { moviePlayerLoadStateDidChange(); }, object);
    center.addObserver(
        this, Movie::kPlaybackDidFinishNotification,
        [this](const core::Notification& note) { moviePlayerPlaybackDidFinish(note); }, object);
    center.addObserver(
        this, Movie::kPlaybackStateDidChangeNotification,
        [this](const core::Notification&) { moviePlayerPlaybackStateDidChange(); }, object);
    m_observing = true;
}

void DWCustomPlayerViewController::removeAllObserver() {
    // Both viewWillDisappear and the destructor come here; the flag makes the second call a no-op.
    if (!m_observing) return;
    core::NotificationCenter::defaultCenter().removeObserver(this);
    m_observing = false;
}

void DWCustomPlayerViewController::timerHandler() {
    const double position = m_player->currentPlaybackTime();
    if (m_currentPlaybackTimeLabel) m_currentPlaybackTimeLabel->setText(clockText(position));
    if (m_durationLabel) m_durationLabel->setText(clockText(m_player->duration()));
    // The slider's range is 0 to the duration in seconds, so the position needs no conversion.
    if (m_durationSlider) m_durationSlider->setValue(static_cast<float>(position));
    // Noted at each tick, so that a change of quality can continue from about here.
    m_historyPlaybackTime = position;
    // Counts ticks while the controls show. From 5 the first four ticks lead to 1, and the fifth
    // hides the controls and leaves 0. At 0 the countdown is off until a tap or a button sets it
    // again.
    if (!m_hiddenAll && m_hiddenDelaySeconds >= 1) {
        if (m_hiddenDelaySeconds == 1) hiddenAllView();
        --m_hiddenDelaySeconds;
    }
    // Between two subtitles the search finds nothing, and the empty text clears the label. The
    // text is kept current even while the label is hidden, so switching subtitles on shows the
    // right one.
    if (m_movieSubtitleLabel && m_mediaSubtitle)
        m_movieSubtitleLabel->setText(m_mediaSubtitle->searchWithTime(position).value_or(""));
}

void DWCustomPlayerViewController::moviePlayerDurationAvailable() {
    logAt("moviePlayerDurationAvailable", __LINE__, clockText(m_player->duration()));
    if (m_durationLabel) m_durationLabel->setText(clockText(m_player->duration()));
    if (m_currentPlaybackTimeLabel) m_currentPlaybackTimeLabel->setText(clockText(0));
    // From here on the slider's value is a time in seconds, which timerHandler writes and
    // getDurationSliderMoving reads back directly.
    if (m_durationSlider) {
        m_durationSlider->setMinimumValue(0);
        m_durationSlider->setMaximumValue(m_player->duration());
    }
}

void DWCustomPlayerViewController::moviePlayerLoadStateDidChange() {
    const int state = m_player->loadState();
    // After a combination of flags the status text stays as it was; it can still be hidden when
    // the playback state becomes Playing.
    logAt("moviePlayerLoadStateDidChange", __LINE__, std::to_string(state));
    // Only a single state counts; a combination of flags changes nothing.
    if (state == Movie::Stalled)
        showStatus(kStatusLoading);
    else if (state == Movie::Playable || state == Movie::PlaythroughOK)
        hideStatus();
}

void DWCustomPlayerViewController::moviePlayerPlaybackDidFinish(const core::Notification& notification) {
    logAt("moviePlayerPlaybackDidFinish", __LINE__, m_player->accessLog());
    logAt("moviePlayerPlaybackDidFinish", __LINE__, m_player->errorLog());
    // The reason comes with the notification, not from the player. A reason other than the two
    // handled here is logged as the user leaving.
    switch (notification.userInfo[Movie::kFinishReasonKey].intValue()) {
    case Movie::Ended:
        hideStatus();
        break;
    case Movie::PlaybackError:
        showStatus(kStatusFailed);
        // A playback error is blamed on the file just when the file was what was played: a hosted
        // video has an id and never gets here, even if a path is set too.
        if (m_videoId.empty() && !m_videoLocalPath.empty()) refuseLocalFile();
        break;
    default:
        logAt("moviePlayerPlaybackDidFinish", __LINE__, "user exited");
        break;
    }
}

void DWCustomPlayerViewController::refuseLocalFile() {
    const auto app = AppDelegate::current();
    // The application's two download lists are both needed to record the failure. Without them
    // nothing happens beyond the status text already shown.
    if (!app || !app->downloadingItems() || !app->downloadFinishItems()) return;
    if (DWDownloadItems::failRefusedFile(*app->downloadingItems(), *app->downloadFinishItems(),
                                         m_videoLocalPath))
        logAt("moviePlayerPlaybackDidFinish", __LINE__, "the lesson's file is damaged: " + m_videoLocalPath);
}

void DWCustomPlayerViewController::moviePlayerPlaybackStateDidChange() {
    const int state = m_player->playbackState();
    logAt("moviePlayerPlaybackStateDidChange", __LINE__, std::to_string(state));
    // The button shows what a tap would do next: the pause picture while playing, the play picture
    // otherwise. It may not exist yet when the first notification comes.
    auto setPlayImage = [this](const char* image) {
        if (m_playbackButton) m_playbackButton->setImage(ui::Image::named(image));
    };
    switch (state) {
    case Movie::Stopped:
        setPlayImage("player-playbutton");
        break;
    case Movie::Playing:
        // resetPlayer sets this flag when the address changes. At the first Playing state after it
        // the saved position is set once more, for example 95 seconds, and the flag is cleared so
        // that later pauses and resumes do not jump back there.
        if (m_isRestart) {
            m_player->setCurrentPlaybackTime(m_historyPlaybackTime);
            m_isRestart = false;
        }
        setPlayImage("player-pausebutton");
        hideStatus();
        break;
    case Movie::Paused:
        setPlayImage("player-playbutton");
        showStatus("暂停");
        break;
    case Movie::Interrupted:
        setPlayImage("player-playbutton");
        showStatus("加载中。。。");
        break;
    // While seeking, just the status text goes; the button keeps its picture.
    case Movie::SeekingForward:
    case Movie::SeekingBackward:
        hideStatus();
        break;
    default:
        break;
    }
}

// ---- Building ----

void DWCustomPlayerViewController::viewDidLoad() {
    // Asked at each load: an open player follows the proxy to the port it has after an activation.
    m_player->setProxyPortSource(proxyPort);
    // The order of these steps matters. This call makes the landscape view, loadPlayer puts the
    // video background into it, and the overlay copies that background's frame and is added after
    // it, so that the controls lie above the picture. Header, footer and volume parts are then
    // placed from the overlay and from one another.
    doForceScreenRotate();
    m_landscapeView->setBackgroundColor(ui::Color{0, 0, 0, 0.8});
    loadPlayer();
    m_overlayView = std::make_shared<ui::View>(m_videoBackgroundView->frame());
    m_overlayView->setBackgroundColor(ui::Color::clear());
    m_landscapeView->addSubview(m_overlayView);

    // A temporary volume view is searched for its slider, by class name, just to read the current
    // volume. This comes before loadVolumeView, which gives m_systemVolume to the screen's own
    // slider as its first value.
    services::VolumeView volume;
    for (const auto& part : volume.subviews())
        if (part->className() == "MPVolumeSlider") {
            m_systemVolume = static_cast<float>(std::static_pointer_cast<ui::Slider>(part)->value());
            break;
        }

    loadHeaderView();
    loadFooterView();
    loadVolumeView();
    loadVideoStatusLabel();

    m_signelTap =
        std::make_shared<ui::TapGestureRecognizer>([this](ui::TapGestureRecognizer&) { handleSignelTap(); });
    // The delegate lets this screen refuse touches that belong to a control or a menu, so that
    // they do not also toggle the controls.
    m_signelTap->setDelegate(sharedAs<ui::GestureRecognizerDelegate>());
    m_overlayView->addGestureRecognizer(m_signelTap);

    // An id takes precedence over a local path. The speed menu is built here for a local file
    // because loadHeaderView builds it just for hosted videos.
    if (!m_videoId.empty()) {
        loadPlayUrls();
    } else if (!m_videoLocalPath.empty()) {
        loadBeisuView();
        playLocalVideo();
    } else {
        ui::AlertView::make("提示", "没有可以播放的视频", nullptr, "OK")->show();
    }
    // The first countdown is 10 seconds; using the controls later sets it to 5.
    m_hiddenDelaySeconds = 10;
}

void DWCustomPlayerViewController::viewWillAppear(bool) {
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
    // The picture takes the whole screen: the tab bar goes while the player shows.
    ScreenFrames::hideTabBar(*this);
}

void DWCustomPlayerViewController::viewWillDisappear(bool) {
    logAt("viewWillDisappear", __LINE__, "stop movie");
    // The request for play information is cancelled first, so that a late answer does not start a
    // video on a screen being left. The content address is emptied before the stop.
    m_player->cancelRequestPlayInfo();
    m_player->setCurrentPlaybackTime(m_player->duration());
    m_player->setContentURL({});
    m_player->stop();
    // Observers and timer are added in the constructor alone. Once the screen has disappeared it
    // gets no more ticks or player notifications.
    removeAllObserver();
    removeTimer();
    auto& application = ui::Application::shared();
    application.setStatusBarOrientation(1);
    if (m_landscapeView) m_landscapeView->setTransform(ui::Transform::rotation(-std::numbers::pi / 2));
    application.setStatusBarHidden(false);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, true);
    ScreenFrames::restoreTabBar(*this);
}

void DWCustomPlayerViewController::doForceScreenRotate() {
    ui::Application::shared().setStatusBarOrientation(3);
    // The screen's view keeps the frame its container gives it; a view of the swapped size turned a
    // quarter clockwise about the same centre covers it in landscape and holds everything.
    const ui::Size size = view()->bounds().size;
    // For a 320 by 568 view the frame is x -124, y 124, 568 wide and 320 high. Its centre is (160,
    // 284), the same as the view's, so after the quarter turn it covers 0 to 320 across and 0 to
    // 568 down.
    m_landscapeView = std::make_shared<ui::View>(ui::Rect(
        size.width / 2 - size.height / 2, size.height / 2 - size.width / 2, size.height, size.width));
    m_landscapeView->setTransform(ui::Transform::rotation(std::numbers::pi / 2));
    view()->setBackgroundColor(ui::Color::black());
    view()->addSubview(m_landscapeView);
}

void DWCustomPlayerViewController::loadPlayer() {
    // The bounds are taken because they keep the landscape size, 568 by 320 in the example,
    // whatever the view's transform. Everything added inside can then be placed as if the screen
    // were wide.
    m_videoBackgroundView = std::make_shared<ui::View>(ui::Rect({0, 0}, m_landscapeView->bounds().size));
    m_videoBackgroundView->setBackgroundColor(ui::Color::black());
    m_landscapeView->addSubview(m_videoBackgroundView);
    m_player->setScalingMode(ui::MovieScalingMode::AspectFit);
    // The player's own controls are switched off since the overlay supplies them.
    m_player->setControlStyle(Movie::ControlNone);
    const auto& movie = m_player->view();
    movie->setBackgroundColor(ui::Color::clear());
    movie->setFrame(m_videoBackgroundView->bounds());
    movie->setTitle(m_titleStr);
    m_videoBackgroundView->addSubview(movie);
}

void DWCustomPlayerViewController::loadHeaderView() {
    m_headerView = blackBar({0, 20, m_overlayView->bounds().width(), 38});
    m_overlayView->addSubview(m_headerView);
    // A local file has no qualities to choose from, so those menus are left out. For a hosted
    // video the quality parts come before the subtitle parts, which take their horizontal position
    // from them. Without a readable subtitle file no subtitle button is made.
    if (!m_videoId.empty()) {
        loadBeisuView();
        loadQualityView();
        if (loadMovieSubtitle()) loadSubtitleView();
    }
    loadBackButton();
}

void DWCustomPlayerViewController::loadBackButton() {
    // The bars are just backdrops. Buttons and labels are children of the overlay, placed from the
    // bar's frame, so hiding a bar does not hide them and hiddenAllView has to name each one.
    const ui::Rect header = m_headerView->frame();
    m_backButton = std::make_shared<ui::Button>(ui::Rect(35, header.y() + 4, 200, 35));
    m_backButton->setImage(ui::Image::named("player-back-button"));
    m_backButton->setTitle(m_titleStr);
    m_backButton->setTitleColor(ui::Color::white());
    m_backButton->setContentHorizontalAlignment(ui::Button::HorizontalAlignment::Left);
    m_backButton->setBackgroundColor(ui::Color::clear());
    m_backButton->addTarget(
        this,
        [this](ui::Control& sender) {
            debounced("backButtonAction:", &sender, &DWCustomPlayerViewController::getBackButtonAction);
        },
        ui::ControlEvent::TouchUpInside);
    m_overlayView->addSubview(m_backButton);
}

void DWCustomPlayerViewController::loadFooterView() {
    const double width = m_overlayView->bounds().width(), height = m_overlayView->bounds().height();
    m_footerView = blackBar({0, height + 20 - 64, width, 64});
    m_overlayView->addSubview(m_footerView);
    const ui::Rect footer = m_footerView->frame();

    // The rest of the footer is built from the outside in: the play button and the current time
    // from the left, the screen size button and the duration from the right, and the slider
    // between them.
    m_playbackButton = std::make_shared<ui::Button>(ui::Rect(footer.x() + 22, footer.y() + 16, 30, 30));
    m_playbackButton->setImage(ui::Image::named("player-playbutton"));
    m_playbackButton->addTarget(
        this,
        [this](ui::Control& sender) {
            debounced("playbackButtonAction:", &sender,
                      &DWCustomPlayerViewController::getPlaybackButtonAction);
        },
        ui::ControlEvent::TouchUpInside);
    m_overlayView->addSubview(m_playbackButton);

    const ui::Rect play = m_playbackButton->frame();
    m_currentPlaybackTimeLabel = whiteLabel({play.maxX() + 10, footer.y() + 16, 50, 20}, 12, "00:00:00");
    m_overlayView->addSubview(m_currentPlaybackTimeLabel);

    // Has to come before the duration label, whose position is measured from the screen size
    // button.
    loadScreenSizeView();

    m_durationLabel =
        whiteLabel({m_screenSizeButton->frame().x() - 16 - 50, footer.y() + 16, 50, 20}, 12, "00:00:00");
    m_overlayView->addSubview(m_durationLabel);

    // The slider takes what is left between the two times. On an overlay 568 wide the current time
    // ends at 112 and the duration starts at 427, so the slider starts at 122 and is 427 - 10 -
    // 122 = 295 wide.
    const double x = m_currentPlaybackTimeLabel->frame().maxX() + 10;
    m_durationSlider =
        std::make_shared<ui::Slider>(ui::Rect(x, footer.y() + 16, m_durationLabel->frame().x() - 10 - x, 30));
    m_durationSlider->setMinimumTrackImage(ui::Image::named("player-slider-active"));
    m_durationSlider->setMaximumTrackImage(ui::Image::named("player-slider-inactive"));
    m_durationSlider->setThumbImage(ui::Image::named("player-slider-handle"));
    // Dragging and letting go are separate steps: a changed value pauses and seeks, and the
    // release resumes playback. Each is debounced under its own name.
    m_durationSlider->addTarget(
        this,
        [this](ui::Control& sender) {
            debounced("durationSliderMoving:", &sender,
                      &DWCustomPlayerViewController::getDurationSliderMoving);
        },
        ui::ControlEvent::ValueChanged);
    m_durationSlider->addTarget(
        this,
        [this](ui::Control& sender) {
            debounced("durationSliderDone:", &sender, &DWCustomPlayerViewController::getDurationSliderDone);
        },
        ui::ControlEvent::TouchUpInside);
    m_overlayView->addSubview(m_durationSlider);
}

void DWCustomPlayerViewController::loadVolumeView() {
    const ui::Rect header = m_headerView->frame();
    const ui::Rect box{16, header.maxY() + 22, 30, 170};
    m_volumeView = std::make_shared<ui::View>(box);
    m_volumeView->setAlpha(0.5);
    auto picture = std::make_shared<ui::ImageView>(ui::Rect({0, 0}, box.size));
    picture->setImage(ui::Image::named("player-volume-box"));
    m_volumeView->addSubview(picture);
    m_overlayView->addSubview(m_volumeView);

    // Turned a quarter anticlockwise, the 140-point track runs up the 30 x 140 box, maximum at the top.
    const ui::Rect upright{box.x(), box.y() + 10, 30, 140};
    // The frame is that of the slider before its turn, sharing the centre of the upright box. With
    // the header ending at 58 the upright box is at (16, 90) and its centre at (31, 160), so the
    // slider is placed at (-39, 145) and 140 by 30.
    m_volumeSlider = std::make_shared<ui::Slider>(
        ui::Rect(upright.x() + upright.width() / 2 - 70, upright.y() + upright.height() / 2 - 15, 140, 30));
    m_volumeSlider->setTransform(ui::Transform::rotation(-std::numbers::pi / 2));
    m_volumeSlider->setMinimumValue(0);
    m_volumeSlider->setMaximumValue(1);
    m_volumeSlider->setValue(m_systemVolume);
    m_volumeSlider->setMinimumTrackImage(ui::Image::named("player-slider-active"));
    m_volumeSlider->setMaximumTrackImage(ui::Image::named("player-slider-inactive"));
    m_volumeSlider->setThumbImage(ui::Image::named("player-slider-handle"));
    m_volumeSlider->addTarget(
        this, [this](ui::Control&) { volumeSliderChanged(); }, ui::ControlEvent::ValueChanged);
    // A release also applies the volume. touchesMoved relies on this: it moves the slider in code
    // and then sends this event itself.
    m_volumeSlider->addTarget(
        this, [this](ui::Control&) { volumeSliderChanged(); }, ui::ControlEvent::TouchUpInside);
    m_overlayView->addSubview(m_volumeSlider);
}

void DWCustomPlayerViewController::volumeSliderChanged() {
    // The slider's value is copied back, so that a swipe after a drag continues from the volume
    // just set.
    m_systemVolume = static_cast<float>(m_volumeSlider->value());
    services::MusicPlayer::applicationMusicPlayer().setVolume(m_systemVolume);
}

void DWCustomPlayerViewController::loadVideoStatusLabel() {
    const ui::Size size = m_overlayView->bounds().size;
    // A box of 100 by 40 centred in the overlay, at (234, 140) when that is 568 by 320. It starts
    // with the loading text because nothing plays yet.
    m_videoStatusLabel = whiteLabel({size.width / 2 - 50, size.height / 2 - 20, 100, 40}, 16, kStatusLoading);
    m_videoStatusLabel->setTextAlignment(ui::TextAlignment::Center);
    m_overlayView->addSubview(m_videoStatusLabel);
}

// ---- Menus ----

std::vector<std::string> DWCustomPlayerViewController::rowsOf(Menu menu) const {
    // The order of the rows carries meaning, since chooseRow passes the row number on: it picks a
    // rate, an entry of the qualities, subtitles on or off, or a screen size. Reordering a list
    // means changing its switch function as well.
    switch (menu) {
    case Menu::Beisu:
        return m_beisuArr;
    case Menu::Quality:
        return m_qualityDescription;
    case Menu::Subtitle:
        return {"开启", "关闭"};
    case Menu::ScreenSize:
        return {"满屏", "100%", "75%", "50%"};
    }
    return {};
}

int& DWCustomPlayerViewController::currentRowOf(Menu menu) {
    // A reference is returned so that chooseRow can store the new row through it. The screen size
    // field is returned after the switch, so each path yields a field that exists.
    switch (menu) {
    case Menu::Beisu:
        return m_currentBeisuStatus;
    case Menu::Quality:
        return m_currentQualityStatus;
    case Menu::Subtitle:
        return m_currentSubtitleStatus;
    case Menu::ScreenSize:
        break;
    }
    return m_currentScreenSizeStatus;
}

std::shared_ptr<ui::Button> DWCustomPlayerViewController::menuButton(ui::Rect frame, const std::string& title,
                                                                     const char* background, Menu menu) {
    auto button = std::make_shared<ui::Button>(frame, ui::Button::Type::System);
    button->setTitle(title);
    button->setTitleColor(ui::Color::white());
    button->setBackgroundColor(ui::Color::clear());
    button->setBackgroundImage(ui::Image::named(background));
    // Indexed by the numeric value of menu, so the names must stay in the order of the Menu
    // values, like the array in toggleMenu.
    static const char* kSelectors[] = {
        "beisuButton:", "qualityButtonAction:", "subtitleButtonAction:", "screenSizeButtonAction:"};
    const char* selector = kSelectors[static_cast<int>(menu)];
    const auto weak = weakSelf(*this);
    button->addTarget(
        this,
        [this, weak, menu, selector](ui::Control& sender) {
            // The debounced step may run after the tap has been handled, when the screen may be
            // gone, so it holds a weak reference and does nothing if that can no longer be locked.
            ui::debounce(this, selector, &sender, [weak, menu] {
                if (auto self = weak.lock()) self->toggleMenu(menu);
            });
        },
        ui::ControlEvent::TouchUpInside);
    m_overlayView->addSubview(button);
    return button;
}

std::shared_ptr<DWTableView> DWCustomPlayerViewController::menuTable(ui::Rect frame, const char* identifier,
                                                                     Menu menu) {
    auto table = std::make_shared<DWTableView>(frame, ui::TableViewStyle::Plain);
    table->setRowHeight(30);
    table->setBackgroundColor(ui::Color::clear());
    table->resetDelegate();
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::None);
    table->setScrollEnabled(false);
    // The table keeps these callbacks and the screen keeps the table. A strong reference in them
    // would form a cycle, and neither would be released.
    const auto weak = weakSelf(*this);
    table->setTableViewNumberOfRowsInSection([weak, menu](DWTableView&, int) {
        auto self = weak.lock();
        return self ? static_cast<int>(self->rowsOf(menu).size()) : 0;
    });
    const std::string reuse = identifier;
    table->setTableViewCellForRowAtIndexPath(
        [weak, menu, reuse](DWTableView& view,
                            const ui::IndexPath& indexPath) -> std::shared_ptr<ui::TableViewCell> {
            auto cell = view.dequeueReusableCellWithIdentifier(reuse);
            // The look that never changes is set once, when a cell is made. Text and colour are
            // set below on each request, because a reused cell still carries those of its former
            // row.
            if (!cell) {
                cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, reuse);
                cell->setBackgroundColor(ui::Color::clear());
                cell->textLabel().setTextAlignment(ui::TextAlignment::Center);
                cell->textLabel().setTextColor(ui::Color::white());
                cell->textLabel().setFont(ui::Font::system(12));
                cell->textLabel().setBackgroundColor(ui::Color::clear());
            }
            auto self = weak.lock();
            if (!self) return cell;
            const auto rows = self->rowsOf(menu);
            const auto row = static_cast<std::size_t>(indexPath.row);
            // A quality row beyond the three names the menu knows has no text.
            const bool shown = row < rows.size() && (menu != Menu::Quality || row < 3);
            cell->textLabel().setText(shown ? rows[row] : std::string());
            cell->textLabel().setTextColor(indexPath.row == self->currentRowOf(menu) ? kChosenRow
                                                                                     : ui::Color::white());
            return cell;
        });
    table->setTableViewDidSelectRowAtIndexPath(
        [weak, menu](DWTableView& view, const ui::IndexPath& indexPath) {
            if (auto self = weak.lock()) self->chooseRow(menu, view, indexPath.row);
        });
    return table;
}

void DWCustomPlayerViewController::chooseRow(Menu menu, DWTableView& table, int row) {
    table.deselectRowAtIndexPath({0, row}, true);
    // Stored before the repaint, so a cell the table asks for later gets the same chosen colour as
    // the cells repainted here.
    currentRowOf(menu) = row;
    // The visible cells are recoloured directly, without reloading the table. In the subtitle menu
    // the first row also gets a background picture while it is chosen, and the other cases remove
    // it.
    for (const auto& cell : table.visibleCells()) {
        const auto path = table.indexPathForCell(*cell);
        cell->textLabel().setTextColor(path && path->row == row ? kChosenRow : ui::Color::white());
        if (menu == Menu::Subtitle)
            cell->setBackgroundView(
                path && path->row == row && row == 0
                    ? std::make_shared<ui::ImageView>(ui::Image::named("player-bg-popup-selected"))
                    : nullptr);
    }
    switch (menu) {
    case Menu::Beisu:
        switchBeisu(row);
        break;
    case Menu::Quality:
        // The menu has names for three qualities at most, so a later row switches nothing.
        if (row < 3) switchQuality(row);
        break;
    case Menu::Subtitle:
        // Row 0 turns the subtitles on and row 1 turns them off.
        if (m_movieSubtitleLabel) m_movieSubtitleLabel->setHidden(row != 0);
        break;
    case Menu::ScreenSize:
        // Screen size modes count from 1, so rows 0 to 3 become modes 1 to 4.
        switchScreenSizeMode(row + 1);
        break;
    }
}

void DWCustomPlayerViewController::toggleMenu(Menu menu) {
    // Using a menu gives the controls another 5 seconds before they hide.
    m_hiddenDelaySeconds = 5;
    // The array must follow the order of the Menu values. An entry is null where the menu was not
    // built, such as the quality menu of a local video.
    const std::shared_ptr<DWPlayerMenuView> views[] = {m_beisuView, m_qualityView, m_subtitleView,
                                                       m_screenSizeView};
    const auto& view = views[static_cast<int>(menu)];
    if (!view) return;
    if (view->isHidden()) {
        view->setHidden(false);
        // At most one menu stays open: opening one closes the others.
        hiddenTableViewsExcept(view);
    } else {
        view->setHidden(true);
    }
}

void DWCustomPlayerViewController::loadBeisuView() {
    const ui::Rect header = m_headerView->frame();
    const double width = m_overlayView->bounds().width();
    // Without a quality button the speed button takes its place at the right. On an overlay 568
    // wide it starts at 498 for a local file and at 438 for a hosted one.
    const bool local = m_videoId.empty();
    m_beisuButton = menuButton({header.width() - (local ? 70 : 130), header.y() + 9, 50, 20}, m_currBeisu,
                               "player-bg-text2", Menu::Beisu);
    const double rows = static_cast<double>(m_beisuArr.size());
    // Three rows of 30 and 8 spare points on top make 98. The view starts 8 above the header's
    // bottom edge and the table 8 down inside it, so the first row begins just where the header
    // ends.
    m_beisuView = std::make_shared<DWPlayerMenuView>(
        ui::Rect(width - (local ? 78 : 136), header.maxY() - 8, 60, rows * 30 + 8), 8, kMenuFill);
    m_beisuView->setHidden(true);
    m_beisuTable = menuTable({0, 8, 60, rows * 30}, "beisutable", Menu::Beisu);
    m_beisuView->addSubview(m_beisuTable);
    m_overlayView->addSubview(m_beisuView);
}

void DWCustomPlayerViewController::reloadBeisuView() {
    // The old parts are taken off the overlay before new ones replace them in the members;
    // otherwise the former button would stay visible under the new one. The chosen row survives,
    // since loadBeisuView does not reset it. The list's type is spelled out because the three
    // members are of different pointer types.
    for (const std::shared_ptr<ui::View>& part :
         std::initializer_list<std::shared_ptr<ui::View>>{m_beisuButton, m_beisuTable, m_beisuView})
        if (part) {
            part->removeFromSuperview();
            part->setHidden(true);
        }
    loadBeisuView();
}

void DWCustomPlayerViewController::switchBeisu(int index) {
    static const double kRates[] = {1.0, 1.5, 2.0};
    // The rates are fixed at three, so an index outside 0 to 2 is refused before it reaches either
    // list.
    if (index < 0 || index > 2) return;
    m_player->setCurrentPlaybackRate(kRates[index]);
    // Row 1 gives the title "1.5倍" and row 0 keeps "正常". The longer titles get a smaller font.
    m_currBeisu = index == 0 ? "正常" : m_beisuArr[static_cast<std::size_t>(index)] + "倍";
    m_beisuButton->setFont(ui::Font::system(index == 0 ? 17 : 15));
    m_player->pause();
    m_beisuButton->setTitle(m_currBeisu);
    // The play call also resumes a video that was paused before the speed was chosen.
    m_player->play();
}

void DWCustomPlayerViewController::loadQualityView() {
    const ui::Rect header = m_headerView->frame();
    const double width = m_overlayView->bounds().width();
    m_qualityButton = menuButton({header.width() - 70, header.y() + 9, 50, 20}, m_currentQuality,
                                 "player-bg-text2", Menu::Quality);
    // The height follows the number of names: the placeholders at first, then as many as the play
    // information brings. That is why the menu is rebuilt and not just refilled.
    const double rows = static_cast<double>(m_qualityDescription.size());
    m_qualityView = std::make_shared<DWPlayerMenuView>(
        ui::Rect(width - 78, header.maxY() - 8, 60, rows * 30 + 8), 8, kMenuFill);
    m_qualityView->setHidden(true);
    m_currentQualityStatus = 0;
    m_qualityTable = menuTable({0, 8, 60, rows * 30}, "qualityTableCellId", Menu::Quality);
    m_qualityView->addSubview(m_qualityTable);
    m_overlayView->addSubview(m_qualityView);
}

void DWCustomPlayerViewController::reloadQualityView() {
    // The same replacement as for the speed menu: the old button, table and view leave the overlay
    // first, and null parts are skipped.
    for (const std::shared_ptr<ui::View>& part :
         std::initializer_list<std::shared_ptr<ui::View>>{m_qualityButton, m_qualityTable, m_qualityView})
        if (part) {
            part->removeFromSuperview();
            part->setHidden(true);
        }
    loadQualityView();
}

bool DWCustomPlayerViewController::loadMovieSubtitle() {
    const auto path = core::Sandbox::pathForResource("example.utf8", "srt");
    DWMediaSubtitle subtitle(path);
    // A missing path ends the test before parse is called. The result false makes loadHeaderView
    // leave out the subtitle button, and m_mediaSubtitle stays empty, so timerHandler skips the
    // search.
    if (!path || !subtitle.parse()) {
        const std::string reason = subtitle.error() ? subtitle.error()->description : "no subtitle file";
        logAt("loadMovieSubtitle", __LINE__, "path parse failed: " + reason);
        return false;
    }
    m_mediaSubtitle = std::move(subtitle);
    m_movieSubtitleLabel = whiteLabel({100, 220, m_overlayView->bounds().width() - 200, 40}, 16, "");
    // Starts hidden, in step with loadSubtitleView, which marks the second row, "关闭", as chosen.
    m_movieSubtitleLabel->setHidden(true);
    m_overlayView->addSubview(m_movieSubtitleLabel);
    return true;
}

void DWCustomPlayerViewController::loadSubtitleView() {
    const ui::Rect header = m_headerView->frame();
    // The position is taken from the quality button and its menu, so loadQualityView must have run
    // before.
    m_subtitleButton = menuButton({m_qualityButton->frame().x() - 80, header.y() + 9, 50, 20}, "字幕",
                                  "player-bg-text2", Menu::Subtitle);
    m_subtitleView = std::make_shared<DWPlayerMenuView>(
        ui::Rect(m_qualityView->frame().x() - 80, header.maxY() - 8, 60, 68), 8, kMenuFill);
    m_subtitleView->setHidden(true);
    m_currentSubtitleStatus = 1;
    m_subtitleTable = menuTable({0, 8, 60, 60}, "subtitleTableCellId", Menu::Subtitle);
    m_subtitleView->addSubview(m_subtitleTable);
    m_overlayView->addSubview(m_subtitleView);
}

void DWCustomPlayerViewController::loadScreenSizeView() {
    const ui::Rect footer = m_footerView->frame();
    const double width = m_overlayView->bounds().width();
    m_screenSizeButton = menuButton({footer.width() - 75, footer.y() + 14, 60, 20}, "画面尺寸",
                                    "player-bg-text4", Menu::ScreenSize);
    m_screenSizeButton->setFont(ui::Font::system(15));
    // This menu opens upwards from the footer. Its four rows of 30 fill the upper 120 points and
    // the spare 8 lie at the bottom, so the table starts at 0 and not at 8 as in the other menus.
    m_screenSizeView = std::make_shared<DWPlayerMenuView>(ui::Rect(width - 88, footer.y() - 120, 70, 128), 8,
                                                          true, kMenuFill);
    m_screenSizeView->setHidden(true);
    // Row 1 is "100%", which matches the AspectFit scaling set in loadPlayer.
    m_currentScreenSizeStatus = 1;
    m_screenSizeTable = menuTable({0, 0, 70, 120}, "screenSizeTableCellId", Menu::ScreenSize);
    m_screenSizeView->addSubview(m_screenSizeTable);
    m_overlayView->addSubview(m_screenSizeView);
}

void DWCustomPlayerViewController::switchScreenSizeMode(int mode) {
    const auto& movie = m_player->view();
    // The background's bounds are the full size in each mode, so repeated changes do not shrink an
    // already shrunken picture further.
    const ui::Rect reference = m_videoBackgroundView->bounds();
    switch (mode) {
    case 1:
        movie->setFrame(reference);
        m_player->setScalingMode(ui::MovieScalingMode::Fill);
        break;
    case 2:
        movie->setFrame(reference);
        m_player->setScalingMode(ui::MovieScalingMode::AspectFit);
        break;
    case 3:
    case 4:
        m_player->setScalingMode(ui::MovieScalingMode::AspectFit);
        movie->setFrame(getScreentSizeWithRefrenceFrame(reference, mode == 3 ? 0.75f : 0.5f));
        break;
    default:
        break;
    }
}

ui::Rect DWCustomPlayerViewController::getScreentSizeWithRefrenceFrame(ui::Rect frame, float scaling) {
    // A scaling of 1 would divide by zero below, and there is nothing to shrink.
    if (scaling == 1.0f) return frame;
    // The picture loses one nth of each side. 0.75 gives n 4, so 568 by 320 becomes 426 by 240 at
    // (71, 40); 0.5 gives n 2 and 284 by 160 at (142, 80). As n is cut to a whole number, just
    // scalings of the form 1 - 1/n are met exactly: 0.6 would give n 2 and so half the size.
    const int n = static_cast<int>(1.0f / (1.0f - scaling));
    if (n == 0) return frame;
    // Offsets and reductions are rounded to whole points.
    auto r = [](double value) { return static_cast<double>(std::round(static_cast<float>(value))); };
    const double w = frame.width(), h = frame.height();
    return {frame.x() + r(w / n / 2), frame.y() + r(h / n / 2), w - r(w / n), h - r(h / n)};
}

// ---- Playback ----

void DWCustomPlayerViewController::loadPlayUrls() {
    m_player->setVideoId(m_videoId);
    m_player->setTimeoutSeconds(10.0);
    // The answers arrive later, perhaps after the screen has gone, so the callbacks hold it
    // weakly. Both are set before the request starts.
    const auto weak = weakSelf(*this);
    m_player->setFailBlock([weak](const std::string& error) {
        auto self = weak.lock();
        if (!self) return;
        logAt("loadPlayUrls", __LINE__, "error: " + error);
        self->showStatus(kStatusFailed);
    });
    m_player->setGetPlayUrlsBlock([weak](const core::Value& playInfo) {
        auto self = weak.lock();
        if (!self) return;
        const core::Value& status = playInfo["status"];
        // A missing status counts as a failure, just like one other than 0. m_playUrls is then
        // left alone, so if no information had come before, the play button asks again.
        if (status.isNothing() || status.integerValue() != 0) {
            const std::string message =
                self->m_videoId + " " + status.text() + ":" + playInfo["statusinfo"].text();
            ui::AlertView::make("提示", message, nullptr, "OK")->show();
            return;
        }
        self->m_playUrls = playInfo;
        self->resetViewContent();
    });
    m_player->startRequestPlayInfo();
}

void DWCustomPlayerViewController::resetViewContent() {
    const core::Value& qualities = m_playUrls["qualities"];
    // The first quality is the fallback; the loop replaces it if an entry matches the default
    // named in the play information.
    m_currentPlayUrl = qualities[0];
    for (const auto& entry : qualities.items())
        if (entry["quality"].text() == m_playUrls["defaultquality"].text()) {
            m_currentPlayUrl = entry;
            break;
        }
    // The menu was built with placeholder names, so it is rebuilt now that the real ones are
    // known.
    if (!m_videoId.empty()) resetQualityView();
    m_player->prepareToPlay();
    m_player->play();
}

void DWCustomPlayerViewController::resetQualityView() {
    // The names are replaced, not added to, so a second request does not lengthen the menu. A row
    // is later used as an index into the qualities, so names and qualities must come in the same
    // order.
    m_qualityDescription.clear();
    for (const auto& name : m_playUrls["qualityDescription"].items())
        m_qualityDescription.push_back(name.text());
    for (const auto& entry : m_playUrls["qualities"].items())
        if (entry["quality"].text() == m_playUrls["defaultquality"].text()) {
            m_currentQuality = entry["desp"].text();
            break;
        }
    // Comes after m_currentQuality is set, since the new button takes its title from it.
    reloadQualityView();
    reloadBeisuView();
}

void DWCustomPlayerViewController::switchQuality(int index) {
    const core::Value& qualities = m_playUrls["qualities"];
    // Before the play information has come there is nothing to switch to.
    if (!qualities.isArray() || index < 0 || static_cast<std::size_t>(index) >= qualities.size()) {
        logAt("switchQuality", __LINE__, "no quality " + std::to_string(index));
        return;
    }
    // Choosing the quality already playing returns here, so the video is not interrupted and
    // loaded again.
    if (index == indexOfQuality(qualities, m_currentPlayUrl)) {
        logAt("switchQuality", __LINE__, "already playing " + m_currentQuality);
        return;
    }
    m_player->pause();
    m_currentPlayUrl = qualities[index];
    m_currentQuality = m_currentPlayUrl["desp"].text();
    m_qualityButton->setTitle(m_currentQuality);
    // The position last noted is given both as the current and as the initial time, so that the
    // new stream continues there and not at the start.
    m_player->setCurrentPlaybackTime(m_historyPlaybackTime);
    m_player->setInitialPlaybackTime(m_historyPlaybackTime);
    resetPlayer();
}

void DWCustomPlayerViewController::resetPlayer() {
    m_player->setContentURL(m_currentPlayUrl["playurl"].text());
    showStatus(kStatusLoading);
    // Set before play, so that the change to the Playing state finds it and restores the position.
    m_isRestart = true;
    m_player->prepareToPlay();
    m_player->play();
    m_player->setCurrentPlaybackTime(m_historyPlaybackTime);
}

void DWCustomPlayerViewController::playLocalVideo() {
    // The object has no qualities; it exists so that the play button finds play information and
    // toggles the video instead of requesting it.
    m_playUrls = core::Value::object();
    m_playUrls.set("playurl", m_videoLocalPath);
    m_player->setContentURL("file://" + m_videoLocalPath);
    m_player->prepareToPlay();
    m_player->play();
}

// ---- Controls ----

void DWCustomPlayerViewController::debounced(const char* selector, const void* sender,
                                             void (DWCustomPlayerViewController::*step)()) {
    // The common path of the button and slider actions: the step is kept as a member pointer and
    // runs if the screen still exists when the debounce lets it through.
    const auto weak = weakSelf(*this);
    ui::debounce(this, selector, sender, [weak, step] {
        if (auto self = weak.lock()) ((*self).*step)();
    });
}

void DWCustomPlayerViewController::getBackButtonAction() {
    // Nothing is stopped here, because viewWillDisappear does it when the screen goes.
    if (auto navigation = navigationController()) navigation->popViewController(true);
}

void DWCustomPlayerViewController::getPlaybackButtonAction() {
    m_hiddenDelaySeconds = 5;
    if (m_playUrls.isObject() && m_playUrls.size() > 0) {
        // Any state other than Playing, so also stopped or interrupted, leads to play. The picture
        // changes at once, without waiting for the state notification that sets it as well.
        if (m_player->playbackState() == Movie::Playing) {
            m_player->pause();
            m_playbackButton->setImage(ui::Image::named("player-playbutton"));
        } else {
            m_player->play();
            m_playbackButton->setImage(ui::Image::named("player-pausebutton"));
        }
        return;
    }
    // Without play information the play button asks for it again.
    loadPlayUrls();
}

void DWCustomPlayerViewController::getDurationSliderMoving() {
    // Paused during the drag so that playback does not pull the position away from the finger.
    if (m_player->playbackState() != Movie::Paused) m_player->pause();
    m_player->setCurrentPlaybackTime(m_durationSlider->value());
    m_currentPlaybackTimeLabel->setText(clockText(m_player->currentPlaybackTime()));
    // The saved position follows the drag, so a change of quality right after it continues at the
    // new place.
    m_historyPlaybackTime = m_player->currentPlaybackTime();
}

void DWCustomPlayerViewController::getDurationSliderDone() {
    // Playback starts on release even if the video was paused before the drag.
    if (m_player->playbackState() != Movie::Playing) m_player->play();
    m_currentPlaybackTimeLabel->setText(clockText(m_player->currentPlaybackTime()));
    m_historyPlaybackTime = m_player->currentPlaybackTime();
}

void DWCustomPlayerViewController::handleSignelTap() {
    // The tap toggles the controls. Showing them starts a countdown of 5, and hiding them by hand
    // sets it to 0, so no old count remains.
    if (m_hiddenAll) {
        showBasicViews();
        m_hiddenDelaySeconds = 5;
    } else {
        hiddenAllView();
        m_hiddenDelaySeconds = 0;
    }
}

bool DWCustomPlayerViewController::gestureRecognizerShouldReceiveTouch(ui::TapGestureRecognizer& recognizer,
                                                                       ui::View& touched) {
    if (&recognizer != m_signelTap.get()) return true;
    auto isCell = [](const std::shared_ptr<ui::View>& view) {
        return view && dynamic_cast<ui::TableViewCell*>(view.get()) != nullptr;
    };
    // A cast also matches derived classes, so the menus' DWTableView counts as a table. Images are
    // refused as well, which covers the picture behind the volume slider.
    if (dynamic_cast<ui::Button*>(&touched) || dynamic_cast<ui::Slider*>(&touched) ||
        dynamic_cast<ui::ImageView*>(&touched) || dynamic_cast<ui::TableView*>(&touched) ||
        dynamic_cast<ui::TableViewCell*>(&touched))
        return false;
    const auto parent = touched.superview();
    // A touch may land on a view inside a cell, so up to two levels above it are checked: a label
    // in a content view in a cell is refused, the bare overlay is accepted.
    return !isCell(parent) && !(parent && isCell(parent->superview()));
}

void DWCustomPlayerViewController::hiddenTableViewsExcept(const std::shared_ptr<DWPlayerMenuView>& keep) {
    // Passing null keeps none of them open. Menus that were not built are skipped.
    for (const auto& menu : {m_subtitleView, m_qualityView, m_screenSizeView, m_beisuView})
        if (menu && menu != keep) menu->setHidden(true);
}

void DWCustomPlayerViewController::hiddenAllView() {
    ui::Application::shared().setStatusBarHidden(true);
    hiddenTableViewsExcept(nullptr);
    // showBasicViews must list the same parts, or one hidden here would not come back. The open
    // menus are closed but not reopened there, and the status and subtitle labels are left out, so
    // they stay readable without the controls.
    for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
             m_backButton, m_subtitleButton, m_qualityButton, m_beisuButton, m_screenSizeButton,
             m_playbackButton, m_currentPlaybackTimeLabel, m_durationLabel, m_durationSlider, m_volumeSlider,
             m_volumeView, m_headerView, m_footerView})
        if (part) part->setHidden(true);
    m_hiddenAll = true;
}

void DWCustomPlayerViewController::showBasicViews() {
    ui::Application::shared().setStatusBarHidden(false);
    // Subtitle, quality and speed buttons can be null, depending on the video, and are passed
    // over.
    for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
             m_backButton, m_subtitleButton, m_qualityButton, m_beisuButton, m_screenSizeButton,
             m_playbackButton, m_currentPlaybackTimeLabel, m_durationLabel, m_durationSlider, m_volumeSlider,
             m_volumeView, m_headerView, m_footerView})
        if (part) part->setHidden(false);
    m_hiddenAll = false;
}

void DWCustomPlayerViewController::showStatus(const std::string& text) {
    // Notifications can arrive before viewDidLoad has made the label; the text is then dropped.
    if (!m_videoStatusLabel) return;
    m_videoStatusLabel->setHidden(false);
    m_videoStatusLabel->setText(text);
}

void DWCustomPlayerViewController::hideStatus() {
    if (m_videoStatusLabel) m_videoStatusLabel->setHidden(true);
}

// ---- Swipes ----

void DWCustomPlayerViewController::touchesBegan(const std::vector<ui::Point>& touches) {
    // Positions as the student sees them, in the landscape view.
    if (touches.size() == 1 && m_landscapeView) m_startPoint = m_landscapeView->fromSuperview(touches[0]);
}

void DWCustomPlayerViewController::touchesMoved(const std::vector<ui::Point>& touches) {
    if (touches.size() != 1 || !m_landscapeView) return;
    const ui::Point at = m_landscapeView->fromSuperview(touches[0]);
    // Travel is measured from where the touch began, not from the last move. The larger direction
    // decides: from (200, 100) to (204, 60) dy is -40 and dx 4, so it is a vertical swipe upwards
    // with n -40.
    const float dy = static_cast<float>(at.y - m_startPoint.y);
    const float dx = static_cast<float>(at.x - m_startPoint.x);
    const bool vertical = std::fabs(dy) > std::fabs(dx);
    const int n = static_cast<int>(vertical ? dy : dx);
    // A steady swipe acts on every other point of travel.
    if (n % 2 != 0) return;
    if (vertical) {
        // Downwards lowers the volume by 0.05 and upwards raises it by as much. A step down from
        // 0.03 ends below zero, so a rise first returns to 0.
        if (n >= 1) {
            if (m_systemVolume > 0) m_systemVolume -= 0.05f;
        } else {
            if (m_systemVolume < 0) m_systemVolume = 0;
            if (m_systemVolume >= 0 && m_systemVolume < 1) m_systemVolume += 0.05f;
        }
        if (m_volumeSlider) {
            m_volumeSlider->setValue(m_systemVolume, true);
            // Setting the slider's value here just moves it; sending the release event runs
            // volumeSliderChanged, which passes the volume to the music player.
            m_volumeSlider->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        }
        return;
    }
    const double position = m_player->currentPlaybackTime();
    // A video that has not got past its start is not moved, in either direction.
    if (position <= 0) return;
    // A swipe to the left is also ignored once the position has reached the duration, or while the
    // duration is still unknown as 0.
    if (n <= 0 && !(m_player->duration() > position)) return;
    if (m_player->playbackState() != Movie::Playing) m_player->play();
    // Each move event that gets this far shifts by 20 seconds from the current position, so at 100
    // it goes to 120 or to 80, and a long swipe shifts several times.
    m_currentime = n >= 1 ? position + 20 : position - 20;
    m_player->setCurrentPlaybackTime(m_currentime);
    if (m_currentPlaybackTimeLabel) m_currentPlaybackTimeLabel->setText(clockText(m_currentime));
    // Saved like a slider drag, so that a change of quality continues from the new position.
    m_historyPlaybackTime = m_currentime;
}
