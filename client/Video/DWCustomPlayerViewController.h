/*
 * Ties a video player to a set of hand-built views and keeps the two in step through shared
 * fields. The video id, local path and title come in through setters that only store them, so a
 * later call reloads nothing by itself. After that, events drive the screen: touches, taps,
 * sliders, timer ticks and player notifications have their own handlers. The four menus go through
 * common helpers keyed by Menu, and what was chosen stays in the quality, speed, subtitle and
 * picture size fields. Accessors return the live members, not snapshots, wherever they return a
 * reference.
 */
#pragma once

#include "client/Video/DWMediaSubtitle.h"
#include "client/Video/DWPlayerMenuView.h"
#include "client/Video/DWTableView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Value.h"
#include "platform/services/HostedVideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {
// A forward declaration is enough because the timer is held by a shared_ptr. Code that calls into
// the timer needs its full header.
class Timer;
}

// The landscape player of one lesson, online by its hosted-video id or from its downloaded file: the
// video under an overlay of a top bar (back with the title, speed, quality and subtitles), a bottom bar
// (play, times, progress, picture size), a volume control and a status text. A one-second timer keeps
// the labels current and hides the controls after a while; swipes change the volume or jump 20 s.
// The timer and the player's notifications run from creation until the screen goes, which it does once.
class DWCustomPlayerViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kStatusLoading = "正在加载...";
    static constexpr const char* kStatusFailed = "加载失败";

    DWCustomPlayerViewController();
    ~DWCustomPlayerViewController() override;
    std::string className() const override { return "DWCustomPlayerViewController"; }

    const std::string& videoId() const { return m_videoId; }
    void setVideoId(std::string id) { m_videoId = std::move(id); }
    const std::string& videoLocalPath() const { return m_videoLocalPath; }
    void setVideoLocalPath(std::string path) { m_videoLocalPath = std::move(path); }
    const std::string& titleStr() const { return m_titleStr; }
    void setTitleStr(std::string title) { m_titleStr = std::move(title); }

    // The handle is empty until a player has been made. Copy it to keep a player alive past a
    // change of the member; the reference itself follows whatever the member holds next.
    const std::shared_ptr<services::HostedVideoPlayer>& player() const { return m_player; }
    const core::Value& playUrls() const { return m_playUrls; }
    double historyPlaybackTime() const { return m_historyPlaybackTime; }
    bool hiddenAll() const { return m_hiddenAll; }
    int hiddenDelaySeconds() const { return m_hiddenDelaySeconds; }
    float systemVolume() const { return m_systemVolume; }
    const std::string& currentQuality() const { return m_currentQuality; }
    const std::string& currBeisu() const { return m_currBeisu; }
    const std::vector<std::string>& qualityDescription() const { return m_qualityDescription; }
    int currentScreenSizeStatus() const { return m_currentScreenSizeStatus; }

    // The landscape view that holds everything, turned a quarter over the portrait screen.
    const std::shared_ptr<ui::View>& landscapeView() const { return m_landscapeView; }
    // Like the other view accessors here, this gives an empty handle until its part has been
    // built, so test it before use.
    const std::shared_ptr<ui::View>& videoBackgroundView() const { return m_videoBackgroundView; }
    const std::shared_ptr<ui::View>& overlayView() const { return m_overlayView; }
    const std::shared_ptr<ui::Button>& playbackButton() const { return m_playbackButton; }
    const std::shared_ptr<ui::Button>& beisuButton() const { return m_beisuButton; }
    const std::shared_ptr<ui::Button>& qualityButton() const { return m_qualityButton; }
    const std::shared_ptr<ui::Button>& subtitleButton() const { return m_subtitleButton; }
    const std::shared_ptr<ui::Button>& screenSizeButton() const { return m_screenSizeButton; }
    const std::shared_ptr<DWPlayerMenuView>& beisuView() const { return m_beisuView; }
    const std::shared_ptr<DWPlayerMenuView>& qualityView() const { return m_qualityView; }
    const std::shared_ptr<DWPlayerMenuView>& subtitleView() const { return m_subtitleView; }
    const std::shared_ptr<DWPlayerMenuView>& screenSizeView() const { return m_screenSizeView; }
    const std::shared_ptr<DWTableView>& beisuTable() const { return m_beisuTable; }
    const std::shared_ptr<DWTableView>& qualityTable() const { return m_qualityTable; }
    const std::shared_ptr<DWTableView>& subtitleTable() const { return m_subtitleTable; }
    const std::shared_ptr<DWTableView>& screenSizeTable() const { return m_screenSizeTable; }
    const std::shared_ptr<ui::Slider>& durationSlider() const { return m_durationSlider; }
    const std::shared_ptr<ui::Slider>& volumeSlider() const { return m_volumeSlider; }
    const std::shared_ptr<ui::Label>& currentPlaybackTimeLabel() const { return m_currentPlaybackTimeLabel; }
    const std::shared_ptr<ui::Label>& durationLabel() const { return m_durationLabel; }
    const std::shared_ptr<ui::Label>& videoStatusLabel() const { return m_videoStatusLabel; }
    const std::shared_ptr<ui::Label>& movieSubtitleLabel() const { return m_movieSubtitleLabel; }
    const std::shared_ptr<ui::TapGestureRecognizer>& signelTap() const { return m_signelTap; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Playback.
    void switchQuality(int index);
    void switchBeisu(int index);
    void switchScreenSizeMode(int mode);
    // The reference rectangle less one n-th of each side about its centre, n = 1 / (1 - scaling).
    static ui::Rect getScreentSizeWithRefrenceFrame(ui::Rect frame, float scaling);

    // Controls.
    void handleSignelTap();
    // The answer decides, from the view touched, whether the recogniser takes the tap. Without
    // such a filter, a tap meant for a control could also count as a tap on the video.
    bool gestureRecognizerShouldReceiveTouch(ui::TapGestureRecognizer&, ui::View& touched) override;
    void touchesBegan(const std::vector<ui::Point>& touches) override;
    void touchesMoved(const std::vector<ui::Point>& touches) override;
    void timerHandler();

private:
    // Key for the helpers that serve the menus alike. A further menu needs not only an enumerator
    // but also its own answer from rowsOf and currentRowOf, and its own button, panel, table and
    // row field.
    enum class Menu { Beisu, Quality, Subtitle, ScreenSize };

    void addObserverForMPMoviePlayController();
    // Counterpart of addObserverForMPMoviePlayController. The handlers are members, so a
    // registration that outlived the controller would call into a destroyed object.
    void removeAllObserver();
    void addTimer();
    // m_timer is a shared handle: letting go of it does not end a timer that something else still
    // holds.
    void removeTimer();

    void doForceScreenRotate();
    void loadPlayer();
    void loadHeaderView();
    void loadBackButton();
    void loadFooterView();
    void loadVolumeView();
    void loadVideoStatusLabel();
    void loadBeisuView();
    void reloadBeisuView();
    void loadQualityView();
    void reloadQualityView();
    bool loadMovieSubtitle();
    void loadSubtitleView();
    void loadScreenSizeView();

    void loadPlayUrls();
    void resetViewContent();
    void resetQualityView();
    void resetPlayer();
    void playLocalVideo();

    void moviePlayerDurationAvailable();
    void moviePlayerLoadStateDidChange();
    // Alone of the four player handlers, this one receives the notification itself; the other
    // three have only the current state to go by.
    void moviePlayerPlaybackDidFinish(const core::Notification& notification);
    void moviePlayerPlaybackStateDidChange();
    // The downloaded lesson's file could not play: the application checks it again, and a file found
    // wrong shows its lesson failed, to download again (DWDownloadItems::failRefusedFile).
    void refuseLocalFile();

    void getBackButtonAction();
    void getPlaybackButtonAction();
    void getDurationSliderMoving();
    void getDurationSliderDone();
    void toggleMenu(Menu menu);
    void volumeSliderChanged();

    void hiddenAllView();
    void showBasicViews();
    void hiddenTableViewsExcept(const std::shared_ptr<DWPlayerMenuView>& keep);
    void showStatus(const std::string& text);
    void hideStatus();

    // A menu: its button, box and table, its rows and the row now chosen.
    std::shared_ptr<ui::Button> menuButton(ui::Rect frame, const std::string& title, const char* background,
                                           Menu menu);
    std::shared_ptr<DWTableView> menuTable(ui::Rect frame, const char* identifier, Menu menu);
    std::vector<std::string> rowsOf(Menu menu) const;
    // Returns a reference so that the caller can change the choice as well as read it. It must
    // therefore refer to a member, never to a local, and cannot be const as rowsOf is.
    int& currentRowOf(Menu menu);
    void chooseRow(Menu menu, DWTableView& table, int row);
    // Runs a step later on the loop unless the same control asks again within 0.2 s.
    void debounced(const char* selector, const void* sender, void (DWCustomPlayerViewController::*step)());

    std::string m_videoId;
    std::string m_videoLocalPath;
    std::string m_titleStr;
    std::shared_ptr<services::HostedVideoPlayer> m_player;
    core::Value m_playUrls;
    core::Value m_currentPlayUrl;
    double m_historyPlaybackTime = 0;
    bool m_isRestart = false;
    std::shared_ptr<core::Timer> m_timer;
    bool m_hiddenAll = false;
    int m_hiddenDelaySeconds = 0;
    std::vector<std::string> m_qualityDescription;
    // The quality is held both as text and as a number in the next field, and the speed likewise
    // further down. A change has to keep each pair in step.
    std::string m_currentQuality;
    int m_currentQualityStatus = 0;
    std::vector<std::string> m_beisuArr;
    std::string m_currBeisu;
    int m_currentBeisuStatus = 0;
    // Starts at 1, as the picture size does, while quality and speed start at 0. With rows counted
    // from 0 that is the second row, so reordering the rows means looking at this value again.
    int m_currentSubtitleStatus = 1;
    int m_currentScreenSizeStatus = 1;
    // Empty while no subtitle is loaded, so test it before use. It is held by value, which is why
    // DWMediaSubtitle.h is included and not merely forward declared.
    std::optional<DWMediaSubtitle> m_mediaSubtitle;
    float m_systemVolume = 0;
    ui::Point m_startPoint;
    double m_currentime = 0;
    // Has to change together with the registration; otherwise a repeated add or remove could not
    // be told from the first.
    bool m_observing = false;

    // Members are destroyed in reverse order of declaration, so once the destructor body has run,
    // the view handles from here on are released before the timer and player handles above.
    std::shared_ptr<ui::View> m_landscapeView;
    std::shared_ptr<ui::View> m_videoBackgroundView;
    std::shared_ptr<ui::View> m_overlayView;
    std::shared_ptr<ui::View> m_headerView;
    std::shared_ptr<ui::View> m_footerView;
    std::shared_ptr<ui::Button> m_backButton;
    std::shared_ptr<ui::Button> m_playbackButton;
    std::shared_ptr<ui::Button> m_beisuButton;
    std::shared_ptr<ui::Button> m_qualityButton;
    std::shared_ptr<ui::Button> m_subtitleButton;
    std::shared_ptr<ui::Button> m_screenSizeButton;
    std::shared_ptr<DWPlayerMenuView> m_beisuView;
    std::shared_ptr<DWPlayerMenuView> m_qualityView;
    std::shared_ptr<DWPlayerMenuView> m_subtitleView;
    std::shared_ptr<DWPlayerMenuView> m_screenSizeView;
    std::shared_ptr<DWTableView> m_beisuTable;
    std::shared_ptr<DWTableView> m_qualityTable;
    std::shared_ptr<DWTableView> m_subtitleTable;
    std::shared_ptr<DWTableView> m_screenSizeTable;
    std::shared_ptr<ui::Slider> m_durationSlider;
    std::shared_ptr<ui::Label> m_currentPlaybackTimeLabel;
    std::shared_ptr<ui::Label> m_durationLabel;
    std::shared_ptr<ui::View> m_volumeView;
    std::shared_ptr<ui::Slider> m_volumeSlider;
    std::shared_ptr<ui::Label> m_videoStatusLabel;
    std::shared_ptr<ui::Label> m_movieSubtitleLabel;
    std::shared_ptr<ui::TapGestureRecognizer> m_signelTap;
};
