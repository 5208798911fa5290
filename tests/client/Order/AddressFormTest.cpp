#include "AddressFixture.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"

namespace {

class AddressFormTest : public AddressTest {
protected:
    std::shared_ptr<OrderInputAdressViewController>
    openForm(const std::function<void(OrderInputAdressViewController&)>& configure = {}) {
        show(std::make_shared<ui::ViewController>());
        auto form = std::make_shared<OrderInputAdressViewController>();
        if (configure) configure(*form);
        return push(form);
    }
    static void fill(OrderInputAdressViewController& form, const std::vector<std::string>& texts) {
        form.inputName()->setText(texts[0]);
        form.inputTel()->setText(texts[1]);
        form.inputAddress()->setText(texts[2]);
        form.inputPostCode()->setText(texts[3]);
        form.inputEmail()->setText(texts[4]);
    }
    // What one save shows: the alert's title and message, "" when none.
    std::string saveShows(OrderInputAdressViewController& form) {
        ui::AlertCenter::shared().reset();
        form.mangerAdress();
        settle();
        const std::string shown = alertText();
        ui::AlertCenter::shared().reset();
        return shown;
    }
};

// The checks run in their order and the first refusal stops the save; only the empty text is empty.
TEST_F(AddressFormTest, ChecksRunInOrderAndStopAtTheFirst) {
    auto form = openForm();
    EXPECT_EQ(form->titleBar().title->text(), "新增收货地址");
    EXPECT_EQ(form->manger()->currentTitle(), "添加");
    const std::vector<std::string> good = {"王芳", "13812345678", "杭州市西湖区\n文三路90号", "310012",
                                           "wf@example.com"};
    struct Case {
        int field;
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {0, "", "/请输入姓名"},
        {1, "", "/请输入手机号"},
        {1, "17012345678", "温馨提示/请输入正确的手机号码"},
        {1, " 13812345678", "温馨提示/请输入正确的手机号码"},
        {2, "", "/请输入地址"},
        {3, "", "/请输入邮编"},
        {3, "012345", "温馨提示/请输入正确的邮编"},
        {4, "", "/请输入邮箱"},
        {4, "wf@example", "温馨提示/请输入正确的邮箱"},
    };
    for (const auto& [field, text, shown] : cases) {
        auto texts = good;
        texts[static_cast<std::size_t>(field)] = text;
        fill(*form, texts);
        EXPECT_EQ(saveShows(*form), shown) << field << ": " << text;
    }
    // Everything wrong at once: only the first.
    fill(*form, {"", "1", "", "0", "x"});
    EXPECT_EQ(saveShows(*form), "/请输入姓名");
    EXPECT_EQ(requestCount(kAdd), 0);

    auto texts = good;
    texts[0] = "   ";
    fill(*form, texts);
    EXPECT_EQ(saveShows(*form), "");
    const auto saves = requestsTo(kAdd);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].paramKeys, (std::vector<std::string>{"StudentID", "SetName", "SetTel", "SetMail",
                                                            "SetAddress", "SetPostcode", "SetDefault"}));
    EXPECT_EQ(saves[0].paramValues, (std::vector<std::string>{"10001", "   ", "13812345678", "wf@example.com",
                                                              "杭州市西湖区\n文三路90号", "310012", "0"}));
    EXPECT_NE(top(), form) << "accepted: back to the opener";
}

// A stored address fills the form with its entities resolved, is saved through the edit with its own
// default flag, and a refusal keeps the form as typed.
TEST_F(AddressFormTest, EditSendsTheStoredDefaultAndStaysWhenRefused) {
    auto form = openForm([](OrderInputAdressViewController& f) {
        f.setIsAddressed(true);
        f.setAddressID("40001");
        f.setNametext("张&amp;三");
        f.setTeltext("13800138000");
        f.setAddresstext("北京市<br>海淀区&nbsp;27号");
        f.setCodetext("100080");
        f.setEmailtext("zhangsan@example.com");
        f.setAddressDefault("1");
    });
    EXPECT_EQ(form->titleBar().title->text(), "新增收货地址");
    EXPECT_EQ(form->manger()->currentTitle(), "保存");
    EXPECT_EQ(form->inputName()->text(), "张&三");
    EXPECT_EQ(form->inputAddress()->text(), "北京市\n海淀区 27号");

    answerNext(kEdit, R"({"ResultState":"0","ResultStr":"地址不存在"})");
    EXPECT_EQ(saveShows(*form), "");
    EXPECT_EQ(top(), form);
    EXPECT_EQ(form->inputAddress()->text(), "北京市\n海淀区 27号");
    injectFault(kEdit, server::Fault::of(server::Fault::Kind::Http500));
    saveShows(*form);
    EXPECT_EQ(top(), form);

    saveShows(*form);
    const auto edits = requestsTo(kEdit);
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[2].paramKeys,
              (std::vector<std::string>{"StudentID", "AddressID", "SetName", "SetTel", "SetMail",
                                        "SetAddress", "SetDefault", "SetPostcode"}));
    EXPECT_EQ(edits[2].paramValues,
              (std::vector<std::string>{"10001", "40001", "张&三", "13800138000", "zhangsan@example.com",
                                        "北京市\n海淀区 27号", "1", "100080"}));
    EXPECT_NE(top(), form);
}

// 添加 tapped again while the server holds the new address adds it once and goes back to the list
// once; the next new address is sent again.
TEST_F(AddressFormTest, AnAddTappedWhileItIsHeldAddsOneAddress) {
    auto list = openList();
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    const auto addOne = [&](bool held) {
        ASSERT_TRUE(tapText("新增地址"));
        auto form = topAs<OrderInputAdressViewController>();
        ASSERT_TRUE(form);
        fill(*form, {"王芳", "13812345678", "杭州市西湖区文三路90号", "310012", "wf@example.com"});
        if (held) injectFault(kAdd, server::Fault::of(server::Fault::Kind::Delay, true));
        for (int tap = 0; tap < (held ? 3 : 1); ++tap)
            ASSERT_TRUE(tapText("添加"));
        if (!held) return;
        core::RunLoop::main().runUntil([&] { return requestCount(kAdd) >= 1; }, 5);
        server().clearFaults();
        server().releaseDelayed();
        settle();
    };
    addOne(true);
    EXPECT_EQ(requestCount(kAdd), 1);
    EXPECT_EQ(top(), list);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    addOne(false);
    EXPECT_EQ(requestCount(kAdd), 2);
    EXPECT_EQ(top(), list);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 4);
}

// Whichever single-line input the student taps, first in a fresh form or one after another, it lies
// wholly on screen above the drawn keyboard: the form's view reaches under the hidden tab bar, and the
// keyboard says its height only after the editing began. The form goes up no further than the input
// needs, the address text takes no part, and the end of editing puts the form back.
TEST_F(AddressFormTest, TheInputBeingTypedIntoLiesAboveTheKeyboard) {
    enum Input { Name, Tel, Address, PostCode, Email };
    const char* const names[] = {"name", "tel", "address", "post code", "e-mail"};
    const auto input = [](const OrderInputAdressViewController& form,
                          Input which) -> std::shared_ptr<ui::TextInput> {
        switch (which) {
        case Name:
            return form.inputName();
        case Tel:
            return form.inputTel();
        case Address:
            return form.inputAddress();
        case PostCode:
            return form.inputPostCode();
        case Email:
            return form.inputEmail();
        }
        return nullptr;
    };
    const std::vector<ui::Size> screens = {{320, 568}, {375, 667}, {320, 480}};
    const std::vector<std::vector<Input>> roads = {
        {Name},
        {Tel},
        {PostCode},
        {Email},
        {Name, Tel, Address, PostCode, Email},
        {Email, PostCode, Address, Tel, Name},
    };
    for (const auto& size : screens)
        for (std::size_t r = 0; r < roads.size(); ++r) {
            ui::Screen::setSize(size);
            auto form = openForm();
            const auto& screen = *form->view();
            ASSERT_EQ(screen.frame().y(), 0);
            for (const Input which : roads[r]) {
                const auto field = input(*form, which);
                const std::string where = std::to_string(int(size.width)) + "x" +
                                          std::to_string(int(size.height)) + ", " + names[which] +
                                          " of road " + std::to_string(r);
                ASSERT_TRUE(ui::query::tap(field)) << where;
                settle();
                ASSERT_TRUE(field->isFirstResponder()) << where;
                const double keyboardTop = ui::Keyboard::frame().minY();
                if (which == Address) {
                    EXPECT_EQ(screen.frame().y(), 0) << where;
                    continue;
                }
                const ui::Rect seen = field->frameInWindow();
                EXPECT_GE(seen.minY(), 0) << where;
                EXPECT_LE(seen.maxY(), keyboardTop) << where;
                if (screen.frame().y() < 0) {
                    EXPECT_GT(seen.maxY(), keyboardTop - 1) << where << ": lifted too far";
                }
            }
            form->touchesBegan({{5, 5}});
            settle();
            EXPECT_FALSE(ui::Keyboard::shared().isVisible());
            EXPECT_EQ(screen.frame().y(), 0);
            m_nav->popViewController(false);
            settle();
        }
    ui::Screen::reset();

    // The return key ends the editing.
    auto form = openForm();
    form->inputEmail()->becomeFirstResponder();
    form->inputEmail()->pressReturn();
    EXPECT_FALSE(form->inputEmail()->isFirstResponder());
    EXPECT_EQ(form->view()->frame().y(), 0);
}

// With the form lifted above the keyboard its 添加 goes up off the screen; a tap beside the inputs
// ends the editing and brings the form back, and 添加 answers again.
TEST_F(AddressFormTest, ATapBesideTheInputsBringsBackTheSaveButton) {
    auto form = openForm();
    form->inputEmail()->becomeFirstResponder();
    settle();
    ASSERT_LT(form->view()->frame().y(), 0);
    EXPECT_LT(form->manger()->frameInWindow().minY(), 0) << "添加 goes up with the form";

    const ui::Point beside{5, 100};
    ASSERT_EQ(m_window->hitTest(beside), form->view());
    EXPECT_FALSE(ui::query::tapAt(m_window, beside));
    settle();
    EXPECT_FALSE(form->inputEmail()->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(form->view()->frame().y(), 0);
    ASSERT_TRUE(ui::query::isVisibleOnScreen(*form->manger()));
    ui::AlertCenter::shared().reset();
    EXPECT_TRUE(ui::query::tapAt(m_window, form->manger()->frameInWindow().center()));
    settle();
    EXPECT_EQ(alertText(), "/请输入姓名");
}

// The form stops watching the keyboard when it goes.
TEST_F(AddressFormTest, ObserversGoWithTheForm) {
    auto& center = core::NotificationCenter::defaultCenter();
    const auto before = center.observerCount(ui::Keyboard::kWillShow);
    std::weak_ptr<OrderInputAdressViewController> weak = openForm();
    EXPECT_EQ(center.observerCount(ui::Keyboard::kWillShow), before + 1);
    m_nav->popViewController(false);
    settle();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(center.observerCount(ui::Keyboard::kWillShow), before);
    EXPECT_EQ(center.observerCount(ui::Keyboard::kWillHide), 0u);
}

} // namespace
