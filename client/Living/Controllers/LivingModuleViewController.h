#pragma once

#include "client/Found/View/FoundTopBar.h"
#include "client/Living/Model/LiveTicker.h"
#include "client/Living/View/LivingModuleTableViewCell.h"
#include "platform/core/ParamText.h"
#include "platform/core/Value.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <set>
#include <string>

// The lives of one product line, page by page, each with its countdown and stage button. The title is
// a switcher over all product lines. Booking goes to the server at once; joining and replays open the
// live's page titled with the line's name; a row and "查看详情" open the detail.
class LivingModuleViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public LivingModuleTableViewCellDelegate {
public:
    static constexpr int kDimTag = 5080;
    static constexpr int kListTag = 5081;
    static constexpr int kLineTagBase = 5090;

    std::string className() const override { return "LivingModuleViewController"; }

    const std::string& proID() const { return m_proID; }
    void setProID(std::string id) { m_proID = std::move(id); }
    const std::string& proName() const { return m_proName; }
    void setProName(std::string name) { m_proName = std::move(name); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Taps and pulls.
    void goBack();
    void getProListContent();
    void removeListView();
    void selectLiveType(ui::Control& sender);
    void headerRereshing1();
    void footerRereshing1();
    void buttonActionWithSection(std::int64_t section, std::int64_t row, int number,
                                 const std::string& title) override;
    // The one-second refresh of the visible rows.
    void getDisLiveTime();

    // Table.
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(m_liveArray.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return LivingModuleTableViewCell::kHeight;
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    const std::shared_ptr<ui::Label>& lab() const { return m_bar.title; }
    const std::shared_ptr<ui::Button>& proSelect() const { return m_proSelect; }
    const std::shared_ptr<ui::TableView>& liveTable() const { return m_liveTable; }
    const core::Value& liveArray() const { return m_liveArray; }
    const core::Value& liveType() const { return m_liveType; }
    const core::OptText& userID() const { return m_userID; }
    const std::string& liveID() const { return m_liveID; }
    long long maxPage() const { return m_maxPage; }
    long long page() const { return m_page; }
    const std::shared_ptr<core::Timer>& livingTimer() const { return m_ticker.timer(); }
    const std::shared_ptr<ui::RefreshControl>& header() const { return m_header; }
    const std::shared_ptr<ui::RefreshControl>& footer() const { return m_footer; }

    // The date line of a live: "MM/dd HH:mm-HH:mm" from its begin and end texts, or
    // "MM/dd HH:mm-" and "MM/dd HH:mm" on two lines for a live that ends on another day.
    static std::string dateLine(const std::string& begin, const std::string& end);

private:
    enum class Load { First, FullReload, PullDown, PullUp };
    void getContent();
    void reGetContent();
    void load(Load kind);
    void takeReply(Load kind, const std::string& proID, unsigned generation, long long page,
                   const core::Value& reply);
    void createLiveTable();
    void setupRefresh();
    void createProSelectListView();
    void orderTheClass();
    void openDetail(const core::Value& live);

    std::string m_proID;
    std::string m_proName;
    core::Value m_liveArray = core::Value::array();
    core::Value m_liveType = core::Value::array();
    core::OptText m_userID;
    std::string m_liveID;
    // The lives whose booking is on its way: a tap meanwhile books nothing more (one request, one alert).
    std::set<std::string> m_booking;
    long long m_maxPage = 0;
    long long m_page = 1;
    // Counts the page-1 loads: a page appended by a pull up belongs to the list of the load before it.
    unsigned m_generation = 0;

    FoundTopBar m_bar;
    std::shared_ptr<ui::ImageView> m_dropIcon;
    std::shared_ptr<ui::Button> m_proSelect;
    std::shared_ptr<ui::TableView> m_liveTable;
    LiveTicker m_ticker;
    std::shared_ptr<ui::RefreshControl> m_header;
    std::shared_ptr<ui::RefreshControl> m_footer;
};
