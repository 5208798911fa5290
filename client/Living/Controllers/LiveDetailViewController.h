#pragma once

#include "client/Found/View/FoundTopBar.h"
#include "platform/core/ParamText.h"
#include "platform/core/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <set>
#include <string>

// One live in a single scrolling table: picture, title and lecturer, times, bookings and places left,
// prices, the stage button (book, enter, replay), the HTML introduction, the lecturer's profile and, as
// the rows, the recommended lives. Every appearance loads the live anew; a recommended live is shown
// in the same screen.
class LiveDetailViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::WebViewDelegate {
public:
    static constexpr const char* kDivWrapper = "<div id='contentdiv'> %@</div>";
    static constexpr const char* kHeightScript = "document.getElementById(\"contentdiv\").offsetHeight";

    std::string className() const override { return "LiveDetailViewController"; }

    const std::string& liveID() const { return m_liveID; }
    void setLiveID(std::string id) { m_liveID = std::move(id); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Taps.
    void leftbutton();
    void playback();
    void fenxiang();
    void DownUrl();
    void dismissAlert(const std::shared_ptr<ui::AlertView>& alert);

    // The introduction page.
    void webViewDidFinishLoad(ui::WebView&) override;

    // Table: the recommended lives.
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(m_tableArray.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 40; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // Where the introduction page stands once it has loaded, for a page of height h under a header
    // block of height headHeight, and the top of the footer.
    struct ContentPlace {
        ui::Rect frame;
        float higeh;
    };
    static ContentPlace contentPlace(double screenHeight, double width, double headHeight, float h);
    // The lecturer introduction's height (at most 200) and the footer's height it asks for.
    static double teacherIntroHeight(const std::string& intro, double width);
    static double footHeight(double introHeight);
    // The clock text of a begin or end time: "9:00", "14:00".
    static std::string clockText(const std::string& time);
    // The introduction as the page loads it.
    static std::string reSizeImageWithHTML(const std::string& html);

    const core::OptText& userID() const { return m_userID; }
    const core::Value& bigDic() const { return m_bigDic; }
    const core::Value& tableArray() const { return m_tableArray; }
    const std::string& LiveProName() const { return m_LiveProName; }
    const std::string& shareTitle() const { return m_shareTitle; }
    const std::string& shareUrl() const { return m_shareUrl; }
    const std::string& BeginS() const { return m_BeginS; }
    const std::string& EndS() const { return m_EndS; }
    float higeh() const { return m_higeh; }
    const std::string& ResultStr() const { return m_ResultStr; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<ui::View>& bigView() const { return m_bigView; }
    const std::shared_ptr<ui::View>& headView() const { return m_headView; }
    const std::shared_ptr<ui::WebView>& contentWeb() const { return m_contentWeb; }
    const std::shared_ptr<ui::View>& footView() const { return m_footView; }
    const std::shared_ptr<ui::Label>& lab() const { return m_bar.title; }
    const std::shared_ptr<ui::Label>& LiveTitle() const { return m_LiveTitle; }
    const std::shared_ptr<ui::Label>& liveTime() const { return m_liveTime; }
    const std::shared_ptr<ui::Label>& periodTime() const { return m_periodTime; }
    const std::shared_ptr<ui::Label>& TeacherIntro() const { return m_TeacherIntro; }
    const std::shared_ptr<ui::Button>& playbackButton() const { return m_playback; }
    const std::shared_ptr<ui::Button>& fenxiangButton() const { return m_fenxiang; }

private:
    void initNav();
    void getContent();
    void againGetContent();
    void takeDetail(const core::Value& reply);
    void createTableView();
    void createHeadView();
    void createContentWeb();
    void createFootView();
    void orderTheClass();

    std::string m_liveID;
    core::OptText m_userID;
    // The lives whose booking is on its way: a tap meanwhile books nothing more (one request, one alert).
    std::set<std::string> m_booking;
    core::Value m_bigDic = core::Value::object();
    core::Value m_teacherDic = core::Value::object();
    core::Value m_tableArray = core::Value::array();
    std::string m_LiveProName;
    std::string m_shareTitle;
    std::string m_sharePic;
    std::string m_shareUrl;
    std::string m_LiveOnUrl;
    std::string m_LivePastUrl;
    std::string m_LiveDownUrl;
    std::string m_LiveContent;
    std::string m_BeginS;
    std::string m_EndS;
    float m_higeh = 0;
    std::string m_ResultState;
    std::string m_ResultStr;

    FoundTopBar m_bar;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::View> m_bigView;
    std::shared_ptr<ui::View> m_headView;
    std::shared_ptr<ui::WebView> m_contentWeb;
    std::shared_ptr<ui::View> m_footView;
    std::shared_ptr<ui::ImageView> m_LivePic;
    std::shared_ptr<ui::ImageView> m_TeacherPic;
    std::shared_ptr<ui::Label> m_LiveTitle;
    std::shared_ptr<ui::Label> m_LiveTeacherName;
    std::shared_ptr<ui::Label> m_liveTime;
    std::shared_ptr<ui::Label> m_periodTime;
    std::shared_ptr<ui::Label> m_alreadyPeople;
    std::shared_ptr<ui::Label> m_RemainPeople;
    std::shared_ptr<ui::Label> m_livePrice;
    std::shared_ptr<ui::Label> m_LiveMoney;
    std::shared_ptr<ui::Label> m_TeacherName;
    std::shared_ptr<ui::Label> m_TeacherProject;
    std::shared_ptr<ui::Label> m_TeacherTeachingClass;
    std::shared_ptr<ui::Label> m_TeacherSatisfaction;
    std::shared_ptr<ui::Label> m_TeacherIntro;
    std::shared_ptr<ui::Button> m_playback;
    std::shared_ptr<ui::Button> m_fenxiang;
    std::shared_ptr<ui::Button> m_shouchang;
    std::shared_ptr<ui::Button> m_DownUrl;
};
