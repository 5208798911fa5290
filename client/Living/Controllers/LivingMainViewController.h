#pragma once

#include "client/Found/View/FoundTopBar.h"
#include "client/Living/Model/LiveTicker.h"
#include "client/Living/View/LiveMainLatestTableViewCell.h"
#include "platform/core/ParamText.h"
#include "platform/core/Value.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <set>
#include <string>

// The live home, "全部直播": the featured live, the grid of product lines (each opening its lives),
// the latest lives with their countdowns and stage buttons, and the past lives. One request fills it;
// it is sent when the screen loads and again on every appearance, so the lists follow bookings made
// anywhere. The header and the grid are built from the first reply that arrives.
class LivingMainViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public LiveMainLatestTableViewCellDelegate {
public:
    static constexpr int kProTagBase = 6090;
    // The grid shows two lines of four until it is expanded.
    static constexpr std::size_t kCollapsedLines = 8;

    std::string className() const override { return "LivingMainViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Taps.
    void goBack();
    void moreProAction();
    void hiddenMorePro();
    void selectLivetype(ui::Control& sender);
    void buttonActionWithSection(std::int64_t section, std::int64_t row, const std::string& title) override;
    // The one-second refresh of the visible latest lives.
    void getDisLiveTime();

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 40; }
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    const core::OptText& userID() const { return m_userID; }
    const std::string& liveID() const { return m_liveID; }
    const core::Value& liveTopDic() const { return m_liveTopDic; }
    const core::Value& liveProArray() const { return m_liveProArray; }
    const core::Value& liveLastArray() const { return m_liveLastArray; }
    const core::Value& liveReViewArray() const { return m_liveReViewArray; }
    const std::shared_ptr<ui::TableView>& liveTable() const { return m_liveTable; }
    const std::shared_ptr<ui::View>& header() const { return m_header; }
    const std::shared_ptr<ui::View>& proView() const { return m_proView; }
    const std::shared_ptr<ui::Button>& moreBtn() const { return m_moreBtn; }
    const std::shared_ptr<ui::Button>& moreImg() const { return m_moreImg; }
    const std::shared_ptr<ui::Button>& hiddenImg() const { return m_hiddenImg; }
    const std::shared_ptr<core::Timer>& livingTimer() const { return m_livingTimer.timer(); }

    // The date of a past live: its begin time up to the first blank, "/" written "-".
    static std::string reviewDate(const std::string& beginTime);

private:
    void getLiveMainContent();
    void reGetLiveMainContent();
    void takeReply(const core::Value& reply);
    void createLiveTable();
    void createHeaderView();
    void orderTheClass();
    void openDetail();

    core::OptText m_userID;
    std::string m_liveID;
    // The lives whose booking is on its way: a tap meanwhile books nothing more (one request, one alert).
    std::set<std::string> m_booking;
    core::Value m_liveTopDic = core::Value::object();
    core::Value m_liveProArray = core::Value::array();
    core::Value m_liveLastArray = core::Value::array();
    core::Value m_liveReViewArray = core::Value::array();

    FoundTopBar m_bar;
    std::shared_ptr<ui::TableView> m_liveTable;
    std::shared_ptr<ui::View> m_header;
    std::shared_ptr<ui::View> m_proView;
    std::shared_ptr<ui::Button> m_moreBtn;
    std::shared_ptr<ui::Button> m_moreImg;
    std::shared_ptr<ui::Button> m_hiddenImg;
    LiveTicker m_livingTimer;
};
