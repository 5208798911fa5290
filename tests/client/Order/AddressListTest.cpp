#include "AddressFixture.h"

#include "client/Order/Controllers/ResumeOrderViewController.h"
#include "client/Order/Controllers/SubmitOrderViewController.h"

namespace {

// Opening asks for the list twice; the rows show the server's texts, the default's label and the
// mark of the order's own address.
TEST_F(AddressTest, ListShowsTheStudentsAddresses) {
    auto list = openList("40002");
    EXPECT_EQ(requestCount(kList), 2);
    EXPECT_EQ(sent(kList, "StudentID"), (std::vector<std::string>{"10001", "10001"}));
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(list->defaultArray(), (std::vector<std::string>{"defaulted", "default"}));
    auto first = cell(*list, 0);
    auto second = cell(*list, 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name()->text(), "张三");
    EXPECT_EQ(first->phone()->text(), "13800138000");
    EXPECT_EQ(first->address()->currentTitle(), "北京市海淀区中关村大街27号1203室");
    EXPECT_EQ(first->email()->text(), "邮箱:zhangsan@example.com");
    EXPECT_FALSE(first->defaultLabel()->isHidden());
    EXPECT_TRUE(second->defaultLabel()->isHidden());
    EXPECT_TRUE(first->orderMark()->isHidden());
    EXPECT_FALSE(second->orderMark()->isHidden()) << "the order's own address";
    EXPECT_TRUE(first->manageStrip()->isHidden());
    EXPECT_TRUE(shows("新增地址"));
    EXPECT_EQ(list->manger()->currentTitle(), "管理");
}

TEST_F(AddressTest, NoAddressesGiveAnEmptyTableWithTheAddButton) {
    signIn("10003");
    auto list = openList();
    ASSERT_TRUE(list->tableView());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(tapText("新增地址"));
    auto form = topAs<OrderInputAdressViewController>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isAddressed());
}

// The default is chosen here and sent only by "完成", always (the first address when none is
// flagged); the toggles send nothing and leave at most one row flagged.
TEST_F(AddressTest, DefaultChoiceIsLocalUntilFinished) {
    auto list = openList();
    EXPECT_TRUE(tapText("管理"));
    EXPECT_TRUE(list->isEdited());
    EXPECT_EQ(list->manger()->currentTitle(), "完成");
    ASSERT_TRUE(cell(*list, 1));
    EXPECT_FALSE(cell(*list, 1)->manageStrip()->isHidden());
    EXPECT_EQ(list->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(1, 0)).height(), 150);

    tapView(cell(*list, 1)->defaultImage());
    EXPECT_EQ(list->defaultArray(), (std::vector<std::string>{"default", "defaulted"}));
    EXPECT_EQ(cell(*list, 1)->defaultImage()->currentImage()->name(), "order_defaulted");
    tapView(cell(*list, 1)->defaultButton());
    EXPECT_EQ(list->defaultArray(), (std::vector<std::string>{"default", "default"})) << "no row flagged";
    tapView(cell(*list, 1)->defaultButton());
    EXPECT_EQ(requestCount(kSetDefault), 0);

    EXPECT_TRUE(tapText("完成"));
    EXPECT_FALSE(list->isEdited());
    EXPECT_EQ(list->manger()->currentTitle(), "管理");
    EXPECT_EQ(sent(kSetDefault, "AddressID"), std::vector<std::string>{"40002"});
    EXPECT_EQ(list->index(), 1);

    // Unchanged, and with no row flagged: the first address.
    EXPECT_TRUE(tapText("管理"));
    EXPECT_TRUE(tapText("完成"));
    EXPECT_EQ(sent(kSetDefault, "AddressID"), (std::vector<std::string>{"40002", "40002"}));
    EXPECT_TRUE(tapText("管理"));
    tapView(cell(*list, 1)->defaultButton());
    EXPECT_TRUE(tapText("完成"));
    EXPECT_EQ(sent(kSetDefault, "AddressID").back(), "40001");
    EXPECT_EQ(list->index(), 0);
}

// Manage mode lasts over the visit to the form, whose return brings the server's flags back; the
// form gets the row's stored values, its default flag as the server has it.
TEST_F(AddressTest, EditOpensTheFilledFormAndManageModeOutlastsIt) {
    auto list = openList();
    EXPECT_TRUE(tapText("管理"));
    tapView(cell(*list, 0)->defaultButton());
    EXPECT_EQ(list->defaultArray(), (std::vector<std::string>{"default", "default"}));
    tapView(cell(*list, 0)->editButton());
    auto form = topAs<OrderInputAdressViewController>();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isAddressed());
    EXPECT_EQ(form->addressID(), "40001");
    EXPECT_EQ(form->addressDefault(), "1");
    EXPECT_EQ(form->inputAddress()->text(), "北京市海淀区中关村大街27号1203室");
    EXPECT_EQ(form->inputPostCode()->text(), "100080");
    const int asked = requestCount(kList);
    form->goBack();
    settle();
    EXPECT_EQ(requestCount(kList), asked + 1);
    EXPECT_TRUE(list->isEdited());
    EXPECT_EQ(list->manger()->currentTitle(), "完成");
    EXPECT_EQ(list->defaultArray(), (std::vector<std::string>{"defaulted", "default"}));
    ASSERT_TRUE(cell(*list, 0));
    EXPECT_FALSE(cell(*list, 0)->manageStrip()->isHidden());
}

// A delete goes at once; "1" reloads the list, anything else leaves the row.
TEST_F(AddressTest, DeleteReloadsOnlyOnSuccess) {
    auto list = openList();
    EXPECT_TRUE(tapText("管理"));
    answerNext(kDelete, R"({"ResultState":"0","ResultStr":"删除失败"})");
    tapView(cell(*list, 1)->deleteImage());
    EXPECT_EQ(sent(kDelete, "AddressID"), std::vector<std::string>{"40002"});
    EXPECT_EQ(requestCount(kList), 2);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);

    tapView(cell(*list, 1)->deleteButton());
    EXPECT_EQ(requestCount(kList), 3);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 1);
    tapView(cell(*list, 0)->deleteButton());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0) << "the last one gone";
    EXPECT_TRUE(list->isEdited());
}

// A pick sets the address on the order named by ProductOrderID and returns whatever the reply; a
// failed request leaves the list open. Manage mode picks alike.
TEST_F(AddressTest, PickSetsTheOrdersAddressAndReturns) {
    SignInKeys::setProductOrderID(core::Value("50002"));
    auto list = openList();
    injectFault(kSetOrder, server::Fault::of(server::Fault::Kind::Http500));
    tapView(cell(*list, 1)->backButton());
    EXPECT_EQ(top(), list);
    EXPECT_TRUE(tapText("管理"));
    answerNext(kSetOrder, R"({"ResultState":"0"})");
    tapView(cell(*list, 1)->address());
    EXPECT_NE(top(), list) << "any reply returns";
    const auto picks = requestsTo(kSetOrder);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(param(picks[1], "AddressID"), "40002");
    EXPECT_EQ(param(picks[1], "OrderID"), "50002");
}

// Back on an earlier review after another order's screen has loaded, an address picked goes to the
// review's own order, and the review shows it.
TEST_F(AddressTest, APickFromAnEarlierReviewGoesToItsOrder) {
    show(std::make_shared<ui::ViewController>());
    auto review = std::make_shared<ResumeOrderViewController>();
    review->setOrderID("50002");
    push(review);
    EXPECT_EQ(SignInKeys::productOrderID().text(), "50002");
    auto other = std::make_shared<SubmitOrderViewController>();
    other->setOrderID("50003");
    push(other);
    EXPECT_EQ(SignInKeys::productOrderID().text(), "50003");
    m_nav->popViewController(false);
    settle();

    review->changeAddress();
    settle();
    auto list = topAs<OrderAdressViewController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->orderAddressID(), "40001") << "the default the order shows";
    ASSERT_TRUE(cell(*list, 1));
    tapView(cell(*list, 1)->backButton());
    EXPECT_EQ(top(), review);
    EXPECT_EQ(sent(kSetOrder, "OrderID"), std::vector<std::string>{"50002"});
    EXPECT_EQ(review->addressID(), "40002");
    EXPECT_TRUE(shows("上海市浦东新区世纪大道100号"));
}

// A list of the wrong shape changes nothing; the screen stays usable.
TEST_F(AddressTest, AListOfTheWrongShapeIsIgnored) {
    answerNext(kList, R"({"ResultState":"1"})");
    auto list = openList();
    ASSERT_TRUE(list->tableView()) << "the second answer made it";
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    answerNext(kList, R"([{"AddressID":null,"SetName":3}, 7])");
    list->reGetAddress();
    settle();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    ASSERT_TRUE(cell(*list, 0));
    EXPECT_EQ(cell(*list, 0)->name()->text(), "3");
    EXPECT_TRUE(tapText("管理"));
    EXPECT_TRUE(tapText("完成"));
    EXPECT_EQ(sent(kSetDefault, "AddressID"), std::vector<std::string>{"<null>"});
}

} // namespace
