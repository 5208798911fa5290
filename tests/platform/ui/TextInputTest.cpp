#include "UiFixture.h"

#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"

#include <cstddef>

using namespace ui;

// The sanitizers' allocator tells of every allocation to hooks installed here (not linked without
// them: the test that counts allocations then skips).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*))
    __attribute__((weak));

namespace {

// Asks nothing of the text but refuses a line break and an apostrophe, and notes every range offered.
class Refusals : public TextViewDelegate, public TextFieldDelegate {
public:
    std::vector<TextRange> offered;
    bool textViewShouldChangeText(TextView&, TextRange range, const std::string& replacement) override {
        offered.push_back(range);
        return replacement != "\n" && replacement != "'";
    }
    bool textFieldShouldChangeCharacters(TextField&, TextRange range, const std::string&) override {
        offered.push_back(range);
        return true;
    }
};

using TextInputTest = UiFixture;

TEST_F(TextInputTest, AFirstInsertionReplacesTheTextOnlyWhenTheDelegateAllowsIt) {
    auto box = std::make_shared<TextView>(Rect(0, 0, 300, 100));
    auto delegate = std::make_shared<Refusals>();
    box->setDelegate(delegate);
    box->setText("旧的介绍");
    box->setClearsOnInsertion(true);
    box->becomeFirstResponder();

    // Refused keystrokes change nothing, and the next insertion still replaces the whole text.
    box->typeText("'");
    box->pressReturn();
    EXPECT_EQ(box->text(), "旧的介绍");
    EXPECT_TRUE(box->clearsOnInsertion());
    // A deletion is no insertion: it takes the last character and leaves the clearing to come.
    box->deleteBackward();
    EXPECT_EQ(box->text(), "旧的介");
    box->typeText("ab");
    EXPECT_EQ(box->text(), "ab");
    EXPECT_FALSE(box->clearsOnInsertion());
    EXPECT_EQ(delegate->offered, (std::vector<TextRange>{{0, 4}, {0, 4}, {3, 1}, {0, 3}, {1, 0}}));

    // Composed text first replaces the whole text too, and is marked from the start.
    box->setText("旧的介绍");
    box->setClearsOnInsertion(true);
    box->setMarkedText("zh");
    EXPECT_EQ(box->text(), "zh");
    EXPECT_EQ(box->markedTextRange(), (TextRange{0, 2}));
}

// The length in UTF-16 units is kept as the text changes, and every keystroke is offered where the
// text ends, whatever the characters before it: outside the basic plane, Chinese, or bytes of no
// character.
TEST_F(TextInputTest, KeystrokesLandAtTheEndCountedInUtf16Units) {
    auto field = std::make_shared<TextField>(Rect(0, 0, 200, 30));
    auto delegate = std::make_shared<Refusals>();
    field->setDelegate(delegate);
    field->typeText("a😀中");
    EXPECT_EQ(field->textLength(), 4u);
    EXPECT_EQ(delegate->offered, (std::vector<TextRange>{{0, 0}, {1, 0}, {3, 0}}));
    field->deleteBackward();
    field->deleteBackward();
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(delegate->offered.back(), (TextRange{1, 2}));

    struct Case {
        std::string text;
        std::string afterDelete;
    };
    const std::vector<Case> cases = {
        {"ab\xE4", "ab"},           // a lead byte without its continuation is a character of its own
        {"中\x80\x80", "中\x80"},   // so is a stray continuation byte
        {"x\xF0\x9F\x98\x80", "x"}, // a character outside the basic plane goes whole
        {"\xE4\xB8\xAD", ""},
    };
    for (const auto& c : cases) {
        field->setText(c.text);
        EXPECT_EQ(field->textLength(), utf16Length(c.text));
        field->deleteBackward();
        EXPECT_EQ(field->text(), c.afterDelete);
        EXPECT_EQ(field->textLength(), utf16Length(c.afterDelete));
    }

    // Composing replaces the composed units from the end back.
    auto box = std::make_shared<TextView>(Rect(0, 0, 300, 100));
    box->setText("中文😀");
    box->setMarkedText("zhong");
    box->setMarkedText("中");
    EXPECT_EQ(box->text(), "中文😀中");
    box->commitMarkedText("种");
    EXPECT_EQ(box->text(), "中文😀种");
    EXPECT_EQ(box->textLength(), 5u);
}

// Every allocation of this thread while counting is on, in bytes.
thread_local bool counting = false;
thread_local std::size_t allocated = 0;

void countAllocation(const volatile void*, std::size_t size) {
    if (counting) allocated += size;
}
void countFree(const volatile void*) {}

// Typing is linear: a keystroke neither copies nor walks the text typed before it, so typing
// 20,000 characters and deleting them again allocates a few bytes a keystroke, not the text's
// length a keystroke (which made 16,000 characters take ten seconds).
TEST_F(TextInputTest, AKeystrokeCostsNothingInTheLengthOfTheTextBeforeIt) {
    if (!__sanitizer_install_malloc_and_free_hooks)
        GTEST_SKIP() << "allocations are counted by the sanitizers";
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(countAllocation, countFree) > 0;
    ASSERT_TRUE(installed);
    auto delegate = std::make_shared<Refusals>();
    auto field = std::make_shared<TextField>(Rect(0, 0, 200, 30));
    field->setDelegate(delegate);
    auto box = std::make_shared<TextView>(Rect(0, 0, 300, 100));
    box->setDelegate(delegate);
    constexpr std::size_t kCharacters = 20000;
    std::string text;
    for (std::size_t i = 0; i < kCharacters; ++i)
        text += i % 3 == 0 ? "中" : "a";
    delegate->offered.reserve(4 * kCharacters);

    for (const std::shared_ptr<TextInput>& input :
         {std::shared_ptr<TextInput>(field), std::shared_ptr<TextInput>(box)}) {
        allocated = 0;
        counting = true;
        input->typeText(text);
        while (!input->text().empty())
            input->deleteBackward();
        counting = false;
        EXPECT_LT(allocated, 256 * kCharacters) << input->className();
    }
    EXPECT_EQ(delegate->offered[kCharacters - 1], (TextRange{kCharacters - 1, 0}));
}

TEST_F(TextInputTest, AFieldShrinksItsTextToFitAndDrawsItsPlaceholderInAFontOfItsOwn) {
    auto field = std::make_shared<TextField>(Rect(0, 0, 120, 30));
    field->setFont(Font::system(15));
    const std::string wide = "一个放不下的很长的昵称";
    field->setText(wide);
    EXPECT_EQ(field->fittedFont(), Font::system(15)) << "only a field that shrinks to fit shrinks";
    field->setAdjustsFontSizeToFitWidth(true);
    const Font fitted = field->fittedFont();
    EXPECT_LT(fitted.size, 15);
    EXPECT_GE(fitted.size, 15 * field->textRect().width() / textWidth(wide, Font::system(15)) - 0.5);
    EXPECT_LE(textWidth(wide, fitted), field->textRect().width());
    // No smaller than the minimum size; a text that fits keeps the field's font.
    field->setMinimumFontSize(13);
    EXPECT_EQ(field->fittedFont().size, 13);
    field->setText("短");
    EXPECT_EQ(field->fittedFont(), Font::system(15));

    EXPECT_EQ(field->placeholderFont(), Font::system(15));
    field->setPlaceholderFont(Font::boldSystem(11));
    EXPECT_EQ(field->placeholderFont(), Font::boldSystem(11));
    EXPECT_EQ(field->font(), Font::system(15));
}

// A clear button always shown is there whenever the field has text, editing or not, and the text
// stops short of it; a tap on it empties the field.
TEST_F(TextInputTest, AClearButtonAlwaysShownStandsBesideAnyText) {
    auto window = std::make_shared<Window>();
    auto field = std::make_shared<TextField>(Rect(0, 0, 200, 30));
    window->addSubview(field);
    field->setClearButtonMode(TextFieldViewMode::Always);
    EXPECT_FALSE(field->showsClearButton());
    EXPECT_EQ(field->textRect().width(), 200);
    field->setText("小张");
    ASSERT_TRUE(field->showsClearButton());
    EXPECT_LE(field->textRect().maxX(), field->clearButtonRect().x());
    const Rect button = field->clearButtonRect();
    ASSERT_TRUE(query::tapAt(window, {button.midX(), button.midY()}));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isEditing());
}

// An input edited on a screen that leaves the window ends its editing, and the keyboard goes with it.
TEST_F(TextInputTest, AnInputThatLeavesTheWindowTakesTheKeyboardAway) {
    auto window = std::make_shared<Window>();
    auto screen = std::make_shared<View>(Rect(0, 0, 320, 568));
    auto field = std::make_shared<TextField>(Rect(0, 0, 200, 30));
    screen->addSubview(field);
    window->addSubview(screen);
    field->typeText("abc");
    ASSERT_TRUE(Keyboard::shared().isVisible());
    screen->removeFromSuperview();
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_EQ(Keyboard::shared().posted().back(), Keyboard::kDidHide);
    // An input never in a window edits as before.
    auto loose = std::make_shared<TextField>(Rect(0, 0, 200, 30));
    loose->typeText("x");
    EXPECT_TRUE(loose->isEditing());
    loose->resignFirstResponder();
}

} // namespace
