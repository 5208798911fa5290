#include "PersonalTestFixture.h"

#include "client/Personal/Controllers/PersonMainDetailsViewController.h"
#include "client/Personal/Controllers/PersonPasswordChangeViewController.h"
#include "platform/ui/TextMetrics.h"

namespace {

using EditorFieldsTest = PersonalTest;

// A refused first keystroke leaves the introduction as it was: a typed apostrophe or the return key
// no longer empties the box. The first accepted one replaces the whole text.
TEST_F(EditorFieldsTest, ARefusedFirstKeystrokeLeavesTheIntroductionWhole) {
    auto screen = openEditor("个人介绍", "正在备考证券从业");
    auto box = screen->introduce();
    box->typeText("'");
    box->pressReturn();
    EXPECT_EQ(box->text(), "正在备考证券从业");
    EXPECT_FALSE(screen->counter()) << "no change was made";
    box->typeText("新");
    EXPECT_EQ(box->text(), "新");
    EXPECT_EQ(screen->counter()->text(), "98/100");
}

// The nickname field shows its clear button whenever it holds text, and a nickname too wide for it
// shrinks from 15 points to fit.
TEST_F(EditorFieldsTest, TheNicknameFieldClearsAndShrinksToFit) {
    auto screen = openEditor("昵称", "小张同学");
    auto field = screen->nickText();
    EXPECT_TRUE(field->showsClearButton());
    EXPECT_EQ(field->fittedFont(), ui::Font::system(15));
    field->setText("WWWWWWWWWWWWWWWWWWWWWWWW");
    EXPECT_LT(field->fittedFont().size, 15);
    EXPECT_LE(ui::textWidth(field->text(), field->fittedFont()), field->textRect().width());
    const ui::Rect button = field->clearButtonRect();
    ASSERT_TRUE(field->tapAt({button.midX(), button.midY()}));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->showsClearButton());
}

// The new password's rule is read whole: the placeholders are set in bold 11 points, not in the
// fields' 13, in which the rule was cut.
TEST_F(EditorFieldsTest, ThePasswordPlaceholdersFitTheirFieldsInBold11) {
    auto screen = std::make_shared<PersonPasswordChangeViewController>();
    push(screen);
    for (const auto& field : {screen->inputPasswordText(), screen->repeatPasswordText()}) {
        EXPECT_EQ(field->placeholderFont(), ui::Font::boldSystem(11));
        EXPECT_EQ(field->font(), ui::Font::system(13));
        EXPECT_LE(ui::textWidth(field->placeholder(), field->placeholderFont()), field->textRect().width())
            << field->placeholder();
    }
    EXPECT_GT(ui::textWidth("密码由6-20位英文字母、数字或者符号组合", ui::Font::system(13)),
              screen->inputPasswordText()->textRect().width());
}

} // namespace
