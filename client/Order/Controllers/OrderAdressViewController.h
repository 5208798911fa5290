#pragma once

#include "client/App/BarScreen.h"
#include "client/Order/View/CustomAddressTableViewCell.h"
#include "platform/core/Value.h"
#include "platform/ui/TableView.h"

#include <memory>
#include <string>
#include <vector>

// "选择收货地址": the student's stored delivery addresses. A tap on an address sets it on the order
// being prepared and returns. "管理" shows each row's default choice, "编辑" and "删除"; the default
// chosen stays here until "完成" sends it. "新增地址" opens the form for a new address. The list is
// asked for when the screen loads and on every appearance.
class OrderAdressViewController : public BarScreen,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public CustomAddressTableViewCellDelegate {
public:
    // The flags of defaultArray.
    static constexpr const char* kDefaulted = "defaulted";
    static constexpr const char* kNotDefault = "default";

    OrderAdressViewController() : BarScreen("选择收货地址") {}
    std::string className() const override { return "OrderAdressViewController"; }

    // The address the order has now: its row carries the order's mark.
    const std::string& orderAddressID() const { return m_orderAddressID; }
    void setOrderAddressID(std::string id) { m_orderAddressID = std::move(id); }

    const core::Value& addressArray() const { return m_addressArray; }
    const std::vector<std::string>& defaultArray() const { return m_defaultArray; }
    const std::string& addressID() const { return m_addressID; }
    bool isEdited() const { return m_isEdited; }
    int index() const { return m_index; }
    const core::Value& userID() const { return m_userID; }
    const std::shared_ptr<ui::TableView>& tableView() const { return m_tableView; }
    const std::shared_ptr<ui::Button>& manger() const { return m_manger; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Actions.
    void getAddress();
    void reGetAddress();
    void mangerAdress();
    void finishChange();
    void isMangered();
    void setDefaultAddress();
    void deleteAddress();
    void setaddress();
    void addAddress();

    void buttonActionreturnWithSection(int section, int row, int number) override;

    // Table.
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }

private:
    // Takes a list reply: the rows and their default flags from the server.
    bool takeList(const core::Value& reply);
    // A tap on the bar button: the action its title names.
    void mangerTapped();
    void createTable();
    void reloadTable();
    void toggleDefault(int row);
    void editAddress(int row);
    const core::Value& row(int row) const { return m_addressArray[static_cast<std::size_t>(row)]; }

    std::string m_orderAddressID;
    core::Value m_addressArray = core::Value::array();
    std::vector<std::string> m_defaultArray;
    std::string m_addressID;
    bool m_isEdited = false;
    int m_index = 0;
    core::Value m_userID;
    std::shared_ptr<ui::TableView> m_tableView;
    std::shared_ptr<ui::Button> m_manger;
};
