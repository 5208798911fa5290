#include "PersonalTestFixture.h"

#include "client/Personal/Controllers/PersonContactChangeViewController.h"
#include "client/Personal/Controllers/PersonContactDetailViewController.h"
#include "client/Personal/Controllers/PersonContactViewController.h"
#include "platform/ui/TableView.h"

namespace {

const char* kProfile = "StudentWebService.asmx/GetUserMainInfo";
const char* kSendPhone = "StudentWebService.asmx/SendCheckMsgNomal";
const char* kSetPhone = "StudentWebService.asmx/SetUserPhone";
const char* kSetQQ = "StudentWebService.asmx/SetUserQQ";

class ContactTest : public PersonalTest {
protected:
    std::shared_ptr<PersonContactViewController> openList() {
        auto list = std::make_shared<PersonContactViewController>();
        list->setLabName("联系方式");
        m_stack = push(list);
        return list;
    }
    // The list, its detail of `row` and the change screen that detail opens.
    std::shared_ptr<PersonContactChangeViewController> openChange(int row) {
        auto list = openList();
        list->contactSelectWithRow(row, 0);
        settle();
        auto detail =
            std::dynamic_pointer_cast<PersonContactDetailViewController>(m_stack->topViewController());
        EXPECT_TRUE(detail);
        if (!detail) return nullptr;
        tap(detail, "更换" + detail->detailName());
        return std::dynamic_pointer_cast<PersonContactChangeViewController>(m_stack->topViewController());
    }
    static void typeRow(PersonContactChangeViewController& screen, int row, const std::string& text) {
        auto field = screen.row(row)->changeText();
        field->setText({});
        field->becomeFirstResponder();
        field->typeText(text);
    }
    std::shared_ptr<ui::NavigationController> m_stack;
};

TEST_F(ContactTest, TheListShowsFiveRowsAndEachOpensItsDetail) {
    auto list = openList();
    EXPECT_EQ(list->myPhone(), "13800138000");
    EXPECT_EQ(list->myQQ(), "123456789");
    EXPECT_TRUE(shows(list, "北京市海淀区中关村大街27号"));
    auto cell = std::dynamic_pointer_cast<PeronContactTableViewCell>(
        list->contactTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(3, 0)));
    ASSERT_TRUE(cell);
    cell->contactBtn()->tap();
    settle();
    auto detail = std::dynamic_pointer_cast<PersonContactDetailViewController>(m_stack->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->detailName(), "地址");
    EXPECT_TRUE(detail->isAddress());
    ASSERT_TRUE(detail->addressText());
    EXPECT_FALSE(detail->addressText()->isEditable());
    EXPECT_TRUE(button(detail, "更换地址"));
}

TEST_F(ContactTest, AFailedFirstRequestStillLeavesAWayBackAndANullShowsEmpty) {
    injectFault(kProfile, server::Fault::of(server::Fault::Kind::Http500));
    auto list = openList();
    EXPECT_FALSE(list->contactTable());
    EXPECT_TRUE(shows(list, "联系方式"));
    injectFault(kProfile, server::Fault::of(server::Fault::Kind::NullFields));
    auto again = openList();
    EXPECT_EQ(again->myPhone(), "");
    EXPECT_EQ(again->numberOfRowsInSection(*again->contactTable(), 0), 5);
    EXPECT_TRUE(again->contactTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
}

TEST_F(ContactTest, QQLengthsAndTheReturnToTheReloadedList) {
    auto change = openChange(2);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->changeType(), PersonContactChangeViewController::kQQ);
    EXPECT_TRUE(shows(change, "更换QQ"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "温馨提示/请输入QQ"},
        {"1234", "温馨提示/请输入正确的QQ号"},
        {std::string(13, '9'), "温馨提示/请输入正确的QQ号"}};
    for (const auto& [qq, alert] : cases) {
        ui::AlertCenter::shared().reset();
        change->nickText()->setText(qq);
        tap(change, "更  改");
        EXPECT_EQ(topAlert(), alert) << qq;
    }
    EXPECT_EQ(requestCount(kSetQQ), 0);
    change->nickText()->setText("12345");
    tap(change, "更  改");
    EXPECT_EQ(sent(kSetQQ, "NewQQ"), "12345");
    auto list = std::dynamic_pointer_cast<PersonContactViewController>(m_stack->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->myQQ(), "12345");
}

TEST_F(ContactTest, TheCodeButtonCountsDownAndComesBack) {
    auto change = openChange(0);
    ASSERT_TRUE(change);
    auto button = change->row(1)->sendBtn();
    advance(1); // the first tick only pauses the timer
    EXPECT_EQ(change->timer()->fireDate(), core::Timer::kDistantFuture);
    EXPECT_EQ(button->currentTitle(), "获取验证码");

    // A refused number: its alert, and the button back at the next tick.
    typeRow(*change, 1, "1381234567");
    button->tap();
    EXPECT_EQ(topAlert(), "温馨提示/请输入正确的手机号码");
    EXPECT_FALSE(button->isEnabled());
    advance(0.01);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "获取验证码");
    EXPECT_EQ(requestCount(kSendPhone), 0);

    typeRow(*change, 1, "13911112222");
    button->tap();
    settle();
    advance(0.01);
    EXPECT_EQ(button->currentTitle(), "重新获取119s");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->alpha(), 0.4);
    advance(118);
    EXPECT_EQ(button->currentTitle(), "重新获取1s");
    advance(1);
    EXPECT_EQ(button->currentTitle(), "重新发送");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(logged("Over"));
}

TEST_F(ContactTest, TheMobileChangeNeedsTheCodeSentToThatNumberAndTheRightPassword) {
    server().setVerificationCode(std::string("246810"));
    auto change = openChange(0);
    ASSERT_TRUE(change);
    tap(change, "更  改"); // no code yet
    EXPECT_EQ(topAlert(), "温馨提示/请检查验证码是否正确");

    typeRow(*change, 1, "13911112222");
    change->row(1)->sendBtn()->tap();
    settle();
    EXPECT_EQ(change->checkPhoneCode(), "246810");
    struct Case {
        std::string number, code;
    };
    for (const auto& c : {Case{"13911112222", "246810 "}, Case{"13933334444", "246810"}}) {
        ui::AlertCenter::shared().reset();
        typeRow(*change, 1, c.number);
        typeRow(*change, 2, c.code);
        tap(change, "更  改");
        EXPECT_EQ(topAlert(), "温馨提示/请检查验证码是否正确") << c.number << "/" << c.code;
    }
    EXPECT_EQ(requestCount(kSetPhone), 0);

    ui::AlertCenter::shared().reset();
    typeRow(*change, 0, "wrong");
    typeRow(*change, 1, "13911112222");
    typeRow(*change, 2, "246810");
    tap(change, "更  改");
    EXPECT_EQ(topAlert(), "温馨提示/请检查密码是否正确");
    EXPECT_EQ(m_stack->topViewController(), change);

    typeRow(*change, 0, "123456");
    // The password shows as dots only.
    EXPECT_TRUE(change->row(0)->changeText()->isSecureTextEntry());
    EXPECT_EQ(change->row(0)->changeText()->visibleText().find("123456"), std::string::npos);
    tap(change, "更  改");
    EXPECT_EQ(sent(kSetPhone, "NewPhone"), "13911112222");
    auto list = std::dynamic_pointer_cast<PersonContactViewController>(m_stack->topViewController());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->myPhone(), "13911112222");
}

TEST_F(ContactTest, IdentityCardNumbers) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"110108199803150012", true},   {"11010819980315001X", true},  {"11010819980315001x", true},
        {"110108980315001", true},      {"11010898031500X", true},     {"1101081998031500", false},
        {"11010819980315001Y", false},  {"A10108199803150012", false}, {"", false},
        {"１10108199803150012", false},
    };
    for (const auto& [number, valid] : cases) {
        ui::AlertCenter::shared().reset();
        EXPECT_EQ(PersonContactChangeViewController::checkIdCode(number), valid) << number;
        EXPECT_EQ(topAlert(), valid ? "" : "温馨提示/请输入正确的身份证") << number;
    }
}

} // namespace
