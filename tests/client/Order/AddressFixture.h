/*
 * Shared ground for the address tests: it opens the address list on a fresh navigation stack,
 * finds its cells and taps their views. Tests use the request paths below to count requests, read
 * their parameters or prepare the next answer.
 */
#pragma once

#include "tests/client/ShopMall/ShopFixture.h"

#include "client/Order/Controllers/OrderAdressViewController.h"
#include "client/Order/Controllers/OrderInputAdressViewController.h"

#include <memory>
#include <string>

// The delivery address screens over the stand-in server, student 10001 signed in. His seeded
// addresses are 40001 (北京, the default) and 40002 (上海); his order 50002 has no address of its own.
class AddressTest : public ShopTest {
protected:
    static constexpr const char* kList = "ClassService.asmx/GetShoppingAddress";
    static constexpr const char* kSetDefault = "ClassService.asmx/SetShoppingAddressDefault";
    static constexpr const char* kDelete = "ClassService.asmx/DeleteShoppingAddress";
    static constexpr const char* kSetOrder = "ClassService.asmx/SetOrderAddress";
    static constexpr const char* kAdd = "ClassService.asmx/AddShoppingAddress";
    static constexpr const char* kEdit = "ClassService.asmx/EditShoppingAddress";

    std::shared_ptr<OrderAdressViewController> openList(const std::string& orderAddressID = "") {
        // A plain controller goes underneath, so the list has a screen to return to when it
        // closes.
        show(std::make_shared<ui::ViewController>());
        auto list = std::make_shared<OrderAdressViewController>();
        // Set before the push, so the list knows the order's address when its rows are built.
        list->setOrderAddressID(orderAddressID);
        return push(list);
    }
    // Null when there is no table or no such cell; tests assert on it before reading.
    std::shared_ptr<CustomAddressTableViewCell> cell(const OrderAdressViewController& list, int row) const {
        if (!list.tableView()) return nullptr;
        return std::dynamic_pointer_cast<CustomAddressTableViewCell>(
            list.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)));
    }
    void tapView(const std::shared_ptr<ui::View>& view) {
        // A fatal assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(view);
        ui::query::tap(view);
        settle();
    }
};
