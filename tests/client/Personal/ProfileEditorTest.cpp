#include "PersonalTestFixture.h"

#include "client/Personal/Controllers/PersonMainDetailsViewController.h"

namespace {

const char* kNickPath = "StudentWebService.asmx/SetUserNickName";
const char* kIntroPath = "StudentWebService.asmx/SetUserIntro";

std::string repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

class ProfileEditorTest : public PersonalTest {
protected:
    std::shared_ptr<PersonMainDetailsViewController> open(const std::string& mode, const std::string& text) {
        return openEditor(mode, text);
    }
};

TEST_F(ProfileEditorTest, NicknameLimitsWeighChineseByTheTextBeforeTheChange) {
    struct Case {
        std::string before;
        std::string insert;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"", repeat("a", 8), true},             // an empty text counts as all Chinese: 8 at most
        {"", repeat("a", 9), false},            // so a paste of nine letters is refused
        {repeat("a", 14), "b", true},           // Latin only: up to 15
        {repeat("a", 15), "b", false},          // the 16th is refused
        {repeat("中", 7), "文", true},          // all Chinese: up to 8
        {repeat("中", 8), "a", false},          // none further
        {"中文" + repeat("a", 11), "b", true},  // mixed: 14 + 2 Chinese = 16
        {"中文" + repeat("a", 12), "b", false}, // 15 + 2 passes 16
        {"ab", repeat("中", 9), true},          // the Chinese count is taken before the change
        {"\u4E00", "\u4E00", true},             // U+4E00 is Chinese
    };
    auto editor = open("昵称", "");
    auto field = editor->nickText();
    for (const auto& c : cases) {
        field->setText(c.before);
        EXPECT_EQ(editor->textFieldShouldChangeCharacters(*field, {ui::utf16Length(c.before), 0}, c.insert),
                  c.allowed)
            << c.before << " + " << c.insert;
    }
    field->setText(repeat("中", 8));
    EXPECT_TRUE(editor->textFieldShouldChangeCharacters(*field, {7, 1}, ""));
}

TEST_F(ProfileEditorTest, NicknameCutsKeepWholeCharacters) {
    // A 20-letter nickname from the server: a deletion cuts it to 16, the next letter is refused.
    auto editor = open("昵称", repeat("a", 20));
    auto field = editor->nickText();
    field->becomeFirstResponder();
    field->deleteBackward();
    EXPECT_EQ(field->text(), repeat("a", 16));
    field->typeText("b");
    EXPECT_EQ(field->text(), repeat("a", 16));
    // A character outside the basic plane at the cut goes whole, never half.
    field->setText(repeat("a", 15) + "😀x");
    field->deleteBackward();
    EXPECT_EQ(field->text(), repeat("a", 15));
    // A mixed text is not cut.
    field->setText("ab" + repeat("中", 9) + "c");
    field->deleteBackward();
    EXPECT_EQ(field->text(), "ab" + repeat("中", 9));
}

TEST_F(ProfileEditorTest, IntroductionWeightAndItsLimitWithAPlainKeyboard) {
    EXPECT_EQ(PersonMainDetailsViewController::lenghtWithString("ab中，！😀"), 2 + 2 + 2 + 2 + 2);
    EXPECT_EQ(PersonMainDetailsViewController::IsChinese("a中\u9FFF\u9FA6"), 3);
    auto editor = open("个人介绍", "旧的介绍");
    auto box = editor->introduce();
    EXPECT_FALSE(editor->counter());
    box->typeText("a"); // the first insertion replaces the text shown
    EXPECT_EQ(box->text(), "a");
    EXPECT_EQ(editor->counter()->text(), "99/100");
    box->setText(repeat("中", 49));
    EXPECT_TRUE(editor->textViewShouldChangeText(*box, {49, 0}, "ab"));   // exactly 100
    EXPECT_FALSE(editor->textViewShouldChangeText(*box, {49, 0}, "中a")); // 101
    box->typeText("ab");
    EXPECT_EQ(editor->counter()->text(), "0/100");
    box->typeText("c");
    EXPECT_EQ(box->text(), repeat("中", 49) + "ab");
    // The return key and a typed apostrophe insert nothing; a pasted apostrophe is welcome.
    box->setText("x");
    EXPECT_FALSE(editor->textViewShouldChangeText(*box, {1, 0}, "\n"));
    EXPECT_FALSE(editor->textViewShouldChangeText(*box, {1, 0}, "'"));
    EXPECT_TRUE(editor->textViewShouldChangeText(*box, {1, 0}, "it's"));
}

TEST_F(ProfileEditorTest, IntroductionWithAComposingKeyboard) {
    ui::Keyboard::shared().setPrimaryLanguage("zh-Hans");
    auto editor = open("个人介绍", "");
    auto box = editor->introduce();
    box->becomeFirstResponder();
    box->typeText(repeat("中", 45)); // weight 90
    box->setMarkedText("zh");
    EXPECT_EQ(editor->counter()->text(), "");
    box->setMarkedText("zhongwen"); // 98: kept
    EXPECT_EQ(box->text(), repeat("中", 45) + "zhongwen");
    // Composing beyond 100 removes the composed letters and puts the caret where they began.
    box->setMarkedText("zhongwenzi1");
    EXPECT_EQ(box->text(), repeat("中", 45));
    EXPECT_FALSE(box->markedTextRange());
    EXPECT_EQ(box->selectedRange(), (ui::TextRange{45, 0}));
    EXPECT_EQ(editor->counter()->text(), "10/100");
    // Below 100 any keystroke goes in, whatever it adds; at 100 or more only deletions.
    box->setText(repeat("中", 49) + "a");
    EXPECT_TRUE(editor->textViewShouldChangeText(*box, {50, 0}, "中文中文"));
    box->typeText("中");
    EXPECT_EQ(editor->counter()->text(), "0/100");
    EXPECT_FALSE(editor->textViewShouldChangeText(*box, {51, 0}, "a"));
    EXPECT_TRUE(editor->textViewShouldChangeText(*box, {50, 1}, ""));
    // A composed cut never leaves half a character.
    box->setText(repeat("中", 49) + "a");
    box->setMarkedText("😀😀");
    EXPECT_EQ(box->text(), repeat("中", 49) + "a");
}

TEST_F(ProfileEditorTest, SaveSendsTheWholeTextOrAsksForOne) {
    auto editor = open("昵称", "");
    tap(editor, "保存");
    EXPECT_EQ(topAlert(), "温馨提示/请输入昵称");
    EXPECT_EQ(requestCount(kNickPath), 0);
    editor->nickText()->setText(" 小 张 ");
    tap(editor, "保存");
    EXPECT_EQ(sent(kNickPath, "NewNickName"), " 小 张 ");
    EXPECT_EQ(editor->navigationController(), nullptr);

    auto intro = open("个人介绍", "不变的介绍");
    tap(intro, "保存");
    EXPECT_EQ(sent(kIntroPath, "NewIntro"), "不变的介绍");
    auto empty = open("个人介绍", "");
    tap(empty, "保存");
    EXPECT_EQ(topAlert(), "温馨提示/请输入个人介绍");
}

} // namespace
