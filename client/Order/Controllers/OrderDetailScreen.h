#pragma once

#include "client/App/BarScreen.h"
#include "platform/core/Value.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>

// What the review of an order and its confirmation show alike: the order number line, a table of the
// products, the amounts, and the box of the delivery address, all filled from the order's detail reply.
// The load of the view fills everything; every appearance asks again and fills only the address box,
// so an address chosen or added on a later screen shows on return. Both screens name their order as the
// one an address is picked for whenever they come on screen.
class OrderDetailScreen : public BarScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kSectionHeaderHeight = 30;
    // The bar's height: the design's 64 points scaled to the screen's height.
    static double barHeight();

    const std::string& orderID() const { return m_orderID; }
    void setOrderID(std::string id) { m_orderID = std::move(id); }
    const core::Value& userID() const { return m_userID; }
    const core::Value& orderArray() const { return m_orderArray; }
    const core::Value& orderProduct() const { return m_orderProduct; }
    const core::Value& orderAddress() const { return m_orderAddress; }
    const std::string& addressID() const { return m_addressID; }
    const std::string& orderNum() const { return m_orderNum; }

    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<ui::Label>& orderNumLabel() const { return m_orderNumLabel; }
    const std::shared_ptr<ui::Label>& moneyLabel() const { return m_moneyLabel; }
    const std::shared_ptr<ui::Label>& freightLabel() const { return m_freightLabel; }
    const std::shared_ptr<ui::Label>& realMoneyLabel() const { return m_realMoneyLabel; }
    // The address box's content area, replaced whenever it is emptied.
    const std::shared_ptr<ui::View>& addressContent() const { return m_addressContent; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Table.
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return kSectionHeaderHeight; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;

protected:
    // Where the parts of the table's header sit.
    struct HeaderShape {
        double numberStrip;  // height of the order number line
        double boxTop;       // top of the address box
        double boxHeight;    // height of the address box
        double contentTop;   // top of the content area inside the box
        double headerHeight; // the whole header
    };

    explicit OrderDetailScreen(std::string title) : BarScreen(std::move(title), 16) {}

    virtual HeaderShape headerShape() const = 0;
    // Adds what the screen puts in the box above the content area (a title strip).
    virtual void decorateAddressBox(ui::View&) {}
    // Adds the screen's buttons to the bottom panel.
    virtual void buildButtons(ui::View& panel) = 0;
    // Shows orderAddress in the (empty) content area.
    virtual void fillAddressBox(ui::View& content) = 0;

    // Asks for the order's detail: the whole order is filled from the reply, or its address alone.
    void requestDetail(bool wholeOrder);
    // Puts a new empty content area in the address box in place of the old one.
    void emptyAddressContent();
    // The four caption and value pairs of the address.
    void showAddressPairs(ui::View& content);

    void setAddressID(std::string id) { m_addressID = std::move(id); }
    double panelHeight() const;
    // The small upright bar in the screens' accent colour that marks a title.
    static std::shared_ptr<ui::View> accentBar(ui::Rect frame);
    static std::shared_ptr<ui::Label> addLabel(ui::View& parent, ui::Rect frame, double fontSize,
                                               std::string text = {});

private:
    void buildHeader();
    void buildPanel();
    void applyDetail(const core::Value& reply, bool wholeOrder);
    void refillAddressBox();

    std::string m_orderID;
    core::Value m_userID;
    core::Value m_orderArray = core::Value::array();
    core::Value m_orderProduct = core::Value::array();
    core::Value m_orderAddress = core::Value::object();
    std::string m_addressID;
    std::string m_orderNum;

    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::View> m_addressBox;
    std::shared_ptr<ui::View> m_addressContent;
    std::shared_ptr<ui::Label> m_orderNumLabel;
    std::shared_ptr<ui::Label> m_moneyLabel;
    std::shared_ptr<ui::Label> m_freightLabel;
    std::shared_ptr<ui::Label> m_realMoneyLabel;
};
