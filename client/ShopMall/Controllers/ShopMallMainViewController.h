/*
 * Declares a screen that feeds its own table and also receives the button taps of its hot-seller
 * cells. Its state falls into three groups: the data from the server, the paging numbers, and
 * pointers to the views built from them. The view pointers stay null until the loading methods
 * have filled the data, so code that may run earlier has to test them. Getters for strings, lists
 * and views return references to the members, valid only as long as the screen lives.
 */
#pragma once

#include "client/App/TitleBar.h"
#include "client/ShopMall/View/ShopSellingViewCell.h"
#include "platform/core/Value.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class Control;
class ImageView;
} // namespace ui

// The book mall: under the bar a banner and the grid of book categories (two rows, expandable), the
// three newest books and the hot sellers page by page, each of them to be put into the cart or bought
// at once. The bar's menu leads to the cart and the orders. Everything is loaded once per screen, one
// request after the other.
class ShopMallMainViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ShopSellingViewCellDelegate {
public:
    // The menu's views are found in the root view by these tags, so they must not clash with tags
    // of other views there.
    static constexpr int kMenuBackdropTag = 5009;
    static constexpr int kMenuPanelTag = 5010;
    // Given to the menu panel for its two entries; the tap handler gets them back and picks the
    // screen to open.
    static constexpr int kMenuCartTag = 5020;
    static constexpr int kMenuOrdersTag = 5021;
    // Categories shown while the grid is collapsed.
    static constexpr int kCollapsedCategories = 8;

    std::string className() const override { return "ShopMallMainViewController"; }

    const std::string& labName() const { return m_labName; }
    // Only stored; the bar shows it when the view loads.
    void setLabName(std::string name) { m_labName = std::move(name); }
    const core::Value& userID() const { return m_userID; }
    const std::string& headImgUrl() const { return m_headImgUrl; }
    const core::Value& NewListArray() const { return m_NewListArray; }
    const core::Value& proArray() const { return m_proArray; }
    const std::vector<core::Value>& hotListArray() const { return m_hotListArray; }
    long long line() const { return m_line; }
    long long page() const { return m_page; }
    long long pageCount() const { return m_pageCount; }
    const std::string& orderID() const { return m_orderID; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<ui::View>& headView() const { return m_headView; }
    const std::shared_ptr<ui::View>& proView() const { return m_proView; }
    const std::vector<std::shared_ptr<ui::Button>>& categoryButtons() const { return m_categoryButtons; }
    // Shares its name with the tap handler; the call without an argument is the getter.
    const std::shared_ptr<ui::Button>& moreButton() const { return m_moreButton; }
    const std::shared_ptr<ui::Button>& PackButton() const { return m_PackButton; }
    const std::shared_ptr<ui::Label>& lab() const { return m_bar.title; }
    const std::shared_ptr<ui::RefreshControl>& header() const { return m_header; }
    const std::shared_ptr<ui::RefreshControl>& footer() const { return m_footer; }

    // The height of a hot-seller row with this title as the server sends it.
    static double hotRowHeight(const core::Value& title);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Taps.
    void moreButton(ui::Control& sender);
    void packButton(ui::Control& sender);
    void liebiao(ui::Control& sender);
    void leftbuttonAction();
    void centerbuttonAction();
    void reightbuttonAction();
    void createMoreList();
    void removeListView();
    void goBack();
    // Pulls.
    void headerRereshing1();
    void footerRereshing1();

    // row is an index into the hot sellers, number tells which button was pressed: 0 for the cart,
    // 1 for buying.
    void buttonActionturnrow(long long row, long long number) override;

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Must equal the height of the view that viewForHeaderInSection builds, whose lines are placed
    // at its lower edge.
    double heightForHeaderInSection(ui::TableView&, int) override { return 40; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void getcontenctBookIndex();
    void getcontenctBookType();
    void getcontenctHotList();
    void createHeadView();
    void createTableView();
    void appendHotBooks(const core::Value& reply);
    void openNewBook(int place);
    void openDetail(const std::string& bookID);
    void addTheShopCart(const std::string& bookID);
    void BuyTheShopCart(const std::string& bookID);
    void push(std::shared_ptr<ui::ViewController> screen);
    void setCategoriesBeyondGridHidden(bool hidden);

    std::string m_labName;
    core::Value m_userID;
    std::string m_headImgUrl;
    // This and m_proArray begin as empty arrays and are only ever assigned arrays, so size and
    // index checks work before the first reply.
    core::Value m_NewListArray = core::Value::array();
    core::Value m_proArray = core::Value::array();
    // A vector, because pages are added one after another; a row number of section 1 is an index
    // into it.
    std::vector<core::Value> m_hotListArray;
    // Rows of four that the categories need, set when they arrive.
    long long m_line = 1;
    // The page last asked for, counted from 1. It runs ahead of the rows shown while a request is
    // under way.
    long long m_page = 1;
    long long m_pageCount = 0;
    // The book of the latest cart or buy tap; the number and type below are set only on the way to
    // the cart.
    std::string m_productID;
    std::string m_productNum;
    std::string m_productType;
    std::string m_orderID;
    TitleBar m_bar;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::View> m_headView;
    std::shared_ptr<ui::ImageView> m_headImg;
    std::shared_ptr<ui::View> m_proView;
    // In the order of m_proArray: a button's position, its tag and its category's index are the
    // same number.
    std::vector<std::shared_ptr<ui::Button>> m_categoryButtons;
    std::shared_ptr<ui::Button> m_moreButton;
    std::shared_ptr<ui::Button> m_moreImgButton;
    // Null until the grid is first expanded and replaced at each further expansion, so a pointer
    // kept elsewhere goes stale.
    std::shared_ptr<ui::Button> m_PackButton;
    // Both pull controls are null until createTableView has run, hence the tests before
    // endRefreshing.
    std::shared_ptr<ui::RefreshControl> m_header;
    std::shared_ptr<ui::RefreshControl> m_footer;
};
