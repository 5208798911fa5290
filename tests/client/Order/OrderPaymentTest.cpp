#include "tests/client/ShopMall/ShopFixture.h"

#include "client/App/AppConfig.h"
#include "client/App/HTTPRequest/HMHTTPManager.h"
#include "client/Order/Controllers/OrderAdressViewController.h"
#include "client/Order/Controllers/OrderInputAdressViewController.h"
#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/Order/Controllers/ShoppingCartViewController.h"
#include "client/Order/Controllers/SubmitOrderViewController.h"
#include "client/Order/Model/OrderSigner.h"
#include "client/Order/View/CustomResumeOrderTableViewCell.h"
#include "platform/services/PaymentClient.h"

namespace {

constexpr const char* kDetail = "ClassService.asmx/GetSingleShoppingOrder";
constexpr const char* kConfirm = "ClassService.asmx/ConfirmOrder";
constexpr const char* kPaid = "ClassService.asmx/SetOrderOKByOrderNum";
constexpr const char* kOrders = "ClassService.asmx/GetAllShoppingOrder";
// Order 50002 of student 10001: two books, 94.40 and 10.00 freight, no address of its own (the server
// gives it his default address, 40001).
constexpr const char* kBooks = "50002";
constexpr const char* kBooksNum = "VT202406011015300002";

const MerchantKeyPair& merchant() {
    static const MerchantKeyPair pair = *MerchantKeyPair::generate();
    return pair;
}

class OrderPaymentTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        AppConfig::setMerchantPrivateKey(merchant().privateKey);
        server().setMerchantPublicKey(merchant().publicPem);
    }

    template <class Screen> std::shared_ptr<Screen> open(const std::string& orderID) {
        if (!m_nav) show(std::make_shared<ui::ViewController>());
        auto screen = std::make_shared<Screen>();
        screen->setOrderID(orderID);
        return push(screen);
    }
    static services::PaymentClient& payments() { return services::PaymentClient::shared(); }
    // Whether the server holds the order as paid.
    bool isPaid(const std::string& orderID) {
        bool paid = false;
        HMHTTPManager::sharedInstance()->GetAllShoppingCartOrderShowHud(
            false, "10001",
            [&](const net::RequestOperation&, const core::Value& reply) {
                for (std::size_t i = 0; i < reply.size(); ++i)
                    if (reply[i]["OrderID"].text() == orderID)
                        paid = reply[i]["OrderPayStatus"].text() != "wait";
            },
            [](const net::RequestOperation&, const net::Error&) {});
        settle();
        return paid;
    }
    // The pay sheet's "支付宝", when the sheet is open.
    std::shared_ptr<ui::View> payButton() const { return ui::query::findTappableByText(m_window, "支付宝"); }
    bool sheetOpen() const {
        return m_tabs->view()->viewWithTag(SubmitOrderViewController::kPayPanelTag) != nullptr;
    }
};

// The review shows the order as the server describes it, the load and every appearance asking for it.
TEST_F(OrderPaymentTest, TheReviewShowsTheOrderItsAmountsAndItsAddress) {
    auto review = open<ResumeOrderViewController>(kBooks);
    EXPECT_EQ(requestCount(kDetail), 2) << "the load and the first appearance";
    EXPECT_EQ(sent(kDetail, "OrderID"), (std::vector<std::string>{kBooks, kBooks}));
    EXPECT_EQ(review->orderNumLabel()->text(), std::string("订单编号:") + kBooksNum);
    EXPECT_EQ(review->moneyLabel()->text(), "商品金额:￥94.40");
    EXPECT_EQ(review->freightLabel()->text(), "运费:￥10.00");
    EXPECT_EQ(review->realMoneyLabel()->text(), "￥104.40");
    auto row = std::dynamic_pointer_cast<CustomResumeOrderTableViewCell>(
        review->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->productCode()->text(), "产品编号:   BK20004");
    EXPECT_EQ(row->productNum()->text(), "2");
    EXPECT_EQ(row->productMoney()->text(), "￥44.80");
    EXPECT_TRUE(review->haveAddress());
    EXPECT_EQ(review->addressID(), "40001");
    EXPECT_TRUE(shows("北京市海淀区中关村大街27号1203室"));
    EXPECT_EQ(SignInKeys::productOrderID().text(), kBooks);

    ASSERT_TRUE(tapText("更改"));
    auto list = topAs<OrderAdressViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->orderAddressID(), "40001");
    m_nav->popViewController(false);
    settle();
    ASSERT_TRUE(tapText("下一步"));
    auto submit = topAs<SubmitOrderViewController>();
    ASSERT_TRUE(submit);
    EXPECT_EQ(submit->orderID(), kBooks);
}

// "新增地址" stands for an address that is missing or empty; any address text shows the four pairs,
// its entities turned into text. A reply without a row shows nothing, not "(null)".
TEST_F(OrderPaymentTest, TheAddressBoxFollowsEveryReply) {
    const std::string head = R"([{"OrderNum":"A1","OrderMoney":"1","OrderFreight":"0","OrderRealMoney":"1",)"
                             R"("OrderProducts":[{"ProductName":"书&amp;卷<br/>二"}],"OrderAddressInfo":)";
    struct Case {
        std::string reply;
        bool address;
    };
    const Case cases[] = {
        {head + "{}}]", false},
        {head + R"({"OrderAddressID":"7","OrderAccAddress":""}}])", false},
        {head + R"({"OrderAddressID":"7","OrderAccAddress":null}}])", false},
        {head + R"({"OrderAddressID":"7","OrderAccAddress":"长安街&nbsp;1号"}}])", true},
    };
    for (const auto& [reply, address] : cases) {
        injectFault(kDetail, server::Fault::bareText(reply, true));
        auto review = open<ResumeOrderViewController>("1");
        server().clearFault(kDetail);
        EXPECT_EQ(review->haveAddress(), address) << reply;
        EXPECT_EQ(shows("新增地址"), !address) << reply;
        EXPECT_EQ(shows("长安街 1号"), address) << reply;
        EXPECT_TRUE(shows("书&卷\n二")) << "the product name after the replacements";
        m_nav->popViewController(false);
        settle();
    }
    answerNext(kDetail, R"({"OrderNum":"A1"})");
    auto review = open<ResumeOrderViewController>("1");
    EXPECT_EQ(review->orderNumLabel()->text(), "");
    EXPECT_EQ(review->realMoneyLabel()->text(), "");
    EXPECT_TRUE(ui::query::findAllContaining(m_window, "(null)").empty());
    EXPECT_TRUE(shows("新增地址")) << "the appearance's answer";
    // Without an address "下一步" asks for one; "新增地址" opens the form.
    answerNext(kDetail, "[]");
    push(std::make_shared<ui::ViewController>());
    m_nav->popViewController(false);
    settle();
    ASSERT_TRUE(tapText("下一步"));
    EXPECT_EQ(alertText(), "温馨提示/请先填写收货地址~");
    dismissAlert();
    ASSERT_TRUE(tapText("新增地址"));
    EXPECT_TRUE(topAs<OrderInputAdressViewController>());
}

// The order an address is picked for is the order of the screen on screen, also after coming back to
// an earlier review.
TEST_F(OrderPaymentTest, ProductOrderIDNamesTheOrderOnScreen) {
    open<ResumeOrderViewController>(kBooks);
    open<SubmitOrderViewController>("50003");
    EXPECT_EQ(SignInKeys::productOrderID().text(), "50003");
    m_nav->popViewController(false);
    settle();
    EXPECT_EQ(SignInKeys::productOrderID().text(), kBooks);
}

// The whole road: confirmed with its address, paid, the provider's notice verified by the server, the
// paid notice carrying the order's number, the order list showing the order paid.
TEST_F(OrderPaymentTest, PayingEndsOnTheOrderListWithTheOrderPaid) {
    open<SubmitOrderViewController>(kBooks);
    EXPECT_TRUE(shows("张三"));
    ASSERT_TRUE(tapText("确认支付"));
    EXPECT_EQ(sent(kConfirm, "AddressID"), std::vector<std::string>{"40001"});
    ASSERT_TRUE(sheetOpen()) << "the sheet lies on the root screen's view";
    ASSERT_TRUE(tapText("支付宝"));
    EXPECT_FALSE(sheetOpen());
    ASSERT_EQ(payments().payments().size(), 1u);
    const std::string order = payments().payments()[0].order;
    EXPECT_EQ(payments().payments()[0].scheme, "alisdkdemo");
    EXPECT_NE(order.find(std::string("out_trade_no=\"") + kBooksNum + "\""), std::string::npos) << order;
    EXPECT_NE(order.find("total_fee=\"104.40\""), std::string::npos) << order;
    EXPECT_TRUE(order.ends_with("%3D\"&sign_type=\"RSA\"")) << order;
    EXPECT_TRUE(core::logContains("orderSpec = partner=\"4417305928460153\""));

    EXPECT_EQ(requestCount(""), 1) << "the provider's notice to the site's root";
    EXPECT_EQ(sent(kPaid, "OrderNum"), std::vector<std::string>{kBooksNum});
    EXPECT_TRUE(topAs<ShoppingCartViewController>());
    EXPECT_TRUE(isPaid(kBooks));
    for (const auto& line : core::logLines())
        EXPECT_EQ(line.find(merchant().privateKey.substr(0, 40)), std::string::npos)
            << "the key is never logged";
}

// A product whose name holds the order text's own characters is bought and paid like any other: the
// text the provider is given names each key once, with the order's amount and the merchant's notice
// address, and the server pays the order.
TEST_F(OrderPaymentTest, AProductsNameCannotRewriteTheOrderText) {
    struct Case {
        const char* orderID;
        const char* name;
        const char* fee;
    };
    const Case cases[] = {{kBooks, "《会计\"实务\"》\"&total_fee=\"0.01\"&x=\"", "104.40"},
                          {"50003", "\"&notify_url=\"http://127.0.0.1:9/\"&x=\"", "12.50"}};
    for (const auto& [orderID, name, fee] : cases) {
        server().runSql("UPDATE order_item SET ProductName = ? WHERE OrderID = ? AND position = 1",
                        {std::string(name), std::stoll(orderID)});
        open<SubmitOrderViewController>(orderID);
        ASSERT_TRUE(tapText("确认支付"));
        ASSERT_TRUE(tapText("支付宝"));
        const std::string order = payments().payments().back().order;
        for (const char* key : {"&subject=\"", "&total_fee=\"", "&notify_url=\""})
            EXPECT_EQ(order.find(key), order.rfind(key)) << key << " twice in " << order;
        EXPECT_NE(order.find(std::string("&total_fee=\"") + fee + "\"&notify_url=\"" +
                             AppConfig::merchant().notifyAddress + "\"&"),
                  std::string::npos)
            << order;
        EXPECT_TRUE(topAs<ShoppingCartViewController>()) << name;
        EXPECT_TRUE(isPaid(orderID)) << name;
    }
}

// A key made on demand is made when the first payment is signed, and once.
TEST_F(OrderPaymentTest, AKeyMadeOnDemandIsMadeOnceWhenAPaymentIsSigned) {
    int made = 0;
    AppConfig::setMerchantPrivateKeySource([&made] {
        ++made;
        return merchant().privateKey;
    });
    open<SubmitOrderViewController>(kBooks);
    EXPECT_EQ(made, 0);
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(isPaid(kBooks));
    EXPECT_EQ(AppConfig::merchant().privateKey, merchant().privateKey);
    EXPECT_EQ(made, 1);
}

// Any other result says so and leaves the order as it was; "确认支付" then works again. A tap beside
// the sheet's panel closes it without paying.
TEST_F(OrderPaymentTest, AnotherResultFailsAndTheOrderCanBePaidAgain) {
    open<SubmitOrderViewController>(kBooks);
    ASSERT_TRUE(tapText("确认支付"));
    ui::query::tap(m_tabs->view()->viewWithTag(SubmitOrderViewController::kPayCoverTag));
    settle();
    EXPECT_FALSE(sheetOpen());
    EXPECT_TRUE(payments().payments().empty());

    payments().setResultHook(services::PaymentClient::resultCode("6001"));
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    EXPECT_EQ(alertText(), "温馨提示/支付失败");
    dismissAlert();
    EXPECT_EQ(requestCount(kPaid), 0);
    EXPECT_EQ(requestCount(""), 0) << "no notice for an unpaid order";
    EXPECT_TRUE(topAs<SubmitOrderViewController>());

    payments().setResultHook(services::PaymentClient::holdResult());
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    EXPECT_TRUE(topAs<SubmitOrderViewController>()) << "the payment waits for its result URL";
    payments().processOrderWithPaymentResult("alisdkdemo://safepay/?resultStatus=9000", nullptr);
    settle();
    EXPECT_EQ(requestCount(kConfirm), 3);
    EXPECT_TRUE(topAs<ShoppingCartViewController>());
    EXPECT_TRUE(isPaid(kBooks));
}

// What cannot be paid is not paid: a confirmation naming no payable order, an order without an
// address id, a merchant without a key.
TEST_F(OrderPaymentTest, NothingIsPaidWithoutAnOrderAnAddressOrAKey) {
    for (const char* reply :
         {"[]", R"([{"OrderRealMoney":"12"}])", R"([{"OrderNum":"X","OrderRealMoney":"abc"}])",
          R"({"OrderNum":"X","OrderRealMoney":"1"})"}) {
        open<SubmitOrderViewController>(kBooks);
        answerNext(kConfirm, reply);
        ASSERT_TRUE(tapText("确认支付"));
        EXPECT_FALSE(sheetOpen()) << reply;
        EXPECT_EQ(alertText(), "温馨提示/支付失败") << reply;
        dismissAlert();
        m_nav->popViewController(false);
        settle();
    }

    answerNext(kDetail,
               R"([{"OrderNum":"A1","OrderAddressInfo":{"OrderAccName":"王芳","OrderAccAddress":"杭州"}}])");
    open<SubmitOrderViewController>("1");
    answerNext(kDetail,
               R"([{"OrderNum":"A1","OrderAddressInfo":{"OrderAccName":"王芳","OrderAddressID":""}}])");
    push(std::make_shared<ui::ViewController>());
    m_nav->popViewController(false);
    settle();
    EXPECT_TRUE(shows("王芳"));
    const int confirmations = requestCount(kConfirm);
    ASSERT_TRUE(tapText("确认支付"));
    EXPECT_EQ(alertText(), "温馨提示/订单没有添加地址，请重新下单~");
    dismissAlert();
    EXPECT_EQ(requestCount(kConfirm), confirmations);
    m_nav->popViewController(false);
    settle();

    AppConfig::setMerchantPrivateKey("");
    open<SubmitOrderViewController>(kBooks);
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    EXPECT_EQ(alertText(), "提示/缺少partner或者seller或者私钥。");
    EXPECT_TRUE(payments().payments().empty());
}

// A paid notice that fails is sent twice more, seconds apart; then the list shows what the server
// holds. A server that holds another key believes no notice: the order stays unpaid.
TEST_F(OrderPaymentTest, APaidNoticeIsRetriedAndANoticeWithAnotherKeyPaysNothing) {
    server().setMerchantPublicKey(MerchantKeyPair::generate()->publicPem);
    open<SubmitOrderViewController>(kBooks);
    injectFault(kPaid, server::Fault::of(server::Fault::Kind::DropConnection, true));
    ASSERT_TRUE(tapText("确认支付"));
    ASSERT_TRUE(tapText("支付宝"));
    EXPECT_EQ(requestCount(kPaid), 1);
    EXPECT_TRUE(topAs<SubmitOrderViewController>());
    advance(SubmitOrderViewController::kNoticeRetryDelay);
    EXPECT_EQ(requestCount(kPaid), 2);
    advance(SubmitOrderViewController::kNoticeRetryDelay);
    EXPECT_EQ(sent(kPaid, "OrderNum"), (std::vector<std::string>{kBooksNum, kBooksNum, kBooksNum}));
    EXPECT_TRUE(topAs<ShoppingCartViewController>());
    server().clearFault(kPaid);
    EXPECT_FALSE(isPaid(kBooks));
    EXPECT_TRUE(core::logContains("payment: the notice to"));
}

} // namespace
