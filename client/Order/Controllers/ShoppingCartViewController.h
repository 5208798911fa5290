#pragma once

#include "client/App/BarScreen.h"
#include "client/Order/View/ShoppingCartTableViewCell.h"
#include "platform/core/Value.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>

// "我的订单": every order of the signed-in student, one section per order, one row per product. An
// unpaid order offers "去付款"; a paid course opens its class, any other paid product the shop. The
// list is read on every appearance; who is not signed in himself gets an empty table and nothing is
// asked of the server.
class ShoppingCartViewController : public BarScreen,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ShoppingCartTableViewCellDelegate {
public:
    static constexpr double kHeaderHeight = 35;
    static constexpr double kFooterHeight = 40;
    // The pay status of an unpaid order; any other counts as paid.
    static constexpr const char* kUnpaid = "wait";

    ShoppingCartViewController() : BarScreen("我的订单") {}
    std::string className() const override { return "ShoppingCartViewController"; }

    const core::Value& shoppingCartArray() const { return m_shoppingCartArray; }
    const core::Value& userID() const { return m_userID; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }

    // A product code beginning with "NL", exactly so, is a course.
    static bool isCourse(const core::Value& productCode);
    // The product name with "&amp;", "&nbsp;" and "<br>" replaced, in that order.
    static std::string productName(const core::Value& name);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // "去付款" of the order whose section the button carries as its tag.
    void payTheOrder(ui::Control& sender);
    void buttonActionWithSection(int section, int row, int number) override;

    // Table.
    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return ShoppingCartTableViewCell::kRowHeight;
    }
    double heightForHeaderInSection(ui::TableView&, int) override { return kHeaderHeight; }
    double heightForFooterInSection(ui::TableView&, int) override { return kFooterHeight; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int section) override;

private:
    void loadOrders();
    const core::Value& order(int section) const {
        return m_shoppingCartArray[static_cast<std::size_t>(section)];
    }
    bool isPaid(int section) const;

    core::Value m_shoppingCartArray = core::Value::array();
    core::Value m_userID;
    std::shared_ptr<ui::TableView> m_tableView;
};
