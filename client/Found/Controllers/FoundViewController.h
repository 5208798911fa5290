#pragma once

#include "client/Found/View/ZYFood.h"
#include "platform/core/Timer.h"
#include "platform/core/Value.h"
#include "platform/net/UrlConnection.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The discovery home, root of the "发现" tab: a banner carousel, the exam-category tiles, the entry
// tiles under the school's brand line and the school's latest news. It asks for its content once,
// when its view loads; the screen is built when the banner reply comes (or fails: then it is built
// as for a reply without banners, so categories, entries and news stay reachable).
class FoundViewController : public ui::ViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public net::UrlConnectionDelegate {
public:
    static constexpr int kBannerTagBase = 10086;
    static constexpr int kCourseTileTag = 222;
    static constexpr int kLiveTileTag = 223;
    static constexpr int kQuestionBankTag = 224;
    static constexpr int kBookTileTag = 225;
    static constexpr int kVersionTapsShown = 27;
    static constexpr double kCarouselInterval = 5;

    FoundViewController();
    std::string className() const override { return "FoundViewController"; }

    // The news list address: the service base, then the path and query, escaped for a URL.
    static std::string newsListAddress();
    // The carousel's page counter: one for the whole process, shared by every hub.
    static int& pageCounter();
    // The bundle version shown by the hidden version button.
    static std::string getCurrentLocalVersion();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Taps.
    void button(ui::Control& sender);
    void moreShow();
    void custombuttonAction(ui::Control& sender);
    void banner(ui::Control& sender);
    void pageControlMove();
    void versonButton();
    // The carousel timer's tick.
    void jump();

    // Table.
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Carousel.
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;
    // News list connection.
    void didReceiveResponse(net::UrlConnection&, const net::HttpResponse&) override;
    void didReceiveData(net::UrlConnection&, std::string_view chunk) override;
    void connectionDidFinishLoading(net::UrlConnection&) override;
    void didFailWithError(net::UrlConnection&, const std::string& error) override;

    const std::vector<std::string>& moreArray() const { return m_moreArray; }
    const std::vector<std::string>& headImageArray() const { return m_headImageArray; }
    const std::vector<std::string>& headUrlArray() const { return m_headUrlArray; }
    const std::vector<std::shared_ptr<ZYFood>>& breakfastMenu() const { return m_breakfastMenu; }
    const core::Value& classArray() const { return m_classArray; }
    bool isOpen() const { return m_isOpen; }
    int versonTag() const { return m_versonTag; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<ui::View>& headerView() const { return m_headerView; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<ui::PageControl>& control() const { return m_control; }
    const std::shared_ptr<ui::View>& bigView() const { return m_bigView; }
    const std::shared_ptr<core::Timer>& timer() const { return m_timer; }

private:
    void getHeadImage();
    void getClass();
    void getRequest();
    void buildScreen();
    void initTableView();
    void initScrollview();
    void initBtnView();
    void initClss();
    void startTimer();
    double headerHeight() const;
    void addEntryTiles(ui::View& panel, double top);

    std::vector<std::string> m_moreArray;
    std::vector<std::string> m_buttonArray;
    std::vector<std::string> m_hidViewArray;
    std::vector<std::string> m_headImageArray;
    std::vector<std::string> m_headUrlArray;
    std::vector<std::shared_ptr<ZYFood>> m_breakfastMenu;
    core::Value m_classArray;
    bool m_isOpen = false;
    int m_versonTag = 0;
    std::string m_mutableData;
    std::shared_ptr<net::UrlConnection> m_connection;

    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::View> m_headerView;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::PageControl> m_control;
    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::Button> m_imageButton;
    std::shared_ptr<ui::View> m_btnView;
    std::shared_ptr<ui::View> m_bigView;
    std::shared_ptr<core::Timer> m_timer;
};
