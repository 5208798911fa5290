/*
 * Declares a table screen that is its own data source, table delegate and cell delegate, so row
 * requests, row taps and the cells' button taps all arrive at one object. Whoever opens it sets
 * the category's count, id and name and the list of categories first, then pushes it. The loaded
 * books lie in one vector, and the table's row count is read straight from it.
 */
#pragma once

#include "client/App/TitleBar.h"
#include "client/ShopMall/View/ShopListViewCell.h"
#include "platform/core/Value.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
// Declarations are enough here, as the header only names these types in references and shared
// pointers.
class Button;
class Control;
} // namespace ui

// The books of one category, page by page. The bar's drop-down switches to another category of the
// mall; a row opens the book's detail, and its buttons put the book into the cart or buy it at once.
class ShopMallListViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ShopListViewCellDelegate {
public:
    static constexpr int kDimmingTag = 5080;
    static constexpr int kDropListTag = 5081;
    static constexpr int kCategoryTagBase = 15090;

    // A row's height and the heights its summary and byline are given.
    struct RowMetrics {
        double height = 0;
        double summary = 0;
        double byline = 0;
    };
    // Static: the heights come from the book's value, without a screen's own state.
    static RowMetrics rowMetrics(const core::Value& book);
    // The icon of the drop-down's entry i.
    static std::string categoryIcon(std::size_t i);

    std::string className() const override { return "ShopMallListViewController"; }

    const std::string& ProBookCount() const { return m_ProBookCount; }
    // The count stays text, just as the mall's main screen hands it over, and is moved into place.
    void setProBookCount(std::string count) { m_ProBookCount = std::move(count); }
    const std::string& ProID() const { return m_ProID; }
    void setProID(std::string id) { m_ProID = std::move(id); }
    const std::string& ProName() const { return m_ProName; }
    void setProName(std::string name) { m_ProName = std::move(name); }
    const core::Value& bookType() const { return m_bookType; }
    // Anything but an array is stored as an empty array, so code that walks the categories finds
    // none instead of a value of the wrong kind.
    void setBookType(core::Value types) {
        m_bookType = types.isArray() ? std::move(types) : core::Value::array();
    }
    const std::vector<core::Value>& tableArray() const { return m_tableArray; }
    long long page() const { return m_page; }
    long long pageCont() const { return m_pageCont; }
    const core::Value& userID() const { return m_userID; }
    const std::string& orderID() const { return m_orderID; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    // The label belongs to the bar; no second pointer to it has to be kept in step.
    const std::shared_ptr<ui::Label>& lab() const { return m_bar.title; }
    const std::shared_ptr<ui::Button>& proSelect() const { return m_proSelect; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void goBack();
    void contentBookList();
    void headerRereshing1();
    void footerRereshing1();
    void createProSelectListView();
    void selectLiveType(ui::Control& sender);
    void removeListView();

    void buttonListActionrow(long long row, long long number) override;

    // Read from the vector at each call, so a change of m_tableArray needs a reload of the table,
    // or the table goes on with the old count.
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(m_tableArray.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void createTableView();
    void setRows(const core::Value& reply);
    void appendRows(const core::Value& reply);

    std::string m_ProBookCount;
    std::string m_ProID;
    std::string m_ProName;
    core::Value m_bookType = core::Value::array();
    std::vector<core::Value> m_tableArray;
    // Starts at 1 while m_pageCont starts at 0, so the two differ until one of them is set.
    long long m_page = 1;
    long long m_pageCont = 0;
    core::Value m_userID;
    std::string m_orderID;
    TitleBar m_bar;
    std::shared_ptr<ui::Button> m_proSelect;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::RefreshControl> m_header;
    std::shared_ptr<ui::RefreshControl> m_footer;
};
