#include "ServerTestFixture.h"

namespace {

using servertest::ServerTest;

// Student 10003 starts with an empty cart, no orders and no addresses.
constexpr const char* kStudent = "10003";

class StateTest : public ServerTest {
protected:
    nlohmann::json shop(const std::string& method, const std::vector<std::string>& keys,
                        const std::vector<core::OptText>& values) {
        return json(call("ClassService.asmx/" + method, "Student", keys, values, true));
    }
    nlohmann::json cart() { return shop("GetShoppingCartArr", {"StudentID"}, {kStudent}); }
    nlohmann::json addBook(const std::string& book) {
        return shop("AddToShoppingCart", {"StudentID", "ProductID", "ProductNum", "ProductType"},
                    {kStudent, book, "1", "C"});
    }
    nlohmann::json order(const std::string& id) {
        return shop("GetSingleShoppingOrder", {"StudentID", "OrderID"}, {kStudent, id});
    }
    nlohmann::json addresses() { return shop("GetShoppingAddress", {"StudentID"}, {kStudent}); }
    nlohmann::json addAddress(const std::string& name, const std::string& isDefault) {
        return shop(
            "AddShoppingAddress",
            {"StudentID", "SetName", "SetTel", "SetMail", "SetAddress", "SetPostcode", "SetDefault"},
            {kStudent, name, "13700001111", "wf@example.com", "杭州市西湖区文三路90号", "310012", isDefault});
    }
};

TEST_F(StateTest, CartOrderConfirmAndPay) {
    EXPECT_TRUE(cart().empty());
    EXPECT_EQ(addBook("20001")["ResultState"], "1");
    EXPECT_EQ(addBook("20001")["ResultState"], "2") << "a book already in the cart is refused";
    addBook("20002");
    const auto content = cart();
    ASSERT_EQ(content.size(), 1u);
    EXPECT_TRUE(content[0]["ShopingCartClass"].is_null());
    ASSERT_EQ(content[0]["ShopingCartBook"].size(), 2u);
    EXPECT_EQ(json(call("BookService.asmx/GetShopingCartBookNum", "Student", {"StudentID"}, {kStudent},
                        true))["ResultData"],
              "2");

    const std::string ids = std::string(content[0]["ShopingCartBook"][0]["ShopingCartIDB"]) + "," +
                            std::string(content[0]["ShopingCartBook"][1]["ShopingCartIDB"]);
    const std::string orderId = shop("SubmitOrders", {"StudentID", "ShopingCartID", "SystemName"},
                                     {kStudent, ids, "来自iOS"})["ResultState"];
    ASSERT_NE(orderId, "-1");
    EXPECT_TRUE(cart().empty()) << "ordered entries leave the cart";
    const auto made = order(orderId);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]["OrderProducts"].size(), 2u);
    EXPECT_FALSE(made[0]["OrderAddressInfo"].contains("OrderAccAddress"));

    addAddress("王芳", "0");
    const std::string address = addresses()[0]["AddressID"];
    const auto confirmed =
        shop("ConfirmOrder", {"StudentID", "OrderID", "AddressID"}, {kStudent, orderId, address});
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(order(orderId)[0]["OrderAddressInfo"]["OrderAccName"], "王芳");

    const auto isPaid = [&] {
        for (const auto& row : shop("GetAllShoppingOrder", {"StudentID"}, {kStudent}))
            if (row["OrderID"] == orderId) return row["OrderPayStatus"] != "wait";
        return false;
    };
    EXPECT_FALSE(isPaid());
    shop("SetOrderOKByOrderNum", {"OrderNum"}, {std::string(confirmed[0]["OrderNum"])});
    EXPECT_TRUE(isPaid());
}

// Buy now: "book.count" from the book screens, a bare class type id from the course detail.
TEST_F(StateTest, BuyNowMakesNewOrders) {
    const auto buy = [&](const std::string& product) {
        return std::string(shop("SubmitBuy", {"StudentID", "ProductID", "SystemName"},
                                {kStudent, product, "来自iOS"})["ResultState"]);
    };
    const std::string books = buy("20005.3");
    const auto bookOrder = order(books);
    ASSERT_EQ(bookOrder.size(), 1u);
    EXPECT_EQ(bookOrder[0]["OrderProducts"][0]["ProductNum"], "3");
    const std::string course = buy("61001");
    EXPECT_NE(course, books);
    const std::string code = order(course)[0]["OrderProducts"][0]["ProductCode"];
    EXPECT_EQ(code.substr(0, 2), "NL");
    EXPECT_EQ(buy("99999.1"), "-1");
}

TEST_F(StateTest, OneDefaultAddressAtATime) {
    const auto defaults = [&] {
        std::vector<std::string> names;
        for (const auto& row : addresses())
            if (row["SetDefault"] == "1") names.push_back(row["SetName"]);
        return names;
    };
    addAddress("甲", "0");
    EXPECT_EQ(defaults(), std::vector<std::string>{"甲"}) << "a first address becomes the default";
    addAddress("乙", "1");
    EXPECT_EQ(defaults(), std::vector<std::string>{"乙"});
    EXPECT_EQ(addAddress("", "0")["ResultState"], "0");
    std::string second;
    for (const auto& row : addresses())
        if (row["SetName"] == "乙") second = row["AddressID"];
    EXPECT_EQ(shop("DeleteShoppingAddress", {"StudentID", "AddressID"}, {kStudent, second})["ResultState"],
              "1");
    EXPECT_EQ(defaults(), std::vector<std::string>{"甲"});
    EXPECT_EQ(shop("DeleteShoppingAddress", {"StudentID", "AddressID"}, {"10001", second})["ResultState"],
              "0");
}

// Lives stand in their stages against the server's clock; a booking always says why.
TEST_F(StateTest, LiveBookingByStage) {
    school().setNow(1718000000);
    const auto book = [&](const std::string& live) {
        return json(
            call("LiveService.asmx/SetLiveBook", "Student", {"StudentID", "LiveID"}, {kStudent, live}, true));
    };
    const auto ahead = book("8001");
    EXPECT_EQ(ahead["ResultState"], "1");
    EXPECT_EQ(book("8001")["ResultState"], "0");
    const auto onAir = book("8003");
    EXPECT_EQ(onAir["ResultState"], "-1");
    EXPECT_FALSE(std::string(onAir["ResultStr"]).empty());
    const auto detail = json(call("LiveService.asmx/GetLiveDetails", "Student", {"StudentID", "LiveID"},
                                  {kStudent, "8001"}, true));
    EXPECT_EQ(detail["LiveIsBook"], "1");
    // 8001 starts two days and 19 hours after now (2024-06-10 14:13:20 in China time).
    EXPECT_EQ(detail["LiveBeginTime"], "2024/06/13 09:13:20");
    const auto page = json(call("LiveService.asmx/GetLiveListByPage", "Student",
                                {"StudentID", "ProID", "Page"}, {kStudent, "14", "9"}, true));
    EXPECT_TRUE(page["LiveList"].empty());
    EXPECT_EQ(page["PageCount"], "2");
}

TEST_F(StateTest, ProfileContactAndPassword) {
    const auto personal = [&](const std::string& method, const std::vector<std::string>& keys,
                              const std::vector<core::OptText>& values) {
        return json(call("StudentWebService.asmx/" + method, "Student", keys, values, true));
    };
    EXPECT_EQ(personal("SetUserPassword", {"StudentID", "OldPassword", "NewPassword"},
                       {kStudent, "nope", "x1"})["ResultState"],
              "-1");
    EXPECT_EQ(personal("SetUserPassword", {"StudentID", "OldPassword", "NewPassword"},
                       {kStudent, "wf888888", "wf999999"})["ResultState"],
              "1");
    EXPECT_EQ(personal("SetUserPhone", {"StudentID", "Password", "NewPhone"},
                       {kStudent, "wf888888", "13600000000"})["ResultState"],
              "0");
    EXPECT_EQ(personal("SetUserPhone", {"StudentID", "Password", "NewPhone"},
                       {kStudent, "wf999999", "13800138000"})["ResultState"],
              "-2")
        << "a number another student uses";
    personal("SetUserPhone", {"StudentID", "Password", "NewPhone"}, {kStudent, "wf999999", "13600000000"});
    personal("SetUserProject", {"StudentID", "NewProIDs"}, {kStudent, "14,40,999"});
    personal("SetUserEducation", {"StudentID", "NewEducation"}, {kStudent, "4"});
    const auto info = personal("GetUserMainInfo", {"StudentID"}, {kStudent})["ResultData"];
    EXPECT_EQ(info["S_Telephone"], "13600000000");
    EXPECT_EQ(info["ProCount"], "2");
    EXPECT_EQ(info["S_Education"], "硕士");

    // The phone message is signed over the number itself and hands back its code.
    school().setVerificationCode("246810");
    const auto sent =
        json(post("StudentWebService.asmx/SendCheckMsgNomal",
                  {{"Mobile", "13511112222"}, {"MD5code", core::requestSignature("13511112222")}}));
    EXPECT_EQ(sent["ResultState"], "1");
    EXPECT_EQ(sent["ResultStr"], "246810");
    const auto taken =
        json(post("StudentWebService.asmx/SendCheckMsgNomal",
                  {{"Mobile", "13600000000"}, {"MD5code", core::requestSignature("13600000000")}}));
    EXPECT_EQ(taken["ResultState"], "0");
}

} // namespace
