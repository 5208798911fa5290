#pragma once

#include "client/Found/Model/ClassLiveModel.h"
#include "client/Found/View/FoundTopBar.h"
#include "platform/core/Value.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class Control;
} // namespace ui

// The courses of one category ("全部": every category), page by page. A strip of category buttons
// under the bar narrows the list: the top-level categories until one is chosen, then the
// subcategories of the chosen one. The bar's drop-down button opens every category with its course
// count; a row opens the course's detail.
class ClassRecomViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    static constexpr int kTopLevelTagBase = 200;
    static constexpr double kStripHeight = 40;

    // Where the buttons of a strip go: their frames in order and the strip's content width.
    struct StripLayout {
        std::vector<ui::Rect> frames;
        double contentWidth = 0;
    };
    // subcategory: the strip of the chosen category's subcategories; else the top-level strip.
    static StripLayout layoutStrip(const std::vector<std::string>& titles, bool subcategory);

    std::string className() const override { return "ClassRecomViewController"; }

    const std::string& titleH() const { return m_titleH; }
    void setTitleH(std::string title) { m_titleH = std::move(title); }
    const std::string& CTIT() const { return m_CTIT; }
    void setCTIT(std::string id) { m_CTIT = std::move(id); }
    bool refresh() const { return m_refresh; }
    void setRefresh(bool refresh) { m_refresh = refresh; }
    long long indexP() const { return m_indexP; }
    void setIndexP(long long index) { m_indexP = index; }
    long long top() const { return m_top; }
    long long page() const { return m_page; }
    const std::vector<std::shared_ptr<ClassLiveModel>>& tableArray() const { return m_tableArray; }
    const core::Value& allClassArray() const { return m_allClassArray; }
    const core::Value& SecondArray() const { return m_SecondArray; }
    const core::Value& bigAllClassArray() const { return m_bigAllClassArray; }
    const std::vector<std::shared_ptr<ui::Button>>& classButtonArray() const { return m_classButtonArray; }
    const std::shared_ptr<ui::ScrollView>& scroll() const { return m_scroll; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    double smallScorllContentOffsetX() const { return m_smallScorllContentOffsetX; }
    const std::shared_ptr<ui::Label>& lab() const { return m_bar.title; }
    // The pull-down header and pull-up footer, when installed.
    const std::shared_ptr<ui::RefreshControl>& header() const { return m_header; }
    const std::shared_ptr<ui::RefreshControl>& footer() const { return m_footer; }
    bool hasPullControls() const { return m_header && m_footer; }

    // The openers' one operation: asks for the subcategories of CTIT and rebuilds the strip with them.
    void connectClass();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Taps.
    void firstAction(ui::Control& sender);
    void qiehuan(ui::Control& sender);
    void xiaLaBtn();
    void goBack();
    // Pulls.
    void headerRereshing1();
    void footerRereshing1();

    // Table.
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(m_tableArray.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void inNav();
    void loadFirstPage();
    void getAllClass();
    void getBigAllClass();
    void createTableView();
    void CreateScrollView();
    void reloadTable();
    // Appends the rows of a reply; a first page also sets `page` from each row's ClassMaxPage.
    void appendRows(const core::Value& reply, bool firstPage);
    void selectTopLevel(int tag);
    void endFooterRefreshing();
    void endHeaderRefreshing();
    static void showNoCourses();

    std::string m_titleH;
    std::string m_CTIT;
    bool m_refresh = false;
    long long m_top = 1;
    long long m_page = 0;
    long long m_indexP = 1000000000;
    std::vector<std::shared_ptr<ClassLiveModel>> m_tableArray;
    core::Value m_allClassArray = core::Value::array();
    core::Value m_SecondArray = core::Value::array();
    core::Value m_bigAllClassArray = core::Value::array();
    std::vector<std::shared_ptr<ui::Button>> m_classButtonArray;
    std::shared_ptr<ui::ScrollView> m_scroll;
    std::shared_ptr<ui::TableView> m_tableView;
    double m_smallScorllContentOffsetX = 0;
    FoundTopBar m_bar;
    std::shared_ptr<ui::Button> m_dropButton;
    std::shared_ptr<ui::RefreshControl> m_header;
    std::shared_ptr<ui::RefreshControl> m_footer;
};
