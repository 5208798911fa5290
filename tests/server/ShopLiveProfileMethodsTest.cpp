/*
 * Drives the school server's HTTP services and checks the state they keep from one call to the
 * next: cart, orders, payments, addresses, live bookings, profile and the book mall. The fixtures
 * wrap the service calls so that a test works on parsed JSON. Results chain: an id read from one
 * answer (a cart row, an address, an order number) feeds the next request, so the order of the
 * calls inside a test matters. Payment tests set the merchant's public key first, then post signed
 * notices to "/" and read back whether the order counts as paid.
 */
#include "ServerTestFixture.h"

#include "client/Order/Model/OrderSigner.h"
#include "client/Order/Model/PaymentOrder.h"

#include <algorithm>
#include <cmath>

namespace {

using servertest::ServerTest;

// Student 10003 starts with an empty cart, no orders and no addresses.
constexpr const char* kStudent = "10003";

class StateTest : public ServerTest {
protected:
    // Keys and values pair up by position, so both lists need the same length and order; a value
    // out of place is sent under another field's name.
    nlohmann::json shop(const std::string& method, const std::vector<std::string>& keys,
                        const std::vector<core::OptText>& values) {
        return json(call("ClassService.asmx/" + method, "Student", keys, values, true));
    }
    nlohmann::json cart() { return shop("GetShoppingCartArr", {"StudentID"}, {kStudent}); }
    // The count is fixed at one copy. Tests that need another number call AddToShoppingCart
    // themselves.
    nlohmann::json addBook(const std::string& book) {
        return shop("AddToShoppingCart", {"StudentID", "ProductID", "ProductNum", "ProductType"},
                    {kStudent, book, "1", "C"});
    }
    nlohmann::json order(const std::string& id) {
        return shop("GetSingleShoppingOrder", {"StudentID", "OrderID"}, {kStudent, id});
    }
    nlohmann::json addresses() { return shop("GetShoppingAddress", {"StudentID"}, {kStudent}); }
    // Name and default flag vary while phone, mail and the rest stay the same, so tests tell the
    // rows apart by SetName.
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

    // SubmitOrders takes the ids of cart rows joined by commas, not product ids, so they are read
    // back from the cart. The conversion to std::string is needed because a JSON value has no `+`
    // with text.
    const std::string ids = std::string(content[0]["ShopingCartBook"][0]["ShopingCartIDB"]) + "," +
                            std::string(content[0]["ShopingCartBook"][1]["ShopingCartIDB"]);
    // On success ResultState carries the new order's id, on refusal "-1". The assert below stops
    // the test there, since the later steps all work on that order.
    const std::string orderId = shop("SubmitOrders", {"StudentID", "ShopingCartID", "SystemName"},
                                     {kStudent, ids, "来自iOS"})["ResultState"];
    ASSERT_NE(orderId, "-1");
    EXPECT_TRUE(cart().empty()) << "ordered entries leave the cart";
    const auto made = order(orderId);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]["OrderProducts"].size(), 2u);
    // This has to be checked before an address is added: an order without its own address shows
    // one of the student's as soon as there is one.
    EXPECT_FALSE(made[0]["OrderAddressInfo"].contains("OrderAccAddress"));

    addAddress("王芳", "0");
    // Index 0 is enough here because the student has exactly the one address just added.
    const std::string address = addresses()[0]["AddressID"];
    const auto confirmed =
        shop("ConfirmOrder", {"StudentID", "OrderID", "AddressID"}, {kStudent, orderId, address});
    // The one row returned also supplies OrderNum and OrderRealMoney, which the payment steps
    // below put into the notice.
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(order(orderId)[0]["OrderAddressInfo"]["OrderAccName"], "王芳");

    // Reads the state from the order list, where any status but "wait" counts as paid. An order
    // missing from the list gives false too, so the final EXPECT_TRUE is what proves that the row
    // was found.
    const auto isPaid = [&] {
        for (const auto& row : shop("GetAllShoppingOrder", {"StudentID"}, {kStudent}))
            if (row["OrderID"] == orderId) return row["OrderPayStatus"] != "wait";
        return false;
    };
    EXPECT_FALSE(isPaid());
    const std::string orderNum = confirmed[0]["OrderNum"];
    // Asks with the order number alone, as the client does after paying. The answer is "0" while
    // no valid notice has come and "1" once one has.
    const auto setPaid = [&] {
        return shop("SetOrderOKByOrderNum", {"OrderNum"}, {orderNum})["ResultState"];
    };
    EXPECT_EQ(setPaid(), "0") << "the client's word alone pays nothing";
    EXPECT_FALSE(isPaid());

    // The provider's notice: the signed order text, believed only with the merchant's key and the
    // order's own amount.
    const auto merchant = *MerchantKeyPair::generate();
    const auto stranger = *MerchantKeyPair::generate();
    // Must come before the first notice, as this is the key the server checks signatures with. The
    // stranger's pair is not registered.
    school().setMerchantPublicKey(merchant.publicPem);
    // Builds the order text, signs it with `key` and posts both. A failed signing sends an empty
    // signature, and a missing reply gives "", which matches neither "fail" nor "success", so a
    // lost connection can't pass for a refusal. The quotes and the & in the subject check that
    // such characters survive the trip.
    const auto notice = [&](const std::string& fee, const std::string& key) {
        PaymentOrder payment{.outTradeNo = orderNum, .subject = "书 \"两本\" & 邮费", .totalFee = fee};
        AppConfig::Merchant config = AppConfig::merchant();
        const std::string text = payment.text(config);
        const std::string body = PaymentOrder::signedText(text, OrderSigner::sign(text, key).value_or(""));
        auto reply = m_client->Post("/", body, "text/plain");
        return reply ? reply->body : std::string();
    };
    const std::string fee = confirmed[0]["OrderRealMoney"];
    // One thing is wrong at a time: here the fee is right and the key is not, below the key is
    // right and the fee is not.
    EXPECT_EQ(notice(fee, stranger.privateKey), "fail");
    // Picks an amount that differs from the fee whatever the fee is: "2.00" when it is "1.00",
    // otherwise "1.00".
    EXPECT_EQ(notice(fee == "1.00" ? "2.00" : "1.00", merchant.privateKey), "fail");
    EXPECT_FALSE(isPaid());
    EXPECT_EQ(notice(fee, merchant.privateKey), "success");
    EXPECT_TRUE(isPaid());
    EXPECT_EQ(setPaid(), "1");
}

// Amounts are kept to the cent: the fee of a notice is compared by its value, not its spelling, and
// a fee a cent off is refused.
TEST_F(StateTest, ANoticePaysTheOrdersAmountToTheCent) {
    const auto merchant = *MerchantKeyPair::generate();
    school().setMerchantPublicKey(merchant.publicPem);
    // The key is right in every notice here, so the answer depends on the order number and the fee
    // alone.
    const auto notice = [&](const std::string& orderNum, const std::string& fee) {
        PaymentOrder payment{.outTradeNo = orderNum, .subject = "课程", .totalFee = fee};
        const std::string text = payment.text(AppConfig::merchant());
        auto reply = m_client->Post(
            "/", PaymentOrder::signedText(text, *OrderSigner::sign(text, merchant.privateKey)), "text/plain");
        return reply ? reply->body : std::string();
    };
    // The fee a cent short goes first, while the order is still unpaid, so its refusal can't come
    // from an earlier payment.
    EXPECT_EQ(notice("VT202406031105450004", "1234567.88"), "fail");
    EXPECT_EQ(notice("VT202406031105450004", "1234567.89"), "success");
    EXPECT_EQ(notice("VT202406021420080003", "12.50"), "success") << "the order's amount is \"12.5\"";

    // Three copies at 33.80 and the freight of a small parcel.
    const std::string orderId = shop("SubmitBuy", {"StudentID", "ProductID", "SystemName"},
                                     {kStudent, "20003.3", "来自iOS"})["ResultState"];
    const auto made = order(orderId);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]["OrderProducts"][0]["ProductMoney"], "101.40");
    EXPECT_EQ(made[0]["OrderFreight"], "0.00");
    EXPECT_EQ(made[0]["OrderRealMoney"], "101.40");
}

// A notice is one order: a signed text that names a key twice (an amount or an order number smuggled in
// beside the real one) or that is not key="value" pairs is refused, whichever copy is right, and pays
// nothing; the refusal says why.
TEST_F(StateTest, ANoticeThatNamesAKeyTwiceIsRefused) {
    const auto merchant = *MerchantKeyPair::generate();
    school().setMerchantPublicKey(merchant.publicPem);
    const std::string orderNum = "VT202406021420080003";
    // Signs whatever text it gets with the registered key, so a refusal comes from the text's form
    // and not from a bad signature. The log is read right after the post, so its last entry is
    // this notice, and its refusal is returned beside the reply.
    const auto notice = [&](const std::string& text) {
        auto reply = m_client->Post(
            "/", PaymentOrder::signedText(text, *OrderSigner::sign(text, merchant.privateKey)), "text/plain");
        const auto log = school().requestLog();
        return std::pair(reply ? reply->body : std::string(),
                         log.empty() ? std::string() : log.back().refusal);
    };
    // The question itself doesn't pay the order, so it can be asked between notices without
    // changing the outcome.
    const auto isPaid = [&] {
        return shop("SetOrderOKByOrderNum", {"OrderNum"}, {orderNum})["ResultState"] == "1";
    };
    // A valid text for the full amount. The cases below add to it, and at the end it is sent
    // unchanged.
    const std::string order =
        PaymentOrder{.outTradeNo = orderNum, .subject = "课程", .totalFee = "12.50"}.text(
            AppConfig::merchant());
    // The first case repeats the very same amount: even equal copies are refused. The sign case
    // adds one signature to the text and `signedText` brings the other. In the last, `x` has no
    // value at all.
    const std::pair<std::string, const char*> refused[] = {
        {order + "&total_fee=\"12.50\"", "total_fee comes twice"},
        {"total_fee=\"0.01\"&" + order, "total_fee comes twice"},
        {order + "&out_trade_no=\"VT202406031105450004\"", "out_trade_no comes twice"},
        {order + "&notify_url=\"http://127.0.0.1:9/\"", "notify_url comes twice"},
        {order + "&sign=\"x\"", "sign comes twice"},
        {order + "&x&y=\"1\"", "not key=\"value\" pairs"},
    };
    // Reply and reason are compared as one pair, so a text refused for some other reason fails the
    // test as well.
    for (const auto& [text, reason] : refused)
        EXPECT_EQ(notice(text),
                  std::pair(std::string("fail"), "payment notice refused: " + std::string(reason)))
            << text;
    // One check after the loop covers all the refused texts. The plain text then succeeds, which
    // shows that the order could be paid and that the additions caused the refusals.
    EXPECT_FALSE(isPaid());
    EXPECT_EQ(notice(order).first, "success");
    EXPECT_TRUE(isPaid());
}

// Buy now: "book.count" from the book screens, a bare class type id from the course detail.
TEST_F(StateTest, BuyNowMakesNewOrders) {
    // Returns ResultState, which is the new order's id or "-1" when no order is made.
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
    // The course id has no ".count" part and still makes an order. Its product code starts with
    // "NL".
    const std::string code = order(course)[0]["OrderProducts"][0]["ProductCode"];
    EXPECT_EQ(code.substr(0, 2), "NL");
    // The count is valid here, so the refusal is due to the unknown product. The loop below turns
    // this round: a known book with a count that is zero, empty, negative or not a number.
    EXPECT_EQ(buy("99999.1"), "-1");
    for (const char* none : {"20005.0", "20005.", "20005.-2", "20005.x"})
        EXPECT_EQ(buy(none), "-1") << none << ": no copies, no order";
}

// The order list shows each product's unit price (after "单价:") and the order's amount; the detail
// shows each line's amount (price × copies). Both hold for orders of several copies from the cart and
// bought at once, and for a seeded one; the amounts add up to what is due.
TEST_F(StateTest, TheOrderListShowsUnitPricesAndTheDetailLineAmounts) {
    // Two copies of one book and one of the other: with two copies the unit price and the line
    // amount differ, so a mix-up of the two would show.
    for (const auto& [book, copies] : {std::pair{"20004", "2"}, std::pair{"20002", "1"}})
        ASSERT_EQ(shop("AddToShoppingCart", {"StudentID", "ProductID", "ProductNum", "ProductType"},
                       {kStudent, book, copies, "C"})["ResultState"],
                  "1");
    const auto books = cart()[0]["ShopingCartBook"];
    const std::string fromCart = shop(
        "SubmitOrders", {"StudentID", "ShopingCartID", "SystemName"},
        {kStudent, std::string(books[0]["ShopingCartIDB"]) + "," + std::string(books[1]["ShopingCartIDB"]),
         "来自iOS"})["ResultState"];
    const std::string boughtNow = shop("SubmitBuy", {"StudentID", "ProductID", "SystemName"},
                                       {kStudent, "20003.3", "来自iOS"})["ResultState"];

    // Turns a money text into whole cents so that sums compare exactly. "33.80" becomes 3380;
    // rounding is needed because the product of doubles can land just beside the whole number, and
    // cutting it off would lose a cent.
    const auto cents = [](const nlohmann::json& money) {
        return std::llround(std::stod(std::string(money)) * 100);
    };
    // `unitPrices` follows the order of the products within the order, and its length is the
    // number of products expected.
    struct Case {
        std::string student, orderId;
        std::vector<std::string> unitPrices;
    };
    const Case cases[] = {
        {kStudent, fromCart, {"22.40", "49.60"}},
        {kStudent, boughtNow, {"33.80"}},
        {"10001", "50002", {"49.60", "22.40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("order " + c.orderId);
        // Stays null when the order isn't in the list, which the is_object assert below catches
        // before any field is read.
        nlohmann::json listed;
        for (const auto& row : shop("GetAllShoppingOrder", {"StudentID"}, {c.student}))
            if (row["OrderID"] == c.orderId) listed = row;
        const auto detail = shop("GetSingleShoppingOrder", {"StudentID", "OrderID"}, {c.student, c.orderId});
        ASSERT_TRUE(listed.is_object());
        ASSERT_EQ(detail.size(), 1u);
        ASSERT_EQ(listed["OrderProducts"].size(), c.unitPrices.size());
        // Adds up the detail's line amounts in cents. For the order bought at once that is one
        // line, 3 × 3380 = 10140, which has to equal OrderMoney; with the freight added it has to
        // equal OrderRealMoney.
        long long lines = 0;
        for (std::size_t i = 0; i < c.unitPrices.size(); ++i) {
            const auto& product = detail[0]["OrderProducts"][i];
            EXPECT_EQ(listed["OrderProducts"][i]["ProductMoney"], c.unitPrices[i]) << "one copy's price";
            EXPECT_EQ(product["ProductPrice"], c.unitPrices[i]);
            EXPECT_EQ(cents(product["ProductMoney"]),
                      cents(product["ProductPrice"]) * std::stoll(std::string(product["ProductNum"])))
                << "the detail's line amount";
            lines += cents(product["ProductMoney"]);
        }
        EXPECT_EQ(cents(detail[0]["OrderMoney"]), lines);
        EXPECT_EQ(lines + cents(detail[0]["OrderFreight"]), cents(detail[0]["OrderRealMoney"]));
        // Compared as text, so the list and the detail must also spell the amount alike.
        EXPECT_EQ(listed["OrderMoney"], detail[0]["OrderRealMoney"]) << "the list's amount is what is due";
    }
}

// An order without an address of its own shows the student's default address, else his first; one
// set on the order wins, until it is deleted.
TEST_F(StateTest, AnOrderWithoutAddressShowsTheDefaultOne) {
    // The order is made while the student has no address, so nothing can be set on it yet.
    const std::string orderId = shop("SubmitBuy", {"StudentID", "ProductID", "SystemName"},
                                     {kStudent, "20005.1", "来自iOS"})["ResultState"];
    // Fetches the order anew each time, so a change to the addresses shows at once. Without a name
    // in the address info it gives "".
    const auto shownName = [&] {
        const auto info = order(orderId)[0]["OrderAddressInfo"];
        return info.contains("OrderAccName") ? std::string(info["OrderAccName"]) : std::string();
    };
    EXPECT_EQ(shownName(), "");
    addAddress("王芳", "0");
    EXPECT_EQ(shownName(), "王芳") << "the first address of all";
    addAddress("王芳家", "1");
    EXPECT_EQ(shownName(), "王芳家") << "the default wins over the first";
    std::string first;
    for (const auto& row : addresses())
        if (row["SetName"] == "王芳") first = row["AddressID"];
    // Sets the address that is not the default, so when its name shows up again it can only come
    // from the order itself.
    EXPECT_EQ(shop("SetOrderAddress", {"StudentID", "AddressID", "OrderID"},
                   {kStudent, first, orderId})["ResultState"],
              "1");
    EXPECT_EQ(shownName(), "王芳") << "the order's own address";
    // Deleting the address the order points to must not leave the order without one: it falls back
    // to the default again.
    shop("DeleteShoppingAddress", {"StudentID", "AddressID"}, {kStudent, first});
    EXPECT_EQ(shownName(), "王芳家");
    // One address is left, so index 0 is the default. Comparing the id shows that the whole row
    // was taken over, not just the name.
    EXPECT_EQ(order(orderId)[0]["OrderAddressInfo"]["OrderAddressID"], addresses()[0]["AddressID"]);
}

// Adding asks for at least one copy; an order from the cart takes the student's own books only.
TEST_F(StateTest, CartRefusesNoCopiesAndOrdersOnlyOwnBooks) {
    // Answers "1" when stored, "0" for a count below one and "2" when the book is in the cart
    // already.
    const auto add = [&](const std::string& count) {
        return std::string(shop("AddToShoppingCart", {"StudentID", "ProductID", "ProductNum", "ProductType"},
                                {kStudent, "20001", count, "C"})["ResultState"]);
    };
    EXPECT_EQ(add("0"), "0");
    EXPECT_EQ(add("-1"), "0");
    EXPECT_TRUE(cart().empty()) << "nothing stored for no copies";
    EXPECT_EQ(add("2"), "1");
    // The refused second add leaves the count alone: the row still costs 2 × 55.00 = 110.00 below,
    // not 165.00.
    EXPECT_EQ(add("1"), "2");
    const auto books = cart()[0]["ShopingCartBook"];
    ASSERT_EQ(books.size(), 1u);
    EXPECT_EQ(books[0]["ShopingCartBookMoney"], "110.00") << "two copies of 55.00";

    const auto submit = [&](const std::string& ids) {
        return std::string(shop("SubmitOrders", {"StudentID", "ShopingCartID", "SystemName"},
                                {kStudent, ids, "来自iOS"})["ResultState"]);
    };
    // 30002 is another student's book, 30001 another student's course.
    EXPECT_EQ(submit("30002,30001"), "-1");
    EXPECT_EQ(submit(""), "-1");
    EXPECT_EQ(cart()[0]["ShopingCartBook"].size(), 1u);
}

// The first student's cart as the cart screen shows it: courses and books, single copies at the
// school's own price text.
TEST_F(StateTest, SeededCartHoldsCoursesAndBooks) {
    const auto content = shop("GetShoppingCartArr", {"StudentID"}, {"10001"});
    ASSERT_EQ(content.size(), 1u);
    std::vector<std::string> courses;
    const auto classes = content[0]["ShopingCartClass"];
    for (const auto& row : classes)
        courses.push_back(row["ShopingCartClassMoney"]);
    std::vector<std::string> books;
    const auto bookRows = content[0]["ShopingCartBook"];
    for (const auto& row : bookRows)
        books.push_back(row["ShopingCartBookMoney"]);
    // Prices are compared as text: "30" has to arrive as it is written, not as "30.00".
    EXPECT_EQ(courses, (std::vector<std::string>{"1600.00", "128.50"}));
    EXPECT_EQ(books, (std::vector<std::string>{"55.00", "67.60", "30"}));
    // This row is in the student's own cart, so the "-1" below is about its kind and not about
    // whose it is.
    const std::string course = content[0]["ShopingCartClass"][1]["ShopingCartID"];
    EXPECT_EQ(shop("SubmitOrders", {"StudentID", "ShopingCartID", "SystemName"},
                   {"10001", course, "来自iOS"})["ResultState"],
              "-1")
        << "a course is not ordered from the cart";
}

TEST_F(StateTest, OneDefaultAddressAtATime) {
    // Collects the names of every default address, so none or two at once would show up as a wrong
    // list.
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
    // An address without a name is refused and not stored.
    EXPECT_EQ(addAddress("", "0")["ResultState"], "0");
    std::string second;
    for (const auto& row : addresses())
        if (row["SetName"] == "乙") second = row["AddressID"];
    // Deletes the current default. The address that remains must take over the mark, though it was
    // added before and had lost it.
    EXPECT_EQ(shop("DeleteShoppingAddress", {"StudentID", "AddressID"}, {kStudent, second})["ResultState"],
              "1");
    EXPECT_EQ(defaults(), std::vector<std::string>{"甲"});
    // By now the id is gone, and it never belonged to this student, so nothing is deleted and the
    // answer is "0".
    EXPECT_EQ(shop("DeleteShoppingAddress", {"StudentID", "AddressID"}, {"10001", second})["ResultState"],
              "0");
}

// Lives stand in their stages against the server's clock; a booking always says why.
TEST_F(StateTest, LiveBookingByStage) {
    // Fixes the server's clock before the first booking, since stages and start times are worked
    // out from it.
    school().setNow(1718000000);
    const auto book = [&](const std::string& live) {
        return json(
            call("LiveService.asmx/SetLiveBook", "Student", {"StudentID", "LiveID"}, {kStudent, live}, true));
    };
    // The answers differ by case: "1" for a new booking, "0" for the same one again, and "-1" for
    // a live that can't be booked, whose ResultStr has to carry a reason.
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
    // Page 9 lies past the last page: the list is empty, yet PageCount still gives the true number
    // of pages.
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
    // From here on the new password counts. The phone change with the old one right below is
    // therefore refused with "0".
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
    // These three answers aren't checked on the spot; GetUserMainInfo below shows their effect.
    // Three project ids go in and ProCount is "2", so one of them isn't kept.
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
    // This number became the student's own a few lines above, so no code is sent for it. The case
    // depends on that phone change having worked.
    const auto taken =
        json(post("StudentWebService.asmx/SendCheckMsgNomal",
                  {{"Mobile", "13600000000"}, {"MD5code", core::requestSignature("13600000000")}}));
    EXPECT_EQ(taken["ResultState"], "0");
}

} // namespace

namespace {

class BookMallTest : public ServerTest {
protected:
    // Unlike `shop`, returns just the ResultData part, so the result state isn't visible to these
    // tests.
    nlohmann::json books(const std::string& method, const std::vector<std::string>& keys,
                         const std::vector<core::OptText>& values) {
        return json(call("BookService.asmx/" + method, "Student", keys, values, true))["ResultData"];
    }
};

// What the mall's screens page through: more than eight categories (one empty), hot sellers and a
// category over three pages, titles carrying entities and line breaks, covers that are pictures.
TEST_F(BookMallTest, MallDataAndCovers) {
    const auto types = json(post("BookService.asmx/GetBookType", {}))["ResultData"];
    ASSERT_GE(types.size(), 9u);
    EXPECT_TRUE(
        std::any_of(types.begin(), types.end(), [](const auto& t) { return t["ProBookCount"] == "0"; }));
    EXPECT_EQ(types[0]["ProBookCount"], "12");

    EXPECT_EQ(books("GetHotBookByPage", {"Page"}, {"1"})["PageCount"], "3");
    EXPECT_EQ(books("GetBookListByPage", {"ProID", "Page"}, {"1", "1"})["PageCount"], "3");
    // The line break after each title keeps the end of one and the start of the next from forming
    // an entity together.
    std::string titles;
    for (const auto& page : {"1", "2", "3"}) {
        // The copy is needed: [] gives a reference into the temporary answer, which would be gone
        // before the loop ran over it.
        const auto list = books("GetBookListByPage", {"ProID", "Page"}, {"1", page})["BookList"];
        for (const auto& book : list)
            titles += std::string(book["BookTitle"]) + "\n";
    }
    // The marks must reach the client as written in the data, neither decoded nor removed.
    for (const char* entity : {"&amp;", "&nbsp;", "<br>"})
        EXPECT_NE(titles.find(entity), std::string::npos) << entity;

    // A category of one book still recommends three others; a book may have an empty tab.
    EXPECT_GE(books("GetBookDetails", {"BookID"}, {"20013"})["BookRecommend"].size(), 3u);
    EXPECT_EQ(books("GetBookDetails", {"BookID"}, {"20017"})["BookCataLog"], "");

    const std::string cover =
        json(post("BookService.asmx/GetBookIndex", {}))["ResultData"]["BookNewList"][0]["NBookPic"];
    // The client is already connected to the server, so the address is cut down to its path from
    // "/images/" on. If that part were missing, substr would throw and the test would fail.
    const auto picture = m_client->Get(cover.substr(cover.find("/images/")).c_str());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->status, 200);
    EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
}

} // namespace
