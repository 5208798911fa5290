/*
 * Declares a view controller that is also the data source and delegate interface for a table, so
 * one object answers for rows, heights and headers and holds the reply data behind them. The lists
 * are kept as core::Value members, which the private request methods, the view builders and the
 * table callbacks can all reach, along with the page number, the open flag and the two timers.
 * Public accessors hand that state out as values or read-only references, and from outside only
 * the two CT_ strings have setters. The number of table sections is fixed here at three.
 */
#pragma once

#include "client/Found/View/FoundTopBar.h"
#include "platform/core/Timer.h"
#include "platform/core/Value.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The page of one exam category: a banner carousel and the "每日一题", "每周一讲", "每月一测" tiles with
// the category's subjects under the tile tapped last, then a list of the next live with its running
// countdown, the open classes and the category's news. Its five requests run one after the other when
// the page loads; header and list appear when the last one has answered, and a failure ends the chain.
class TypeViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    // Far above the tile and subject numbers, so a banner tag counted up from here cannot equal
    // one of theirs while those stay below 9001.
    static constexpr int kBannerTagBase = 9001;
    static constexpr int kTileTagBase = 100;
    // The values 50 to 99 lie between this base and the first tile tag; a tag formed as base plus
    // index would meet kDailyTile at index 50.
    static constexpr int kSubjectTagBase = 50;
    // The three tile tags sit at offsets 0, 1 and 2 from kTileTagBase, so 102 minus the base gives
    // 2. They are literals of their own, so a new base must be repeated in them.
    static constexpr int kDailyTile = 100;
    static constexpr int kWeeklyTile = 101;
    static constexpr int kMonthlyTile = 102;

    TypeViewController();
    ~TypeViewController() override;
    std::string className() const override { return "TypeViewController"; }

    // The carousel's page counter, shared by every category page (not the discovery home's).
    static int& pageCounter();
    // The subject panel's height in design points for n subjects.
    static double panelDesignHeight(std::size_t subjects);

    const std::string& CT_Name() const { return m_CT_Name; }
    void setCT_Name(std::string name) { m_CT_Name = std::move(name); }
    const std::string& CT_ID() const { return m_CT_ID; }
    // Only stores the id; calling this on a page that is already loaded starts no request by
    // itself.
    void setCT_ID(std::string id) { m_CT_ID = std::move(id); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Taps.
    void banner(ui::Control& sender);
    void pageControlMove();
    void button(ui::Control& sender);
    void buttonER(ui::Control& sender);
    void goBack();
    void leftImgButtonAction(ui::Control& sender);
    void rightImgButtonAction(ui::Control& sender);
    void moreButtonAction(ui::Control& sender);
    // Timers.
    void jump();
    void getDisLiveTime();
    // Pulls of the news list.
    void headerRereshing1();
    void footerRereshing1();

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    // The section runs from 0 to 2 because the section count above is 3; adding a section means
    // extending the row, height, header and selection callbacks together with that count.
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;

    // The reference follows later changes and is valid only as long as the controller; copy the
    // vector to keep a snapshot.
    const std::vector<std::string>& headImageArray() const { return m_headImageArray; }
    const std::vector<std::string>& headUrlArray() const { return m_headUrlArray; }
    const core::Value& buttonArray() const { return m_buttonArray; }
    const core::Value& liveArray() const { return m_liveArray; }
    const core::Value& classArray() const { return m_classArray; }
    const core::Value& dongTaiArray() const { return m_dongTaiArray; }
    const std::vector<std::string>& customArray() const { return m_customArray; }
    bool isOpen() const { return m_isOpen; }
    int index() const { return m_index; }
    int page() const { return m_page; }
    double headHight() const { return m_headHight; }
    // Copying the returned pointer shares ownership, so the view can outlive the controller. It is
    // null until a view has been assigned.
    const std::shared_ptr<ui::View>& headView() const { return m_headView; }
    const std::shared_ptr<ui::View>& panel() const { return m_panel; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return m_scrollView; }
    const std::shared_ptr<ui::PageControl>& control() const { return m_control; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<core::Timer>& timer() const { return m_timer; }
    const std::shared_ptr<core::Timer>& liveTimer() const { return m_liveTimer; }
    const std::shared_ptr<ui::RefreshControl>& header() const { return m_header; }
    const std::shared_ptr<ui::RefreshControl>& footer() const { return m_footer; }

private:
    using Step = void (TypeViewController::*)();
    // This method and the next four take nothing and return nothing, so each fits Step and can be
    // called through such a pointer as (this->*step)().
    void getConnect();
    void getConnectButton();
    void getLiveTime();
    void getConnectClass();
    void getClassZixun();
    void createHeadView();
    void createTabel();
    void setupRefresh();
    void startTimer();
    void stopTimers();
    void requestNews(bool replacesThenGrows);
    void openClass(std::size_t index);
    // The word class in the parameter declares FirstViewCell on the spot, which spares this header
    // an include; code that uses the cell's members needs its full definition first.
    void configureLiveRow(class FirstViewCell& cell);

    std::string m_CT_Name;
    std::string m_CT_ID;
    std::vector<std::string> m_headImageArray;
    // Nothing in the declaration ties this vector's length to that of m_headImageArray, so check
    // an index against the vector it is used on.
    std::vector<std::string> m_headUrlArray;
    core::Value m_buttonArray;
    core::Value m_liveArray;
    core::Value m_classArray;
    core::Value m_dongTaiArray;
    core::Value m_liveDic;
    std::vector<std::string> m_customArray;
    bool m_isOpen = false;
    int m_index = 0;
    int m_page = 0;
    double m_headHight = 0;

    // Held by value, so it exists as long as the controller does, whereas the shared pointers
    // below start out null.
    FoundTopBar m_bar;
    std::shared_ptr<ui::View> m_headView;
    std::shared_ptr<ui::View> m_panel;
    std::shared_ptr<ui::ScrollView> m_scrollView;
    std::shared_ptr<ui::PageControl> m_control;
    std::shared_ptr<ui::TableView> m_tableView;
    // Members are destroyed in reverse order, so the references to the refresh controls and timers
    // are released before those to the table and the other views.
    std::shared_ptr<core::Timer> m_timer;
    std::shared_ptr<core::Timer> m_liveTimer;
    std::shared_ptr<ui::RefreshControl> m_header;
    std::shared_ptr<ui::RefreshControl> m_footer;
};
